// Steps of the tutorial scenes: each lesson step's action done through the controllers as a
// person would once the instruction is up and spoken (a trigger tap, holds, a crouch, the
// broom tilted, a wand swing, a shot aimed at the practice ghost, the grip let go, the yes
// trigger), until the scene moves on.
#include <algorithm>
#include <memory>
#include <string>

#include "core/dialog/DialogManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/InputManager.h"
#include "debug/driver/PlanContext.h"
#include "debug/driver/Responder.h"
#include "debug/driver/Step.h"
#include "engine/Enum.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/vr/VRRuntime.h"
#include "story/tutorial/TutorialBulletFireManager.h"
#include "story/tutorial/TutorialProgressManager.h"

namespace driver {
namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::VRButton;
using engine::VRHand;

constexpr Vector3 kStandingHead{0.0f, 1.55f, 0.0f};
constexpr Vector3 kCrouchingHead{0.0f, 1.3f, 0.05f};
constexpr Vector3 kBroomHand{-0.15f, 1.0f, 0.35f};
constexpr Vector3 kWandHand{0.2f, 1.05f, 0.3f};
// A person listens to the instruction first; a step without a voice is done after this.
constexpr float kListenSeconds = 2.5f;
constexpr float kTapEverySeconds = 0.5f;
constexpr float kShotEverySeconds = 1.2f;
constexpr float kAimedDegrees = 2.0f;
// The longest lesson the driver sits through.
constexpr float kLessonSeconds = 900.0f;

TutorialProgressManager* RunningLesson() {
  auto* lesson = engine::FindObjectOfType<TutorialProgressManager>();
  return lesson && lesson->isInitEnd && !lesson->isProgressEnd ? lesson : nullptr;
}

class TutorialStep : public Step {
 public:
  Status Tick(PlanContext& context) override {
    if (!started_) {
      TutorialProgressManager* found = RunningLesson();
      if (!found) return context.WaitUntil(false, 120.0f, "a tutorial lesson to begin");
      lesson_ = engine::Ref<TutorialProgressManager>(found);
      started_ = true;
      GameManager* gm = GameInstance::GameManager();
      scene_ = gm ? std::string(engine::EnumName(gm->currentChildSceneType)) : "the tutorial";
    }
    TutorialProgressManager* lesson = lesson_.get();
    // Done once the lesson's scene has gone: its dialog stays up while the next one loads.
    if (!lesson) {
      report_ = "tutorial " + scene_ + " done, " + std::to_string(steps_) + " steps";
      return Status::Done;
    }
    if (lesson->isProgressEnd) {
      if (!ended_) Stand();
      ended_ = true;
      return Status::Running;
    }
    if (context.StepSeconds() > kLessonSeconds) return context.Fail(scene_ + " did not end");
    const int* id = lesson->CurrentProceedID();
    if (!id) return Status::Running;
    if (lesson->nowSteopNo != step_ || lesson->stepChangeCount != changes_) {
      step_ = lesson->nowSteopNo;
      changes_ = lesson->stepChangeCount;
      sinceStep_ = 0.0f;
      actionSeconds_ = 0.0f;
      frame_ = 0;
      heard_ = false;
      Stand();
      ++steps_;
      context.Log("step " + std::to_string(step_ + 1) + " proceed " + std::to_string(*id));
    }
    sinceStep_ += engine::Time::unscaledDeltaTime();
    if (!Ready(*lesson)) return Status::Running;
    Act(*lesson, *id);
    actionSeconds_ += engine::Time::unscaledDeltaTime();
    ++frame_;
    return Status::Running;
  }
  std::string Report() const override { return report_; }

 private:
  static VRHand WandHand() {
    const InputManager* input = GameInstance::InputManager();
    return input && input->dominantHand == InputManager::DominantHand::Left ? VRHand::Left : VRHand::Right;
  }
  static VRHand BroomHand() { return WandHand() == VRHand::Right ? VRHand::Left : VRHand::Right; }
  static Vector3 Mirrored(Vector3 p, VRHand hand) { return hand == VRHand::Right ? p : Vector3{-p.x, p.y, p.z}; }

  // Upright, hands lowered, nothing pressed.
  void Stand() {
    engine::VRRuntime::ReleaseAll();
    engine::VRRuntime::SetHeadPose(kStandingHead, Quaternion::identity());
    engine::VRRuntime::SetControllerPose(BroomHand(), Mirrored(kBroomHand, BroomHand()), Quaternion::identity());
    engine::VRRuntime::SetControllerPose(WandHand(), Mirrored(kWandHand, WandHand()), Quaternion::identity());
  }

  // The instruction is up and its voice has begun (or has had time to).
  bool Ready(const TutorialProgressManager& lesson) {
    const DialogManager* dialog = lesson.dialogManager.get();
    if (!dialog || !dialog->IsDialogTransformComplete()) return false;
    const engine::AudioSource* voice = lesson.tutorialAudioSource.get();
    if (voice && voice->isPlaying()) heard_ = true;
    return heard_ || sinceStep_ > kListenSeconds;
  }

  void Tap(VRHand hand, float every) {
    const int period = std::max(2, static_cast<int>(every * 72.0f));
    engine::VRRuntime::SetButton(VRButton::IndexTrigger, hand, frame_ % period == 0);
  }

  void Act(const TutorialProgressManager& lesson, int id) {
    using engine::VRRuntime;
    switch (id) {
      case 0:
      case -1: Tap(WandHand(), kTapEverySeconds); break;
      case 1: VRRuntime::SetButton(VRButton::IndexTrigger, WandHand(), true); break;
      case 2: VRRuntime::SetHeadPose(kCrouchingHead, Quaternion::identity()); break;
      case 3: VRRuntime::SetButton(VRButton::IndexTrigger, BroomHand(), true); break;
      case 4:
        VRRuntime::SetHeadPose(kCrouchingHead, Quaternion::identity());
        VRRuntime::SetButton(VRButton::HandTrigger, BroomHand(), true);
        break;
      case 5: TiltBroom(Quaternion::Euler(-60.0f, 0.0f, 0.0f)); break;
      case 6: TiltBroom(Quaternion::Euler(60.0f, 0.0f, 0.0f)); break;
      case 7: TiltBroom(Quaternion::Euler(0.0f, 60.0f, 0.0f)); break;
      case 8: TiltBroom(Quaternion::Euler(0.0f, -60.0f, 0.0f)); break;
      case 9: Swing(); break;
      case 11:
      case 12: Shoot(lesson); break;
      default: break;  // 13: the grip stays released; 10: no item box to take here
    }
  }

  void TiltBroom(Quaternion q) {
    engine::VRRuntime::SetControllerPose(BroomHand(), Mirrored(kBroomHand, BroomHand()), q);
  }

  // Grip, a quick turn and push of the wand while gripping, let go; again.
  void Swing() {
    const int phase = frame_ % 16;
    const bool second = (frame_ / 16) % 2 == 1;
    const float from = second ? -40.0f : 0.0f;
    const float to = second ? 0.0f : -40.0f;
    const float t = std::clamp((phase - 2) / 6.0f, 0.0f, 1.0f);
    const float pitch = from + (to - from) * t;
    const Vector3 at = Mirrored(kWandHand, WandHand()) + Vector3{0.0f, 0.0f, (second ? 0.3f - 0.3f * t : 0.3f * t)};
    engine::VRRuntime::SetControllerPose(WandHand(), at, Quaternion::Euler(pitch, 0.0f, 0.0f));
    engine::VRRuntime::SetButton(VRButton::HandTrigger, WandHand(), phase >= 1 && phase <= 10);
  }

  // Turns the wand until its tip points at the practice ghost (straight ahead when none is
  // out), then pulls the trigger now and then.
  void Shoot(const TutorialProgressManager& lesson) {
    const TutorialBulletFireManager* fire = lesson.tutorialBulletFireManager.get();
    const engine::Transform* cane = fire ? fire->playerCane.get() : nullptr;
    const InputManager* input = GameInstance::InputManager();
    engine::Transform* hand = nullptr;
    if (input) hand = (WandHand() == VRHand::Right ? input->rightHandTrandform : input->leftHandTrandform).get();
    if (!cane || !hand || !hand->parent()) return;
    Vector3 target = cane->position() + hand->parent()->forward() * 10.0f;
    if (engine::GameObject* ghost = PlanContext::FindActive("PF_TutorialGhost")) target = ghost->transform()->position();
    const Vector3 want = (target - cane->position()).normalized();
    const Vector3 have = cane->forward();
    const Quaternion world = Quaternion::FromToRotation(have, want) * hand->rotation();
    const Quaternion local = Quaternion::Inverse(hand->parent()->rotation()) * world;
    engine::VRRuntime::SetControllerPose(WandHand(), Mirrored(kWandHand, WandHand()), local);
    const bool aimed = Vector3::Angle(have, want) < kAimedDegrees;
    if (!aimed) {
      engine::VRRuntime::SetButton(VRButton::IndexTrigger, WandHand(), false);
      return;
    }
    shotClock_ += engine::Time::unscaledDeltaTime();
    const bool pull = shotClock_ >= kShotEverySeconds;
    if (pull) shotClock_ = 0.0f;
    engine::VRRuntime::SetButton(VRButton::IndexTrigger, WandHand(), pull);
  }

  engine::Ref<TutorialProgressManager> lesson_;
  std::string scene_;
  std::string report_;
  int step_ = -1;
  int changes_ = -1;
  int steps_ = 0;
  int frame_ = 0;
  float sinceStep_ = 0.0f;
  float actionSeconds_ = 0.0f;
  float shotClock_ = kShotEverySeconds;
  bool heard_ = false;
  bool ended_ = false;
  bool started_ = false;
};

}  // namespace

DRIVER_STEP("tutorial", "tutorial", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<TutorialStep>();
})

DRIVER_RESPONDER("tutorial", 40, [](PlanContext&) -> std::unique_ptr<Step> {
  if (!RunningLesson()) return nullptr;
  return std::make_unique<TutorialStep>();
})

}  // namespace driver
