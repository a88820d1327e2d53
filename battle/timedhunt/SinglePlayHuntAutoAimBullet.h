/*
 * Declares the bullet in two halves: a plain record that the manager's job steps, and a component
 * that receives trigger contacts. Both carry the same id, through which a contact finds its
 * record.
 */
#pragma once
// One pooled auto-aim bullet of the timed hunt: it leaves the wand straight at its ghost and
// does not follow it.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/jobs/TransformAccess.h"

class SinglePlayHuntAutoAimBulletManager;
class SinglePlayHuntGhostManager;

// One list feeds both the enum and the table at the end, so a new state is added only here.
#define SINGLE_PLAY_HUNT_AUTO_AIM_BULLET_STATE_MEMBERS(X) X(WAIT, 0) X(FIRE, 1)

class SinglePlayHuntAutoAimBullet : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(AutoAimBulletState, int, SINGLE_PLAY_HUNT_AUTO_AIM_BULLET_STATE_MEMBERS)

  struct AutoAimBulletStruct {
    std::int32_t id = 0;
    AutoAimBulletState currentState = AutoAimBulletState::WAIT;
    engine::Vector3 moveVector{};
    engine::Vector3 waitPosition{9999, 9999, 9999};
    // Flight time in seconds; at a speed of 30 it allows roughly 150 units.
    float EFFECTIVE_TIME = 5.0f;
    float elapsedTimeSinceLaunch = 0;
  };

  int id = 0;
  engine::Ref<SinglePlayHuntAutoAimBulletManager> autoAimBulletManager;
  engine::Ref<SinglePlayHuntGhostManager> ghostManager;

  void Init(int id, SinglePlayHuntAutoAimBulletManager* manager, SinglePlayHuntGhostManager* ghosts);
  // Static and limited to its arguments, so a job can step different records in parallel.
  static void AutoAimBulletTransformUpdate(AutoAimBulletStruct& bullet, engine::TransformAccess& t, float deltaTime);
  void OnTriggerEnter(engine::Collider& other) override;
};

ENGINE_ENUM_TABLE(SinglePlayHuntAutoAimBullet::AutoAimBulletState, SINGLE_PLAY_HUNT_AUTO_AIM_BULLET_STATE_MEMBERS)
