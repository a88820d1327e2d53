#pragma once
// A conversation character's head look-at with a chest twist. A new target glides in over
// 0.25 s (from where the character looked before, when it was already looking); unsetting it
// drops the look at once. The look is applied in the animator's inverse-kinematics pass.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "story/talk/TalkCompanions.h"

class HeadLookIKController : public engine::Component, public Talk::HeadLookTarget, public engine::AnimatorIKHandler {
 public:
  static constexpr float kGlideSeconds = 0.25f;

  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::Transform> charaPivot;
  engine::Ref<engine::Transform> lowerChest;
  engine::Ref<engine::Transform> upperChest;
  engine::Vector3 oldPosition;
  engine::Vector3 chestUpperVector{-1, 0, 0};
  float weight = 0;
  float easing = 0;
  float lowerChestWeight = 0;
  float upperChestWeight = 0;

  void SetNewTarget(engine::Transform* newTarget) override;
  void UnsetTarget() override;
  // Where the character looks this pass (the glide between the old point and the target).
  engine::Vector3 LookPoint() const;

  void Start() override;
  void OnAnimatorIK(int layerIndex) override;
  void Fields(engine::Archive& ar) override;

 private:
  void Glide(float& value);
  void StopTweens();
  engine::Vector3 HeadCameraPosition() const;
  engine::TweenPtr weightTween_;
  engine::TweenPtr easingTween_;
};
