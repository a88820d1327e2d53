/*
 * Copies the hand's pose in LateUpdate and adds a fixed turn.
 */
#pragma once
// The mascot that rides on the dominant hand while the stage map is open.
#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/animation/AnimationPlayer.h"
#include "room/quib/BaseQuibController.h"

class QuibLightController;

class QuibMapSelectController : public BaseQuibController {
 public:
  static constexpr float CrossFadeSeconds = 0.5f;
  // Euler degrees, multiplied in after the hand's rotation, so they turn about the hand's own
  // axes.
  static constexpr engine::Vector3 HandTurn{-160, 0, 180};

  engine::Ref<engine::Transform> rightHand;
  engine::Ref<engine::Transform> leftHand;

  void ChangeLightMode();

  void Awake() override;
  void LateUpdate() override;
  // Takes the right hand when there is no InputManager; on null, LateUpdate leaves the pose alone.
  engine::Transform* Hand() const;
  void Fields(engine::Archive& ar) override {
    ar("rightHand", rightHand);
    ar("leftHand", leftHand);
  }

 private:
  engine::Ref<engine::AnimationPlayer> animation_;
  engine::Ref<QuibLightController> light_;
};
