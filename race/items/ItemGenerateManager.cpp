/*
 * Gathers a course's item points and ties them to the pass points. Init collects and readies the
 * item points before linking, because the linking walks both lists; DeployItem works on the same
 * list, so it has to come after Init.
 */
#include "race/items/ItemGenerateManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "race/course/PassPoint.h"
#include "race/items/ItemGeneratePoint.h"

ENGINE_REGISTER_COMPONENT(ItemGenerateManager)

using namespace engine;

void ItemGenerateManager::Init(const std::vector<Ref<PassPoint>>& passPoints) {
  allPassPointList = passPoints;
  InitItemGeneratePoint();
  LinkingPassPointWithItemGeneratePoint();
}

void ItemGenerateManager::InitItemGeneratePoint() {
  GetAllItemGeneratePoint();
  for (const Ref<ItemGeneratePoint>& point : allItemGeneratePointList)
    if (point) point->Init();
}

void ItemGenerateManager::GetAllItemGeneratePoint() {
  allItemGeneratePointList.clear();
  // Only direct children of this object are looked at. Without it the list stays empty, and the
  // later loops do nothing.
  GameObject* parent = GameObject::Find(kPointParentName);
  if (!parent) {
    Debug::LogWarning(std::string("ItemGenerateManager: no \"") + kPointParentName + "\"; this course has no item boxes");
    return;
  }
  for (Transform* child : parent->transform()->children())
    if (auto* point = child->gameObject()->GetComponent<ItemGeneratePoint>()) allItemGeneratePointList.emplace_back(point);
}

void ItemGenerateManager::LinkingPassPointWithItemGeneratePoint() {
  for (const Ref<ItemGeneratePoint>& point : allItemGeneratePointList) {
    if (!point) continue;
    const Vector3 at = point->transform()->position();
    PassPoint* closest = nullptr;
    float best = 0.0f;
    for (const Ref<PassPoint>& pass : allPassPointList) {
      if (!pass) continue;
      const float d = Vector3::Distance(at, pass->transform()->position());
      // A null closest means none seen yet, so the first pass point is taken at whatever distance;
      // on a tie the earlier one stays.
      if (!closest || d < best) {
        closest = pass.get();
        best = d;
      }
    }
    if (!closest) continue;
    point->closestPassPoint = closest;
    // The link runs both ways. If two item points share a nearest pass point, both refer to it
    // while it keeps the later one.
    closest->itemGeneratePoint = point;
  }
}

void ItemGenerateManager::DeployItem() {
  for (const Ref<ItemGeneratePoint>& point : allItemGeneratePointList)
    if (point) point->FirstDeployItem();
}
