/*
 * Runs a ghost as a state machine that InitAs must set up first, ending in STAND. On the owner's
 * copy the standing and slow states choose the nearest player and then run the kind's own step,
 * which can use the steering and moving helpers here. ReceiveSlow and ReceiveStun interrupt from
 * outside: they add to a time counter that the matching state runs down and clears on leaving. The
 * slow and stun flags follow those states on the owner and the stream elsewhere, which lets other
 * copies show the effects without running the logic.
 */
#pragma once
// What the chasing and the fleeing ghost share: their fields, the target choice, turning
// towards a point, speeding up with drag, moving, the standing, slowed and stunned states and
// the state list's set-up. A kind adds its moving state (following or escaping) and its
// steps inside the shared states (`StandStep`, `SlowStep`). Only the copy on the ghost's
// owner (the master client) turns and moves; the others are placed by the ghost's stream.
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "battle/core/GhostSteering.h"
#include "engine/Archive.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "online/battle/MultiBattleEnemy.h"
#include "online/battle/MultiBattleSceneManager.h"
#include "online/battle/PlayerSyncController.h"
#include "online/battle/StatefulObjectBase.h"

class MultiBattleSceneManager;

// Self is the concrete ghost that derives from this, so the shared states reach its StandStep and
// SlowStep without virtual calls. StateEnum must name STAND, SLOW and STUN at 0, 2 and 3, matching
// the order in which InitAs fills the list.
template <class Self, class StateEnum>
class MultiBattleEnemyBase : public StatefulObjectBase<Self, StateEnum>, public MultiBattleEnemy {
 public:
  MultiBattleEnemyType enemyType_ = MultiBattleEnemyType::Large;
  // Refreshed by EnemySyncController::Update, so a change of owner takes effect without a new
  // Init.
  bool isMine_ = false;
  engine::Ref<engine::GameObject> enemy_;
  float slowDurationTimeNum = 0;
  float stanDurationTimeNum = 0;
  bool isSlow_ = false, isStun_ = false, isDead_ = false;
  engine::Ref<MultiBattleSceneManager> multiBattleSceneManager;
  bool IsActionStart = false;
  engine::Ref<engine::GameObject> targetPlayer;
  PlayerListRef playerSyncControllerList;
  // The velocity in world space, in units per second; it carries over between frames, so a turning
  // ghost drifts until drag and new thrust bring it round.
  engine::Vector3 moveVector{};
  float moveSpeedMax = 10;
  float moveSpeedAcceleration = 30;
  float moveSpeedDeceleration = 1;
  float coefficientMoveSpeedDeceleration = 1;
  // 1 means not slowed. It scales both the speed limit and the thrust.
  float buffMaxSpeedFactor = 1;
  float rotationYSpeedMax = 300, rotationYSpeedMin = -300, rotationYSpeedAceleration = 300, towardTargetYAngleRange = 5;
  float rotationYSpeed = 0;
  float rotationXSpeedMax = 300, rotationXSpeedMin = -300, rotationXSpeedAcceleration = 300, towardTargetXAngleRange = 5;
  float rotationXSpeed = 0;
  float sensingRange = 100;
  float nearestRange = 10;
  engine::Ref<engine::GameObject> effectDebuff, effectStun;

  void Fields(engine::Archive& ar) override {
    ar("moveSpeedMax", moveSpeedMax);
    ar("moveSpeedAcceleration", moveSpeedAcceleration);
    ar("moveSpeedDeceleration", moveSpeedDeceleration);
    ar("sensingRange", sensingRange);
    ar("nearestRange", nearestRange);
    ar("towardTargetYAngleRange", towardTargetYAngleRange);
    ar("towardTargetXAngleRange", towardTargetXAngleRange);
  }

  // MultiBattleEnemy.
  MultiBattleEnemyType EnemyType() const override { return enemyType_; }
  bool IsMineInNetworkView() const override { return isMine_; }
  void SetIsMineInNetworkView(bool mine) override { isMine_ = mine; }
  engine::GameObject* enemy() const override { return enemy_.get(); }
  bool isSlowEffectIsActive() const override { return isSlow_; }
  void SetSlowEffectIsActive(bool on) override { isSlow_ = on; }
  bool isStunEffectIsActive() const override { return isStun_; }
  void SetStunEffectIsActive(bool on) override { isStun_ = on; }
  bool isDead() const override { return isDead_; }
  void SetDead(bool dead) override { isDead_ = dead; }

  // The players' objects (nullptr entries skipped).
  template <class F>
  void ForEachPlayer(F&& f) const;

  void DecideTargetPlayer();
  float TargetDistance() const {
    // With no target the distance is 1e30, far beyond the default ranges of 100 and 10.
    return targetPlayer ? engine::Vector3::Distance(this->transform()->position(), targetPlayer->transform()->position()) : 1e30f;
  }
  bool IsSenseThePlayer() const { return targetPlayer && TargetDistance() <= sensingRange; }
  bool IsNearToPlayer() const { return targetPlayer && TargetDistance() <= nearestRange; }
  bool HasListedPlayer() const;

  // The yaw error (degrees, a point to the right positive) and the pitch error towards a point.
  static float YawError(const engine::Transform& t, engine::Vector3 point) {
    const engine::Vector3 fwd = t.forward();
    engine::Vector3 dir = point - t.position();
    // Height is left out, so a point above or below doesn't affect the yaw; PitchError deals with
    // it.
    dir.y = 0;
    engine::Vector3 flat{fwd.x, 0, fwd.z};
    // A point straight above or below, or a ghost looking straight up or down, has no horizontal
    // direction to compare, so no yaw is asked for.
    if (dir.magnitude() < 1e-6f || flat.magnitude() < 1e-6f) return 0;
    float a = engine::Vector3::Angle(flat, dir);
    // Angle has no sign, so the cross product supplies it: facing +z, a point towards +x gives y =
    // 1 and stays at 90, while one towards -x gives y = -1 and becomes -90.
    if (engine::Vector3::Cross(flat, dir).y < 0) a = -a;
    return a;
  }
  // Brings pitches from just below 360 to negative values, so that differences don't jump at the
  // horizon: from 350 to 10 the error is 10 - (-10) = 20, not -340.
  static float Fold(float pitch) { return pitch > 90.0f ? pitch - 360.0f : pitch; }
  static float PitchError(const engine::Transform& t, engine::Vector3 point) {
    const engine::Vector3 d = point - t.position();
    if (d.magnitude() < 1e-6f) return 0;
    const float want = Fold(engine::Quaternion::LookRotation(d).eulerAngles().x);
    return want - Fold(t.eulerAngles().x);
  }

  void FaceTheDirectionOfTheTargetPosition(engine::Vector3 point) {
    engine::Transform* t = this->transform();
    const float dt = engine::Time::deltaTime();
    // The speed is stored back because the next frame's turn starts from it.
    rotationYSpeed = GhostSteering::TurnSpeed(YawError(*t, point), rotationYSpeed, towardTargetYAngleRange, rotationYSpeedMax,
                                              rotationYSpeedMin, rotationYSpeedAceleration, dt);
    rotationXSpeed = GhostSteering::TurnSpeed(PitchError(*t, point), rotationXSpeed, towardTargetXAngleRange, rotationXSpeedMax,
                                              rotationXSpeedMin, rotationXSpeedAcceleration, dt);
    t->Rotate(engine::Vector3::up(), rotationYSpeed * dt, engine::Space::Self);
    t->Rotate(engine::Vector3::right(), rotationXSpeed * dt, engine::Space::Self);
    // Yaw and pitch about the ghost's own axes add up to some roll, which is taken out here. A
    // roll of 350 is read as -10 and turned back by 10, not by 350 the other way.
    float roll = t->eulerAngles().z;
    if (roll > 180.0f) roll -= 360.0f;
    t->Rotate(engine::Vector3::forward(), -roll, engine::Space::Self);
  }
  void Acceleration() {
    const float dt = engine::Time::deltaTime();
    // The limit is tested before the thrust is added, so one step may pass it, and then drag alone
    // acts until the speed is below it again. With the defaults and dt 0.02, a start from rest
    // gains 0.6 and loses 2 percent of that, giving 0.588. A slow factor of 0.5 halves the limit
    // to 5 and the thrust to 15.
    if (moveVector.magnitude() < moveSpeedMax * buffMaxSpeedFactor)
      moveVector += this->transform()->forward() * moveSpeedAcceleration * buffMaxSpeedFactor * dt;
    moveVector -= moveVector * moveSpeedDeceleration * coefficientMoveSpeedDeceleration * dt;
  }
  void Move() { this->transform()->SetPosition(this->transform()->position() + moveVector * engine::Time::deltaTime()); }
  engine::Vector3 GetTargetPositionWhenEscape() const {
    const engine::Vector3 p = this->transform()->position();
    if (!targetPlayer) return p + this->transform()->forward();
    engine::Vector3 away = p - targetPlayer->transform()->position();
    // The point lies about one unit away, so it serves as a direction to face and not as a
    // destination. Right on top of the player there is no direction away, and the ghost's own
    // forward is used.
    return p + (away.magnitude() > 1e-6f ? away.normalized() : this->transform()->forward());
  }

  void ReceiveSlow(float duration, float factor) override {
    // The newest factor replaces the old one, while durations add up: 3 s left plus a new 2 s
    // makes 5 s.
    buffMaxSpeedFactor = factor;
    slowDurationTimeNum += duration;
    // A slow while slowed extends it (changing to it again would clear the time just added).
    if (this->IsCurrentState(StateEnum::SLOW)) return;
    // Coming from another state, that state's Exit runs and not ExitSlow, so the time and factor
    // just set survive. A stun in progress ends here and loses its remaining time.
    this->ChangeState(StateEnum::SLOW);
  }
  void ReceiveStun(float duration) override {
    stanDurationTimeNum += duration;
    if (this->IsCurrentState(StateEnum::STUN)) return;
    // A slow in progress ends here: ExitSlow clears its time and puts the factor back to 1, so it
    // doesn't resume after the stun.
    this->ChangeState(StateEnum::STUN);
  }
  // The states both kinds share, at their enum values; the kind's moving state sits at 1.
  class StateStand : public State<Self> {
   public:
    using State<Self>::State;
    void Enter() override { engine::Debug::Log("StateStand Enter()"); }
    void Execute() override {
      Self* o = this->owner;
      if (!o->IsMineInNetworkView()) return o->MirrorEffects();
      if (!o->ActionStarted()) return;
      o->DecideTargetPlayer();
      o->StandStep();
    }
  };
  class StateSlow : public State<Self> {
   public:
    using State<Self>::State;
    void Enter() override { this->owner->EnterSlow(); }
    void Execute() override {
      Self* o = this->owner;
      if (!o->IsMineInNetworkView()) return;
      o->DecideTargetPlayer();
      o->SlowStep();
      // The timer runs also when the step has just changed the state.
      o->SlowTimer();
    }
    void Exit() override { this->owner->ExitSlow(); }
  };
  class StateStan : public State<Self> {
   public:
    using State<Self>::State;
    void Enter() override { this->owner->EnterStun(); }
    void Execute() override {
      if (this->owner->IsMineInNetworkView()) this->owner->StunStep();
    }
    void Exit() override { this->owner->ExitStun(); }
  };

  // Init for a kind: the shared set-up, the state list in enum order, the machine, STAND.
  template <class MovingState>
  void InitAs(PlayerListRef list, MultiBattleEnemyType type) {
    // The fields must be filled before the change to STAND at the end, which also needs the list
    // and the machine in place.
    InitCommon(std::move(list), type);
    // A repeated Init would otherwise append a second set and leave the first states in use.
    this->stateList.clear();
    this->stateList.push_back(std::make_unique<StateStand>(self()));
    this->stateList.push_back(std::make_unique<MovingState>(self()));
    this->stateList.push_back(std::make_unique<StateSlow>(self()));
    this->stateList.push_back(std::make_unique<StateStan>(self()));
    this->stateMachine = std::make_unique<StateMachine<Self>>();
    this->ChangeState(StateEnum::STAND);
  }
  void InitCommon(PlayerListRef list, MultiBattleEnemyType type);
  Self* self() { return static_cast<Self*>(this); }
  void ShowEffect(const engine::Ref<engine::GameObject>& fx, bool on) {
    if (fx) fx->SetActive(on);
  }

  // Steps of the slow and stun states, shared by both kinds.
  void StunStep() {
    // Tested before the time is taken off: with 0.5 s and steps of 0.25 s, two steps count down to
    // 0 and the third leaves the state.
    if (stanDurationTimeNum <= 0) this->ChangeState(StateEnum::STAND);
    stanDurationTimeNum -= engine::Time::deltaTime();
  }
  void SlowTimer() {
    if (slowDurationTimeNum <= 0) this->ChangeState(StateEnum::STAND);
    slowDurationTimeNum -= engine::Time::deltaTime();
  }
  void EnterSlow() {
    engine::Debug::Log("StateSlow Enter()");
    // The owner's stream sends this flag, and MirrorEffects turns it into the visible effect on
    // the other copies.
    isSlow_ = true;
    ShowEffect(effectDebuff, true);
  }
  void ExitSlow() {
    // ReceiveSlow adds to this counter, so time left over from a slow cut short would lengthen the
    // next one.
    slowDurationTimeNum = 0;
    buffMaxSpeedFactor = 1;
    isSlow_ = false;
    ShowEffect(effectDebuff, false);
  }
  void EnterStun() {
    engine::Debug::Log("StateStan Enter()");
    isStun_ = true;
    ShowEffect(effectStun, true);
  }
  void ExitStun() {
    stanDurationTimeNum = 0;
    isStun_ = false;
    ShowEffect(effectStun, false);
  }
  // On the other copies the standing state shows the streamed effects.
  void MirrorEffects() {
    ShowEffect(effectDebuff, isSlow_);
    ShowEffect(effectStun, isStun_);
  }
  // The standing step's start: nothing until a player is listed, then one step later.
  bool ActionStarted() {
    // Once set, this stays set, so a list that empties later doesn't hold the standing step back
    // again.
    if (IsActionStart) return true;
    if (HasListedPlayer()) IsActionStart = true;
    return false;
  }
};

template <class Self, class StateEnum>
template <class F>
void MultiBattleEnemyBase<Self, StateEnum>::ForEachPlayer(F&& f) const {
  const PlayerSyncControllerList* list = playerSyncControllerList.get();
  if (!list) return;
  // Players without an object are passed over too, so the function given may use playerObject
  // without testing it.
  for (auto& p : *list)
    if (p && p->playerObject) f(*p);
}

template <class Self, class StateEnum>
bool MultiBattleEnemyBase<Self, StateEnum>::HasListedPlayer() const {
  bool any = false;
  ForEachPlayer([&](PlayerSyncController&) { any = true; });
  return any;
}

template <class Self, class StateEnum>
void MultiBattleEnemyBase<Self, StateEnum>::DecideTargetPlayer() {
  // The battle has ended (its manager cleared the list): nobody is chased any more.
  if (!playerSyncControllerList) {
    targetPlayer = nullptr;
    return;
  }
  // Each nearer player replaces the one before: with distances 12 and 8 the second wins, and a tie
  // keeps the earlier in the list. If nobody is nearer than 99999, the previous target stays.
  float best = 99999.0f;
  const engine::Vector3 at = this->transform()->position();
  ForEachPlayer([&](PlayerSyncController& p) {
    const float d = engine::Vector3::Distance(at, p.playerObject->transform()->position());
    if (d < best) {
      best = d;
      targetPlayer = p.playerObject;
    }
  });
}

template <class Self, class StateEnum>
void MultiBattleEnemyBase<Self, StateEnum>::InitCommon(PlayerListRef list, MultiBattleEnemyType type) {
  enemyType_ = type;
  playerSyncControllerList = std::move(list);
  // Until the networked part reports ownership, the copy counts as a mirror and doesn't act.
  isMine_ = false;
  enemy_ = this->gameObject();
  stanDurationTimeNum = 0;
  multiBattleSceneManager = engine::FindObjectOfType<MultiBattleSceneManager>();
  effectDebuff = nullptr;
  effectStun = nullptr;
  // The effects are found by object name, and the first match for each is kept. A ghost without
  // one still works, because ShowEffect ignores an empty reference.
  this->gameObject()->VisitHierarchy(true, [&](engine::GameObject* go) {
    if (!effectDebuff && go->name() == "DebuffEffect") effectDebuff = go;
    if (!effectStun && go->name() == "StunEffect") effectStun = go;
    return true;
  });
  ShowEffect(effectDebuff, false);
  ShowEffect(effectStun, false);
}
