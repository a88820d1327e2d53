#pragma once
// The dominant hand's wand pointer as a person uses it. The driver only turns the simulated
// controller; the ray is the game's own (UIRaycaster, the dominant hand's pointer), so a press
// lands where a person's would, and only on what the ray can reach.
#include <string>

#include "debug/driver/Status.h"
#include "debug/driver/Target.h"
#include "engine/Math.h"
#include "engine/ui/PressReport.h"
#include "engine/vr/VRRuntime.h"

class UIRaycaster;

namespace driver {

class Pointer {
 public:
  // Seconds (unscaled, so a paused game counts too) a press may take to bring the ray onto
  // its target before it fails.
  static constexpr float kReachSeconds = 3.0f;
  // Where a person holds the wand, in the headset's tracking space (the right hand; the
  // left is mirrored).
  static constexpr engine::Vector3 kHandPosition{0.2f, 1.05f, 0.3f};

  // The dominant hand's pointer, nullptr when the rig has none.
  UIRaycaster* Raycaster() const;
  engine::VRHand Hand() const;
  // The ray's origin (the transform it starts from), nullptr without a pointer.
  engine::Transform* Origin() const;

  // How the dominant hand is to be held for the pointer's ray to pass through a point, and
  // the ray it then casts.
  struct Solution {
    engine::Vector3 local{};                // the hand's position in the tracking space
    engine::Quaternion handRotation{};      // the hand's rotation in the tracking space
    engine::Vector3 origin{};               // where the ray starts (the wand's tip)
    engine::Vector3 direction{};            // where it heads
  };
  // False, with the reason in `why`, when no turn of the hand makes the ray pass through it.
  bool Solve(engine::Vector3 point, Solution& out, std::string* why = nullptr) const;

  // A point of the collider that the ray, once aimed there, reaches before anything else (its
  // middle first, then points towards its sides); false with what is in the way.
  bool FindAimPoint(const engine::Collider* collider, engine::Vector3& point, std::string& why) const;

  // Turns the dominant hand so that the pointer's ray heads for `point` (from the next
  // frame on). False, with the reason in `why`, when turning the hand cannot do it.
  bool AimAt(engine::Vector3 point, std::string* why = nullptr);
  // The object the pointer's ray rests on, nullptr when none or the ray is off.
  engine::GameObject* Hovered() const;
  void SetTrigger(bool pressed);
  // The hand lowered to the resting pose with the trigger released.
  void Rest();
};

// One press of a target: bring the ray onto its collider, wait for the hover, pull the
// trigger, release. Every press the driver makes goes through here, so each is made again
// after a short pause when the game dropped it because it was busy (a board still opening, a
// scene still loading), as a person would, for up to kBusySeconds. Tick it once per
// frame until it is done or has failed; once finished it keeps its result.
class Press {
 public:
  // Seconds between a press the game did not take and the next.
  static constexpr float kRepressPause = 0.25f;
  // Seconds (unscaled, from the press's start) that presses the game keeps dropping are made
  // again: longer than a loading screen stays up, its tip's shortest time and the fades.
  static constexpr float kBusySeconds = 30.0f;

  explicit Press(Target target, float reachSeconds = Pointer::kReachSeconds)
      : target_(std::move(target)), reachSeconds_(reachSeconds) {}

  Status Tick(Pointer& pointer);

  // Corrects the aim from where the ray went, frame by frame: for small targets close to the
  // hand (a panel opened in front of the view), where the wand's pointer does not turn quite
  // rigidly with the hand.
  Press& LearnAim() {
    learnAim_ = true;
    return *this;
  }
  // Aims at this point of the target object (in its own space: a spot of the colour square)
  // rather than at a part of its collider the ray reaches first.
  Press& AtLocalPoint(engine::Vector3 local) {
    atLocal_ = true;
    local_ = local;
    return *this;
  }
  // Keeps the trigger down this long (unscaled seconds), the ray held on the point, before
  // letting go.
  Press& Hold(float seconds) {
    holdSeconds_ = seconds;
    return *this;
  }

  const Target& target() const { return target_; }
  // "cannot press "OKButton": it has no collider" once failed, or "... was pressed 3 times and
  // the game did not take it: ..." when every press was dropped.
  const std::string& failure() const { return failure_; }
  // The object that was pressed, once done (nullptr for a tap anywhere).
  engine::GameObject* pressed() const { return pressed_.get(); }
  // Presses the game dropped before the one it took (or before the failure).
  int dropped() const { return ignoredPresses_; }

 private:
  enum class Phase { Aim, Down, Up, Pause, Done, Failed };
  void PullTrigger(Pointer& pointer);
  // Where the ray is to head while the trigger is down: the point aimed at, as corrected.
  void HoldAim(Pointer& pointer);
  // Looks for a point of the target that the ray reaches first; false with the reason.
  bool FindAimPoint(Pointer& pointer, const Located& located, engine::Vector3& point, std::string& why) const;
  bool Corrected(Pointer& pointer, UIRaycaster* ray, const engine::Collider* target);
  // Whether the object the ray rests on is what this press is for.
  bool OnTarget(const engine::GameObject* hovered, const Located& located) const;

  Target target_;
  float reachSeconds_;
  Phase phase_ = Phase::Aim;
  float elapsed_ = 0.0f;
  engine::Vector3 point_{};
  // What the hand's aim is off by, learnt from where the ray went (LearnAim).
  bool learnAim_ = false;
  engine::Vector3 correction_{};
  bool aimed_ = false;
  bool atLocal_ = false;
  engine::Vector3 local_{};
  float holdSeconds_ = 0.0f;
  float held_ = 0.0f;
  engine::Ref<engine::GameObject> pressed_;
  std::string failure_;
  // What the game had made of presses when the trigger went down, and the presses it dropped.
  engine::presses::Counts before_{};
  int ignoredPresses_ = 0;
  std::string ignoredWhy_;
  float pause_ = 0.0f;
};

}  // namespace driver
