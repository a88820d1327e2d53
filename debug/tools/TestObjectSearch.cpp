/*
 * Start finds the enemy once; each frame its position becomes a vertical and a horizontal angle,
 * and the pair becomes a direction word. The angle helpers build on those of TestAngleOfTarget.
 */
#include "debug/tools/TestObjectSearch.h"

#include "debug/tools/TestAngleOfTarget.h"
#include "debug/tools/TestSceneObjects.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(TestObjectSearch)

using engine::Vector3;

float TestObjectSearch::VerticalAngle(const engine::Transform& self, Vector3 enemy) {
  // The pitch this object would have looking at the enemy (read without turning it).
  const float pitch = TestAngleOfTarget::VerticalAngleToTargetPositionSeenFromMyPosition2(self, enemy);
  // An enemy 30 degrees above reads back as 330 and becomes -30.
  return pitch > 90.0f ? pitch - 360.0f : pitch;
}

float TestObjectSearch::HorizontalAngle(const engine::Transform& self, Vector3 enemy) {
  // Flattened to this object's height; otherwise, for a level object, an enemy straight ahead but
  // 45 degrees up would read 45 instead of 0.
  return TestAngleOfTarget::HorizontalAngleOfTargetObject(self, {enemy.x, self.position().y, enemy.z});
}

std::string TestObjectSearch::DirectionWord(float v, float h) {
  // The ranges share their bounds, so the order of tests decides: (45, 0) is front, and (45, 90)
  // is down, not right. Beyond 45 degrees up or down, h no longer matters. An h outside -180 to
  // 180 can reach the empty string.
  const bool level = v >= -45.0f && v <= 45.0f;
  if (level && h >= -45.0f && h <= 45.0f) return "方向：前";
  if (level && ((h >= 135.0f && h <= 180.0f) || (h >= -180.0f && h <= -135.0f))) return "方向：後";
  if (v <= -45.0f) return "方向：上";
  if (v >= 45.0f) return "方向：下";
  if (h >= 45.0f && h <= 135.0f) return "方向：右";
  if (h >= -135.0f && h <= -45.0f) return "方向：左";
  return "";
}

void TestObjectSearch::Start() {
  const auto found = testscene::FindPartners("TestObjectSearch", {"Player", "Enemy"});
  if (found.empty()) return;
  player = found[0]->transform();
  enemy = found[1]->transform();
}

void TestObjectSearch::Update() {
  // Covers both a failed search in Start and an enemy destroyed later.
  if (!enemy) return;
  const Vector3 at = enemy->position();
  const float v = VerticalAngle(*transform(), at);
  const float h = HorizontalAngle(*transform(), at);
  engine::Debug::Log("verticalAngle：" + engine::ToText(v));
  engine::Debug::Log("horizontalAngle：" + engine::ToText(h));
  if (std::string word = DirectionWord(v, h); !word.empty()) engine::Debug::Log(word);
}
