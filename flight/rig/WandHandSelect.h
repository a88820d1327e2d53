#pragma once
// Keeps the race wand in the dominant hand: each frame it moves under that hand's
// "RightHandChildren" or "LeftHandChildren" holder and turns with the hand, so the shots go
// where the hand points.
#include "core/state/InputManager.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

class WandHandSelect : public engine::Component {
 public:
  engine::Ref<InputManager> inputManager;
  engine::Ref<engine::GameObject> rightHand;
  engine::Ref<engine::GameObject> leftHand;
  // Four zero components: not a rotation. Applied as the identity (see RotationOf) to the
  // wand's rotation in the hand.
  static constexpr engine::Quaternion quaternionZero{0, 0, 0, 0};

  // The rotation a stored quaternion stands for; the zero quaternion stands for none.
  static engine::Quaternion RotationOf(const engine::Quaternion& q);

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override { SetShown(!paused); }
  void OnApplicationFocus(bool focused) override { SetShown(focused); }

 private:
  void SetShown(bool shown);
};
