/*
 * Measures where a target lies from a transform in two ways: from the angle between direction
 * vectors, or from the Euler angles of a look rotation. The helpers are static and leave the
 * transform unturned; Start runs only the first of them.
 */
#include "debug/tools/TestAngleOfTarget.h"

#include "debug/tools/TestSceneObjects.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"

ENGINE_REGISTER_COMPONENT(TestAngleOfTarget)

using engine::Quaternion;
using engine::Vector3;

namespace {
// Angles read back in [0, 360) taken as (-180, 180] past the given bound.
float Signed(float degrees, float above) { return degrees > above ? degrees - 360.0f : degrees; }
}  // namespace

float TestAngleOfTarget::AngleToTargetPosition(const engine::Transform& self, Vector3 target) {
  return Vector3::Angle(self.forward(), target - self.position());
}

float TestAngleOfTarget::HorizontalAngleOfTargetObject(const engine::Transform& self, Vector3 target) {
  const Vector3 direction = target - self.position();
  // Height counts too, since this is the full angle in space. With forward (0,0,1) and direction
  // (-1,0,0) the cross product's y is -1, so 90 becomes -90.
  const float angle = Vector3::Angle(self.forward(), direction);
  // Left-handed: forward x direction points down when the target is to the left.
  return Vector3::Cross(self.forward(), direction).y < 0.0f ? -angle : angle;
}

float TestAngleOfTarget::HorizontalAngleOfTargetObject2(const engine::Transform& self, Vector3 target) {
  // A heading of 270 becomes -90, while exactly 180 stays 180.
  return Signed(Quaternion::LookRotation(target - self.position(), Vector3::up()).eulerAngles().y, 180.0f);
}

float TestAngleOfTarget::VerticalAngleToTargetPositionSeenFromMyPosition2(const engine::Transform& self, Vector3 target) {
  return Quaternion::LookRotation(target - self.position(), Vector3::up()).eulerAngles().x;
}

float TestAngleOfTarget::VerticalAngleToTargetPositionSeenFromMyAngle(const engine::Transform& self, Vector3 target) {
  // Only the own pitch is made signed: for a target at 10 and an own pitch read as 350, this gives
  // 10 - (-10) = 20.
  return VerticalAngleToTargetPositionSeenFromMyPosition2(self, target) - Signed(self.eulerAngles().x, 90.0f);
}

void TestAngleOfTarget::Start() {
  const auto found = testscene::FindPartners("TestAngleOfTarget", {"PlayerCube", "TargetSphere"});
  if (found.empty()) return;
  engine::Debug::Log("テスト：" +
                     engine::ToText(AngleToTargetPosition(*found[0]->transform(), found[1]->transform()->position())));
}
