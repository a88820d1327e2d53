/*
 * Runs a flyer along a spline and drives its broom's size and tilt, its animator and its sound
 * from one timeline. DelayedPlay resets through Init and later calls Play, which starts the spline
 * and schedules the steps in seconds counted from that moment. Two writers share charaPos: Update
 * pins it to cameraPos while _easingWeight is 1, and the tween in EasingOutStart takes over as the
 * weight drops towards 0. Timers and tweens are linked to the component, so Init can cancel a run
 * still under way.
 */
#include "race/opening/VelmaruneController.h"

#include "core/sceneflow/GameInstance.h"
#include "core/state/InputManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/vcam/SmoothPath.h"

ENGINE_REGISTER_COMPONENT(VelmaruneController)

namespace {
constexpr const char* kFlip = "Flip";
constexpr const char* kFlyUp = "FlyUp";
}  // namespace

void VelmaruneController::Fields(engine::Archive& ar) {
  ar("delay", delay);
  ar("animator", animator);
  ar("spContrller", spContrller);
  ar("broomTransform", broomTransform);
  ar("speed", speed);
  ar("sizeScale", sizeScale);
  ar("charaPos", charaPos);
  ar("cameraPos", cameraPos);
  ar("easingStart", easingStart);
  ar("flipStart", flipStart);
  ar("sePlay", sePlay);
  ar("pitchUpStart", pitchUpStart);
  ar("scaleOutstart", scaleOutstart);
  ar("pitchRotate", pitchRotate);
  ar("se", se);
}

void VelmaruneController::Start() { Init(); }

void VelmaruneController::Init() {
  // The follower and cameraPos are looked up only when unset; without an input manager cameraPos
  // stays empty and Update does nothing.
  if (!spContrller.get()) spContrller = gameObject()->GetComponent<engine::SplineFollower>();
  if (!cameraPos.get())
    if (InputManager* input = GameInstance::InputManager()) cameraPos = input->cameraTransform.get();
  _easingWeight = 1;
  // Old timers and tweens go first, so that none left from an earlier run writes to the broom
  // after the reset below.
  engine::Tweens::KillLinked(this);
  if (engine::SplineFollower* sp = spContrller.get()) {
    sp->Stop();
    sp->speed = speed;
    sp->SetPosition(0);
  }
  if (engine::Transform* b = broomTransform.get()) {
    b->SetLocalScale(engine::Vector3());
    b->SetLocalRotation(engine::Quaternion::identity());
  }
}

void VelmaruneController::DelayedPlay() {
  Init();
  engine::Ref<VelmaruneController> self(this);
  engine::Tweens::DelayedCall(delay, [self] { if (auto* me = self.get()) me->Play(); }, true)->SetLink(this);
}

void VelmaruneController::Play() {
  if (engine::SplineFollower* sp = spContrller.get()) sp->Play();
  engine::Ref<VelmaruneController> self(this);
  engine::Ref<engine::Transform> broom = broomTransform;
  // scaleTo captures a bare this for SetLink, so the delayed shrink step checks self before
  // calling it.
  auto scaleTo = [broom, this](float target, float seconds) {
    if (!broom.get()) return;
    engine::Tweens::To([broom] { return broom.get() ? broom->localScale() : engine::Vector3(); },
                       [broom](engine::Vector3 s) {
                         if (engine::Transform* b = broom.get()) b->SetLocalScale(s);
                       },
                       engine::Vector3(target, target, target), seconds)
        ->SetUpdate(true)
        .SetLink(this);
  };
  scaleTo(sizeScale, kGrowSeconds);
  // With the default fields the broom grows from 0 to 2 s, easing starts at 2, flip and sound come
  // at 3, the pitch runs from 5 to 10 and the shrinking from 10 to 18. A scaleOutstart below
  // kGrowSeconds would leave two tweens writing the same scale.
  auto at = [this](float seconds, std::function<void()> f) {
    engine::Tweens::DelayedCall(seconds, std::move(f), true)->SetLink(this);
  };
  at(easingStart, [self] { if (auto* me = self.get()) me->EasingOutStart(); });
  at(flipStart, [self] {
    if (auto* me = self.get(); me && me->animator.get()) me->animator->SetTrigger(kFlip);
  });
  at(sePlay, [self] {
    if (auto* me = self.get(); me && me->se.get()) me->se->Play();
  });
  at(scaleOutstart, [self, scaleTo] {
    if (self.get()) scaleTo(0, kShrinkSeconds);
  });
  at(pitchUpStart, [self, broom] {
    VelmaruneController* me = self.get();
    if (!me) return;
    if (broom.get())
      engine::Tweens::To([broom] { return broom.get() ? broom->localRotation() : engine::Quaternion::identity(); },
                         [broom](engine::Quaternion q) {
                           if (engine::Transform* b = broom.get()) b->SetLocalRotation(q);
                         },
                         engine::Quaternion::Euler(me->pitchRotate), kPitchSeconds)
          ->SetEase(engine::Ease::InSine)
          .SetUpdate(true)
          .SetLink(me);
    if (me->animator.get()) me->animator->SetTrigger(kFlyUp);
  });
}

void VelmaruneController::EasingOutStart() {
  engine::Ref<VelmaruneController> self(this);
  auto value = std::make_shared<float>(1.0f);
  engine::Tweens::To([value] { return *value; },
                     [self, value](float v) {
                       *value = v;
                       VelmaruneController* me = self.get();
                       if (!me) return;
                       // A weight below 1 stops Update from pinning charaPos. Each step then moves
                       // charaPos by the fraction v of its distance to the camera: with 8 units
                       // between them and v = 0.75 it moves 6 and stays 2 short.
                       me->_easingWeight = v;
                       if (v > 0 && me->charaPos.get() && me->cameraPos.get())
                         me->charaPos->SetPosition(engine::Vector3::LerpUnclamped(
                             me->charaPos->position(), me->cameraPos->position(), v));
                     },
                     0.0f, kEaseOutSeconds)
      ->SetUpdate(true)
      .SetLink(this);
}

void VelmaruneController::Update() {
  engine::SplineFollower* sp = spContrller.get();
  if (!sp || !charaPos.get() || !cameraPos.get()) return;
  // Init puts the follower at 0, so charaPos is left alone until the follower has moved along the
  // path.
  if (sp->position > 0 && _easingWeight >= 1) charaPos->SetPosition(cameraPos->position());
}
