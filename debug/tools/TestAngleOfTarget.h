#pragma once
// A geometry trial: at start logs the angle between "PlayerCube"'s forward direction and the
// direction to "TargetSphere". The other angle readings are kept for trying by hand.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Transform;
}

class TestAngleOfTarget : public engine::Component {
 public:
  void Start() override;

  // Unsigned degrees between `self`'s forward direction and the direction to `target`.
  static float AngleToTargetPosition(const engine::Transform& self, engine::Vector3 target);
  // The same, negative when the target lies to the left.
  static float HorizontalAngleOfTargetObject(const engine::Transform& self, engine::Vector3 target);
  // Heading of the look rotation towards the target (world up), in (-180, 180].
  static float HorizontalAngleOfTargetObject2(const engine::Transform& self, engine::Vector3 target);
  // Pitch of that look rotation, as the rotation reads it back (0 to 360, above 0 downwards).
  static float VerticalAngleToTargetPositionSeenFromMyPosition2(const engine::Transform& self, engine::Vector3 target);
  // That pitch less `self`'s own pitch (an own pitch above 90 taken as negative).
  static float VerticalAngleToTargetPositionSeenFromMyAngle(const engine::Transform& self, engine::Vector3 target);
};
