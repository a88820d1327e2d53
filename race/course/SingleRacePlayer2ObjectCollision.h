#pragma once
// On course objects with a trigger collider: touching one during the race sends the player
// back to respawn with the crash sound.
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
  void OnTriggerEnter(engine::Collider& other) override;
};
