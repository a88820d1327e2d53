/*
 * Declares the component that holds the settings of both looks side by side, with useEffect
 * deciding which half is read. The isPlaying flags belong to the dash levels, and playerSpeed
 * feeds the wind look. The private references are not set by the designer; Start and Update look
 * them up, and a missing one switches off or neutralises the part that needs it.
 */
#pragma once
// Wind and speed particles around the player. Two looks: three speed levels of particles
// that follow the head camera (BTH_DASH_EFFECT), or one wind particle system scaled by the
// speed, with sparkles during a long ring combo (Qyx_WIND_EFFECT).
#include <string>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "flight/effects/RingComboSource.h"
#include "flight/move/FlightLookup.h"

class FlightStatusManager;
class MagicBroomMove;
class PlayerStatus;

// One list feeds both the enum in the class and the table at the end of the header, so a new look
// is added here once.
#define DASH_EFFECT_USE_EFFECT_MEMBERS(X) X(BTH_DASH_EFFECT, 0) X(Qyx_WIND_EFFECT, 1)

class DashEffectManager : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(USE_EFFECT, int, DASH_EFFECT_USE_EFFECT_MEMBERS)

  static constexpr float kMaxWindSpeed = 500.0f;
  static constexpr float kSparkleRate = 40.0f;
  static constexpr float kSparkleSpeed = -10.0f;

  // ---- designers' settings ----
  USE_EFFECT useEffect = USE_EFFECT::BTH_DASH_EFFECT;
  bool autoControll = true;
  // Each threshold must be exceeded, not just reached, and they have to rise from low to high
  // because LevelForSpeed tests the highest first.
  float lowSpeedValue = 5;
  float midSpeedValue = 500;
  float highSpeedValue = 1000;
  engine::Ref<engine::ParticleSystem> lowParticle;
  engine::Ref<engine::ParticleSystem> midParticle;
  engine::Ref<engine::ParticleSystem> highParticle;
  engine::Ref<engine::Rigidbody> player;
  engine::Ref<engine::GameObject> windEffectTemplate;
  // The four magnitudes are plain multipliers on playerSpeed; doubling one doubles its share of
  // the wind look at any speed.
  float emitVolumeMagnitude = 0.5f;
  float emitSpeedMagnitude = 2.0f;
  float lineWidthMagnitude = 0.003f;
  float effectZAxisMovementMagnitude = 0.03f;
  engine::Ref<engine::ParticleSystem> ps_Kira;
  engine::Ref<engine::GameObject> softwind;

  // ---- state ----
  bool isPlaying_Low = false;
  bool isPlaying_Mid = false;
  bool isPlaying_High = false;
  // Capped at kMaxWindSpeed, except in the tutorial, where UpdateWind derives it from the move
  // vector.
  float playerSpeed = 0;
  engine::Vector3 effectLocalPos;
  bool isTutorial = false;
  bool isSingleRace = false;
  // Latches on the first frame after loading and is not reset by this class.
  bool isLoadingEnd = false;

  // The level for a displayed speed: "stop", "low", "mid" or "high".
  std::string LevelForSpeed(float speedPerHour, bool forcedStop) const;

  void ChangeParticle(const std::string& level);
  void LowPlay();
  void MidPlay();
  void HighPlay();
  void LowStop();
  void MidStop();
  void HighStop();
  void StopCheck();
  void ChangeRotation(engine::Vector3 eulerAngles);
  void EnableSoftWind();

  engine::ParticleSystem* windParticles() const { return wind_.get(); }

  void Start() override;
  void Update() override;
  void Fields(engine::Archive& ar) override;

 private:
  void UpdateDash(PlayerStatus* status);
  void UpdateWind();
  static void StopLevel(engine::ParticleSystem* ps, int keepAbove);

  engine::Ref<engine::GameObject> dummyBroom_;
  engine::Ref<engine::Component> singleRaceSceneManager_;
  engine::Ref<PlayerStatus> playerStatus_;
  engine::Ref<engine::Rigidbody> playerBody_;
  engine::Ref<MagicBroomMove> magicBroomMove_;
  engine::Ref<FlightStatusManager> flightStatusManager_;
  engine::Ref<engine::ParticleSystem> wind_;
  InterfaceRef<RingComboSource> leyRingManager_;
};

ENGINE_ENUM_TABLE(DashEffectManager::USE_EFFECT, DASH_EFFECT_USE_EFFECT_MEMBERS)
