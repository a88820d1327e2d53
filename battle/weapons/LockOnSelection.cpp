/*
 * Chooses the ghosts a lock-on weapon may target. Select keeps the visible ones, narrows them by
 * exclusion, angle and range, sorts them by distance from the camera and cuts the list to the
 * limit. Both result lists are rebuilt on each call.
 */
#include "battle/weapons/LockOnSelection.h"

#include <cstdlib>

#include "core/util/Util.h"
#include "engine/render/Renderer.h"

using engine::GameObject;
using engine::Vector3;

// Reads the number after the first underscore: "Ghost_12_3" gives 12, while "Ghost", "Ghost_" and
// "Ghost_x" give -1.
int LockOnSelection::GhostIdOf(const std::string& name) {
  const auto underscore = name.find('_');
  if (underscore == std::string::npos || underscore + 1 >= name.size()) return -1;
  const char* digits = name.c_str() + underscore + 1;
  char* end = nullptr;
  const long id = std::strtol(digits, &end, 10);
  if (end == digits) return -1;
  return static_cast<int>(id);
}

float LockOnSelection::AngleToTargetPositionFromOwnDirection(Vector3 target, const engine::Transform& own) {
  return Vector3::Angle(target - own.position(), own.forward());
}

// Both limits are inclusive. The angle is measured from the view axis, so 20 spans a cone 40 wide.
bool LockOnSelection::IsGhostInLockOnArea(Vector3 ghostPosition, const engine::Transform& camera, float lockOnAngle,
                                          float lockOnRange) {
  return AngleToTargetPositionFromOwnDirection(ghostPosition, camera) <= lockOnAngle &&
         Vector3::Distance(ghostPosition, camera.position()) <= lockOnRange;
}

// A null ghost counts as invisible, which lets Select use the kept handles without further null
// tests.
bool LockOnSelection::IsVisible(GameObject* ghost) {
  GameObject* model = ghost ? Util::GetObjectWithARendererInAllChildrenBy(ghost) : nullptr;
  engine::Renderer* renderer = model ? model->GetComponent<engine::Renderer>() : nullptr;
  return renderer && renderer->isVisible();
}

void LockOnSelection::Select(const std::vector<engine::Ref<GameObject>>& allGhostList, const engine::Transform& camera,
                             const Settings& s, std::vector<engine::Ref<GameObject>>& inCamera,
                             std::vector<engine::Ref<GameObject>>& inArea) {
  inCamera.clear();
  for (const auto& ghost : allGhostList)
    if (IsVisible(ghost.get())) inCamera.push_back(ghost);

  inArea.clear();
  for (const auto& ghost : inCamera) {
    const int id = GhostIdOf(ghost->name());
    if (s.excluded && s.excluded(id)) continue;
    if (IsGhostInLockOnArea(ghost->transform()->position(), camera, s.lockOnAngle, s.lockOnRange)) inArea.push_back(ghost);
  }

  // A stable exchange sort, nearest first.
  const Vector3 eye = camera.position();
  auto distance = [&](const engine::Ref<GameObject>& g) { return Vector3::Distance(g->transform()->position(), eye); };
  // Each pass carries the nearest remaining ghost to place i: 30, 10, 20 becomes 10, 30, 20, then
  // 10, 20, 30. The strict comparison keeps equal distances in list order.
  for (size_t i = 0; i + 1 < inArea.size(); ++i)
    for (size_t a = inArea.size() - 1; a > i; --a)
      if (distance(inArea[a]) < distance(inArea[a - 1])) std::swap(inArea[a], inArea[a - 1]);

  // Cutting after the sort keeps the nearest; a negative limit means no cut.
  if (s.upperLimitForLockOn >= 0 && inArea.size() > static_cast<size_t>(s.upperLimitForLockOn))
    inArea.resize(static_cast<size_t>(s.upperLimitForLockOn));
}
