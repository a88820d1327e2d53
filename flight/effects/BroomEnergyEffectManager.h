#pragma once
// The energy particles on the player's broom: they grow and spin with the speed, turn red
// while the broom hand brakes, and take the comet accessory's colours when it is equipped.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/ParticleSystem.h"

class InputManager;
class MagicBroomMove;

class BroomEnergyEffectManager : public engine::Component {
 public:
  static constexpr int kCometAccessoryID = 15;
  static constexpr float kSizePerSpeed = 0.0045f;
  static constexpr float kBrakeSpeed = 200.0f;

  engine::Color defaultColor{0, 1, 1, 1};
  engine::Color brakeColor{1, 0, 0, 1};
  bool isTutorial = false;
  bool isMulti = false;
  bool isBacker = false;
  engine::MinMaxGradient bakerGradColor{CometColorMin(), CometColorMax()};

  static constexpr engine::Color CometColorMin() { return {1.0f, 0.41f, 0.92f, 1.0f}; }
  static constexpr engine::Color CometColorMax() { return {0.0f, 1.0f, 0.97f, 1.0f}; }
  // Whether the saved equipment holds the comet accessory in one of its five slots.
  static bool CheckCometAccessory();

  // The comet colours (also for other players' brooms online).
  void BackerMode();

  void Start() override;
  void Update() override;
  void Fields(engine::Archive& ar) override;

  engine::ParticleSystem* starParticles() const { return stars_.get(); }
  engine::ParticleSystem* energyParticles() const { return energy_.get(); }

 private:
  engine::Ref<MagicBroomMove> magicBroomMove_;
  engine::Ref<InputManager> inputManager_;
  engine::Ref<engine::ParticleSystem> stars_;
  engine::Ref<engine::ParticleSystem> energy_;
};
