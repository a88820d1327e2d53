// Steps of the online ghost battle, each through the controllers only: starting a round (the
// master's non-dominant button one, or the wait panel's start button with the wand's pointer),
// resetting it (non-dominant button two), shooting the nearest ghost with the wand (the
// dominant trigger held with the wand aimed at it), holding the lock-on (the dominant grip)
// and waiting for a battle state.
#include <limits>
#include <memory>
#include <string>

#include "core/sceneflow/GameInstance.h"
#include "core/state/InputManager.h"
#include "debug/driver/PlanContext.h"
#include "debug/driver/Pointer.h"
#include "debug/driver/PressStep.h"
#include "debug/driver/Step.h"
#include "debug/driver/Target.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/net/NetworkService.h"
#include "engine/vr/VRRuntime.h"
#include "online/battle/EnemySyncController.h"
#include "online/battle/MultiBattleEnemy.h"
#include "online/battle/MultiBattleSceneManager.h"

namespace driver {
namespace {

using engine::VRButton;
using engine::VRHand;
using engine::VRRuntime;

// Drives the online ghost battle by setting controller input and reading the battle's state back.
// Each plan line is parsed at the bottom into a step whose Tick runs again while it returns
// Running. Steps that send input first wait, up to this limit, until the battle is joined; the
// state and player waits just read, with limits of their own. The scene manager is looked up
// afresh on each tick and not kept between frames. A step that presses a button or the trigger
// directly must release it before it returns Done, or it would stay held into the next step.
constexpr float kJoinSeconds = 60.0f;

MultiBattleSceneManager* Battle() { return engine::FindObjectOfType<MultiBattleSceneManager>(); }

// The hand opposite the one the pointer uses now, so it is asked for at the time of use and not
// stored.
VRHand NonDominant(PlanContext& context) { return context.pointer().Hand() == VRHand::Right ? VRHand::Left : VRHand::Right; }

// Joined, with the own player object listed.
bool InBattle() {
  auto* b = Battle();
  // Being in the network room is not enough: the own player object must also be listed under the
  // local actor number. A missing manager gives false, which callers use as their null check.
  return b && engine::NetworkService::InRoom() && b->GetPlayerSyncControllerByOwnerID(engine::NetworkService::LocalActorNumber());
}

// One press of a button of the non-dominant hand: down for a frame, then up.
class NonDominantButtonStep : public Step {
 public:
  NonDominantButtonStep(VRButton button, std::string what) : button_(button), what_(std::move(what)) {}
  Status Tick(PlanContext& context) override {
    if (phase_ == 0) {
      // InBattle() comes first because it is false without a manager, so Battle()->IsReady() is
      // then not reached.
      if (Status s = context.WaitUntil(InBattle() && Battle()->IsReady(), kJoinSeconds, "the battle room"); s != Status::Done) return s;
      VRRuntime::SetButton(button_, NonDominant(context), true);
      // Returning Running here leaves the button down until the next tick, which releases it. Down
      // and up in one tick would give the game no frame in which to see the press.
      phase_ = 1;
      return Status::Running;
    }
    VRRuntime::SetButton(button_, NonDominant(context), false);
    return Status::Done;
  }
  std::string Report() const override { return what_; }

 private:
  VRButton button_;
  std::string what_;
  int phase_ = 0;
};

// The wait panel's start button, pressed with the wand's pointer.
class StartButtonStep : public Step {
 public:
  StartButtonStep() : press_(Target::Named("StartButton")) { press_.LearnAim(); }
  Status Tick(PlanContext& context) override {
    if (Status s = context.WaitUntil(InBattle(), kJoinSeconds, "the battle room"); s != Status::Done) return s;
    // The room check above repeats on each tick, so the press advances just on frames where the
    // battle is still joined.
    return context.Run(press_);
  }
  std::string Report() const override { return "battle start button pressed"; }

 private:
  Press press_;
};

// The nearest living ghost's position; false when none.
bool NearestGhost(engine::Vector3 from, engine::Vector3& at) {
  auto* b = Battle();
  if (!b) return false;
  // Infinity stands for "none found yet", so the first usable ghost is always nearer. With
  // distances 8, 5 and 5, best goes to 8, then 5, and the second 5 loses to the strict comparison.
  float best = std::numeric_limits<float>::infinity();
  for (MultiBattleEnemy* g : b->LiveEnemies()) {
    // Skips empty entries, dead ghosts and those without an enemy object, whose position is read
    // next.
    if (!g || g->isDead() || !g->enemy()) continue;
    const engine::Vector3 p = g->enemy()->transform()->position();
    const float d = engine::Vector3::Distance(from, p);
    if (d < best) {
      best = d;
      at = p;
    }
  }
  // When no ghost was accepted this is false and `at` is left as the caller set it.
  return best < std::numeric_limits<float>::infinity();
}

// Holds the dominant trigger for `seconds`, the wand aimed at the nearest ghost each frame.
class ShootStep : public Step {
 public:
  explicit ShootStep(float seconds) : seconds_(seconds) {}
  Status Tick(PlanContext& context) override {
    if (!started_) {
      if (Status s = context.WaitUntil(InBattle(), kJoinSeconds, "the battle room"); s != Status::Done) return s;
      started_ = true;
      // Restarts the step's clock so the wait for the room does not count as shooting: after 20 s
      // of waiting, a 5 s shot still lasts 5 s.
      context.RestartStep();
    }
    engine::Transform* origin = context.pointer().Origin();
    engine::Vector3 ghost{};
    // Without an origin or a living ghost the aim is left alone, but the trigger is still held and
    // the time runs on.
    if (origin && NearestGhost(origin->position(), ghost)) context.pointer().AimAt(ghost);
    if (context.StepSeconds() >= seconds_) {
      context.pointer().SetTrigger(false);
      return Status::Done;
    }
    context.pointer().SetTrigger(true);
    return Status::Running;
  }
  // The cast drops the fraction: 2.5 seconds is reported as 2 s.
  std::string Report() const override { return "battle shot for " + std::to_string(static_cast<int>(seconds_)) + " s"; }

 private:
  float seconds_;
  bool started_ = false;
};

// Holds the dominant grip long enough for a full charge, then lets go.
class LockOnStep : public Step {
 public:
  Status Tick(PlanContext& context) override {
    if (!started_) {
      if (Status s = context.WaitUntil(InBattle(), kJoinSeconds, "the battle room"); s != Status::Done) return s;
      started_ = true;
      // The hold is timed from here, so a long wait for the room cannot shorten the charge.
      context.RestartStep();
    }
    const VRHand hand = context.pointer().Hand();
    if (context.StepSeconds() >= kHoldSeconds) {
      VRRuntime::SetButton(VRButton::HandTrigger, hand, false);
      return Status::Done;
    }
    VRRuntime::SetButton(VRButton::HandTrigger, hand, true);
    return Status::Running;
  }
  std::string Report() const override { return "battle lock-on held"; }

 private:
  static constexpr float kHoldSeconds = 3.5f;
  bool started_ = false;
};

// Compares the state at each tick and remembers no earlier one, so a state that came and went
// before this step began does not count. No manager counts as not there yet.
class WaitStateStep : public Step {
 public:
  WaitStateStep(MultiBattleState state, float seconds) : state_(state), seconds_(seconds) {}
  Status Tick(PlanContext& context) override {
    auto* b = Battle();
    return context.WaitUntil(b && b->CurrentState() == state_, seconds_, "the battle state " + engine::EnumName(state_));
  }
  std::string Report() const override { return "battle state " + engine::EnumName(state_); }

 private:
  MultiBattleState state_;
  float seconds_;
};

// Until the battle lists `count` players (this client's own among them).
class WaitPlayersStep : public Step {
 public:
  WaitPlayersStep(int count, float seconds) : count_(count), seconds_(seconds) {}
  Status Tick(PlanContext& context) override {
    auto* b = Battle();
    // InBattle() also guards `b` against null. More players than asked for will do: with a count
    // of 2, three listed players finish the wait.
    const bool all = InBattle() && b->playerSyncControllerList.size() >= static_cast<size_t>(count_);
    return context.WaitUntil(all, seconds_, std::to_string(count_) + " players in the battle");
  }
  std::string Report() const override { return "battle with " + std::to_string(count_) + " players"; }

 private:
  int count_;
  float seconds_;
};

DRIVER_STEP("battle start", "battle start [button]", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 1)) return nullptr;
  if (args.size() == 1) {
    // Tests whether the word matched, not its index; "button" has index 0 and still passes.
    if (!args.OneOf(0, {"button"})) return nullptr;
    return std::make_unique<StartButtonStep>();
  }
  return std::make_unique<NonDominantButtonStep>(VRButton::One, "battle start asked for");
});

DRIVER_STEP("battle reset", "battle reset", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<NonDominantButtonStep>(VRButton::Two, "battle reset asked for");
});

DRIVER_STEP("battle shoot", "battle shoot SECONDS", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(1, 1)) return nullptr;
  auto s = args.Float(0);
  if (!s) return nullptr;
  return std::make_unique<ShootStep>(*s);
});

DRIVER_STEP("battle lockon", "battle lockon", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<LockOnStep>();
});

DRIVER_STEP("battle wait", "battle wait Wait|Start|Play|End [SECONDS]", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(1, 2)) return nullptr;
  auto which = args.OneOf(0, {"Wait", "Start", "Play", "End"});
  if (!which) return nullptr;
  float seconds = 300;
  if (args.size() == 2) {
    auto s = args.Float(1);
    if (!s) return nullptr;
    seconds = *s;
  }
  // Must keep the order of the words given to OneOf, since its index picks the state: "Play" is
  // index 2 and so states[2].
  static const MultiBattleState states[] = {MultiBattleState::Wait, MultiBattleState::Start, MultiBattleState::Play, MultiBattleState::End};
  return std::make_unique<WaitStateStep>(states[*which], seconds);
});

DRIVER_STEP("battle players", "battle players COUNT [SECONDS]", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(1, 2)) return nullptr;
  // The lower bound of 1 is met by this client's own player alone.
  auto count = args.Int(0, 1, MultiBattleSceneManager::kMaxPlayers);
  if (!count) return nullptr;
  float seconds = 300;
  if (args.size() == 2) {
    auto s = args.Float(1);
    if (!s) return nullptr;
    seconds = *s;
  }
  return std::make_unique<WaitPlayersStep>(*count, seconds);
});

}  // namespace
}  // namespace driver
