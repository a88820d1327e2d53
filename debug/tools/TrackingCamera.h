#pragma once
// An orbit camera around one object: at the end of each frame it stands `rollRadius` from its
// target in the horizontal plane, at `rollAngle` degrees (measured from the world's right
// towards forward) and `differencePositionY` above, and looks at it. In development builds
// the arrows turn it round (Right, Left) and in or out (Up, Down), Q and A raise and lower it.
// The race scene's observe mode starts it on a racer or the ghost pacer (Init).
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "race/scene/RaceObserveCamera.h"

class TrackingCamera : public engine::Component, public RaceObserveCamera {
 public:
  engine::Ref<engine::GameObject> target;
  float rollAngle = 45.0f;
  // No lower bound: below zero the camera passes to the other side of the target.
  float rollRadius = 10.0f;
  float differencePositionY = 0.0f;
  float zoomRate = 5.0f;
  float rotateRate = 15.0f;

  void Init(engine::GameObject* targetObject) override;
  void LateUpdate() override;
  void Fields(engine::Archive& ar) override;

  // Where the camera stands for the current settings.
  engine::Vector3 OrbitPosition() const;
};
