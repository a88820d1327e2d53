/*
 * Turns a character's head and chest towards a target. SetNewTarget and UnsetTarget only change
 * state: weight is how strongly the look applies, easing how far it has moved from oldPosition to
 * the target. Tweens advance both, and OnAnimatorIK reads them on each pass to pose the bones.
 */
#include "story/cinematics/HeadLookIKController.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/render/Camera.h"

void HeadLookIKController::Start() {
  if (!anim) anim = engine::Ref<engine::Animator>(gameObject()->GetComponent<engine::Animator>());
  if (engine::Animator* a = anim.get()) {
    if (!charaPivot) charaPivot = engine::Ref<engine::Transform>(a->transform());
    if (!lowerChest) lowerChest = engine::Ref<engine::Transform>(a->GetBoneTransform(engine::HumanBodyBones::Chest));
    if (!upperChest) upperChest = engine::Ref<engine::Transform>(a->GetBoneTransform(engine::HumanBodyBones::UpperChest));
  }
  weight = 0;
  oldPosition = HeadCameraPosition();
}

engine::Vector3 HeadLookIKController::HeadCameraPosition() const {
  engine::Camera* camera = engine::Camera::main();
  return camera ? camera->transform()->position() : engine::Vector3{};
}

// Has to come before weight or easing is set by hand, since a running tween would go on
// overwriting the value.
void HeadLookIKController::StopTweens() {
  for (engine::TweenPtr* t : {&weightTween_, &easingTween_}) {
    if (*t && (*t)->IsActive()) (*t)->Kill();
    t->reset();
  }
}

// The tween writes through a pointer into this component, so it is linked to it. It lasts the full
// 0.25 seconds from whatever value the field has now.
void HeadLookIKController::Glide(float& value) {
  float* slot = &value;
  engine::TweenPtr tween = engine::Tweens::To([slot] { return *slot; }, [slot](float v) { *slot = v; }, 1.0f, kGlideSeconds);
  tween->SetLink(this);
  (slot == &weight ? weightTween_ : easingTween_) = tween;
}

void HeadLookIKController::SetNewTarget(engine::Transform* newTarget) {
  if (newTarget == target.get()) return;
  // Where the look stood when the target changed: a change within the glide starts from it.
  if (engine::Transform* old = target.get()) oldPosition = old->position();
  target = engine::Ref<engine::Transform>(newTarget);
  StopTweens();
  // An active look keeps its weight and slides between the two points. From rest there is no
  // earlier point to leave, so easing is 1 and only the weight rises.
  if (weight > 0) {
    engine::Debug::Log("SetLookAt weight And Ease");
    easing = 0;
    Glide(weight);
    Glide(easing);
  } else {
    engine::Debug::Log("SetLookAt weight Only");
    easing = 1;
    Glide(weight);
  }
}

void HeadLookIKController::UnsetTarget() {
  if (weight <= 0) return;
  engine::Debug::Log("UnSetLookAt");
  StopTweens();
  weight = 0;
  easing = 0;
  target.reset();
  oldPosition = HeadCameraPosition();
}

engine::Vector3 HeadLookIKController::LookPoint() const {
  const engine::Transform* t = target.get();
  if (!t) return oldPosition;
  // At easing 0.25, a move from x = 0 to x = 4 looks at x = 1.
  return easing < 1 ? engine::Vector3::Lerp(oldPosition, t->position(), easing) : t->position();
}

void HeadLookIKController::OnAnimatorIK(int) {
  engine::Animator* a = anim.get();
  if (!a) return;
  if (weight <= 0 || !target) {
    a->SetLookAtWeight(0);
    return;
  }
  const engine::Vector3 p = LookPoint();
  if (engine::Transform* pivot = charaPivot.get()) {
    const float angle = engine::Vector3::SignedAngle(pivot->forward(), p - pivot->position(), engine::Vector3::up());
    // The signed angle about the up axis becomes a local rotation about chestUpperVector; with the
    // default (-1, 0, 0), 30 degrees gives Euler (-30, 0, 0).
    const engine::Quaternion r = engine::Quaternion::Euler(chestUpperVector * angle);
    auto twist = [&](engine::Transform* bone, float share) {
      // Blends from the bone's present rotation: weight 0.5 and share 0.4 go 0.2 of the way. A
      // share of 0, the default, leaves the bone alone.
      if (bone && share > 0) bone->SetLocalRotation(engine::Quaternion::Lerp(bone->localRotation(), r, weight * share));
    };
    twist(lowerChest.get(), lowerChestWeight);
    twist(upperChest.get(), upperChestWeight);
  }
  a->SetLookAtPosition(p);
  a->SetLookAtWeight(weight);
}

void HeadLookIKController::Fields(engine::Archive& ar) {
  ar("anim", anim);
  ar("charaPivot", charaPivot);
  ar("lowerChest", lowerChest);
  ar("upperChest", upperChest);
  ar("chestUpperVector", chestUpperVector);
  ar("lowerChestWeight", lowerChestWeight);
  ar("upperChestWeight", upperChestWeight);
}

ENGINE_REGISTER_COMPONENT(HeadLookIKController)
