#pragma once
// On course objects with a trigger collider: touching one during the race sends the player
// back to respawn with the crash sound. The map documents live in a child scene and cannot
// name the player of the master scene, so missing references are taken from the object
// tagged "Player" at start.
#include "engine/Component.h"
#include "engine/Object.h"

class SingleRaceSceneManager;
class MagicBroomMove;
class DecelerationDetection;

class SingleRacePlayer2ObjectCollision : public engine::Component {
 public:
  static constexpr const char* kPlayerCollisionTag = "SinglePlay/PlayerCollision";
  static constexpr float kCrashVolume = 0.5f;

  // Set in the scene; not read.
  engine::Ref<SingleRaceSceneManager> singleRaceSM;
  engine::Ref<MagicBroomMove> magicBM;
  engine::Ref<DecelerationDetection> decelerationD;

  void Fields(engine::Archive& ar) override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};
