/*
 * Combines the detectors' inside and outside reports into CourseOutManager's isCourseOut. Init
 * numbers the children and gives their detectors an id and this manager; reports then arrive
 * through SetDitecterReaction, and Update draws the verdict from the array.
 */
#include "race/courseout/UnitColliderManager.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "race/courseout/CourseOutColliderDitecter.h"
#include "race/courseout/CourseOutManager.h"

ENGINE_REGISTER_COMPONENT(UnitColliderManager)

using namespace engine;

void UnitColliderManager::Init() {
  if (GameObject* go = GameObject::Find(CourseOutManager::kObjectName)) courseOutManager = go->GetComponent<CourseOutManager>();
  ditecterCount = transform()->childCount();
  // Everything starts as outside, and a child without a detector stays so.
  ditecterReactionArray.assign(static_cast<size_t>(ditecterCount), true);
  for (int i = 0; i < ditecterCount; ++i) {
    GameObject* child = transform()->GetChild(i)->gameObject();
    CourseOutColliderDitecter* ditecter = child->GetComponent<CourseOutColliderDitecter>();
    if (!ditecter) {
      Debug::LogWarning("UnitColliderManager: " + child->name() + " has no CourseOutColliderDitecter; it counts as outside");
      continue;
    }
    ditecter->ditecterID = i;
    ditecter->unitColliderManager = this;
    ditecter->isReadyDitection = true;
  }
}

void UnitColliderManager::SetDitecterReaction(int ditecterID, bool isOutside) {
  if (ditecterID < 0 || ditecterID >= static_cast<int>(ditecterReactionArray.size())) return;
  ditecterReactionArray[static_cast<size_t>(ditecterID)] = isOutside;
  if (Transform* child = ditecterID < transform()->childCount() ? transform()->GetChild(ditecterID) : nullptr)
    co_Ditecter = child->gameObject()->GetComponent<CourseOutColliderDitecter>();
}

void UnitColliderManager::Update() {
  if (ditecterReactionArray.empty() || !courseOutManager) return;
  const size_t last = ditecterReactionArray.size() - 1;
  // With three detectors, {true, false, true} gives on course at the second entry. {true, true,
  // true} gives off course, and {true, true, false} changes nothing: inside the last volume alone,
  // the earlier verdict stands.
  for (size_t i = 0; i < ditecterReactionArray.size(); ++i) {
    if (i != last && !ditecterReactionArray[i]) {
      courseOutManager->isCourseOut = false;
      return;
    }
    if (i == last && ditecterReactionArray[i]) courseOutManager->isCourseOut = true;
  }
}
