/*
 * Keeps a ring of item boxes stocked. Init loads the template and hides the marker object,
 * FirstDeployItem creates the slots with their boxes, and Update then times the empty slots and
 * refills them from the pool. GetItem marks a claim on both the slot and its box, and a refill
 * clears both marks.
 */
#include "race/items/ItemGeneratePoint.h"

#include <cmath>
#include <utility>

#include "core/util/Util.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectPool.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "race/course/PassPoint.h"
#include "race/items/ItemLotService.h"

ENGINE_REGISTER_COMPONENT(ItemGeneratePoint)

using namespace engine;

void ItemGeneratePoint::Fields(Archive& ar) {
  ar("itemDeployNum", itemDeployNum);
  ar("itemDeployRadiusNum", itemDeployRadiusNum);
  ar("itemDeployAngleNum", itemDeployAngleNum);
}

void ItemGeneratePoint::Init() {
  isInit = true;
  itemTemplate = Prefab::Load(kItemTemplatePath);
  if (!itemTemplate) Debug::LogError(std::string("ItemGeneratePoint: no box template ") + kItemTemplatePath);
  boxes_.SetPrefab(itemTemplate);
  itemParent = GameObject::Find(kItemParentName);
  if (!itemParent) Debug::LogWarning(std::string("ItemGeneratePoint: no \"") + kItemParentName + "\"; boxes stay under " + name());
  rendererObject = Util::GetObjectInAllChildren(gameObject(), kRendererObjectName);
  if (rendererObject) rendererObject->SetActive(false);
  else Debug::LogError("ItemGeneratePoint: " + name() + " has no \"" + kRendererObjectName + "\" to hide");
}

ItemLotService* ItemGeneratePoint::MakeBox(Vector3 localPosition) {
  if (!itemTemplate) return nullptr;
  Transform* point = transform();
  GameObject* box = boxes_.Take(point->position(), point->rotation(), point);
  if (!box) return nullptr;
  // The offset is measured in the point's frame, so it is set while the box is still the point's
  // child; the move under the common parent comes afterwards.
  box->transform()->SetLocalPosition(localPosition);
  box->transform()->SetRotation(Quaternion::Euler(point->eulerAngles()));
  if (itemParent) box->transform()->SetParent(itemParent->transform(), true);
  ItemLotService* service = box->GetComponent<ItemLotService>();
  if (!service) Debug::LogError(std::string("ItemGeneratePoint: the box template has no ItemLotService"));
  return service;
}

void ItemGeneratePoint::FirstDeployItem() {
  for (int i = 0; i < itemDeployNum; ++i) {
    // With the defaults of 5 boxes and a start of 20 degrees, the boxes sit at 20, 92, 164, 236
    // and 308 degrees; at radius 4 the first is at about (3.76, 1.37).
    const float degrees = 360.0f / static_cast<float>(itemDeployNum) * static_cast<float>(i) + itemDeployAngleNum;
    const float a = degrees * Mathf::Deg2Rad;
    const Vector3 local{std::cos(a) * itemDeployRadiusNum, std::sin(a) * itemDeployRadiusNum, 0.0f};
    ItemClass slot;
    slot.id = i;
    slot.item = MakeBox(local);
    slot.localPosition = local;
    // A slot is stored even if no box could be made, and then counts as empty and due for a
    // refill. Slots are appended, so a second call would add a second ring.
    itemList.push_back(std::move(slot));
  }
}

void ItemGeneratePoint::Update() {
  if (isInit) CheckRemainingItems();
}

void ItemGeneratePoint::CheckRemainingItems() {
  for (ItemClass& slot : itemList) {
    if (slot.item) continue;
    // Time runs only while the slot is empty.
    slot.elapsedTimeToItemRegenerate += Time::deltaTime();
    if (slot.elapsedTimeToItemRegenerate >= TIME_TO_REGENERATE) RegenerateItem(slot);
  }
}

void ItemGeneratePoint::RegenerateItem(ItemClass& slot) {
  Transform* point = transform();
  if (GameObject* box = itemTemplate ? boxes_.Take(point->position(), point->rotation(), point) : nullptr) {
    box->transform()->SetLocalPosition(slot.localPosition);
    if (itemParent) box->transform()->SetParent(itemParent->transform(), true);
    box->transform()->SetRotation(Quaternion::Euler(point->eulerAngles()));
    slot.item = box->GetComponent<ItemLotService>();
    // A box back from the pool still carries the last racer's claim.
    if (slot.item) slot.item->isTargetedByCPU = false;
  }
  slot.isTargetedByCPU = false;
  // The timer restarts even when no box came, so a failed refill is tried again after another full
  // wait and not on the next frame.
  slot.elapsedTimeToItemRegenerate = 0.0f;
}

void ItemGeneratePoint::ListShuffle(std::vector<ItemClass>& list) {
  const int n = static_cast<int>(list.size());
  for (int k = 0; k < n; ++k) {
    // The upper bound is exclusive, so r runs from k to n - 1 and may equal k, which leaves the
    // element in place.
    const int r = Random::Range(k, n);
    std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(r)]);
  }
}

ItemLotService* ItemGeneratePoint::GetItem() {
  // This reorders itemList itself, so an index does not identify a slot; its id and localPosition
  // move with it.
  ListShuffle(itemList);
  for (ItemClass& slot : itemList) {
    if (slot.isTargetedByCPU) continue;
    slot.isTargetedByCPU = true;
    ItemLotService* box = slot.item.get();
    if (box) box->isTargetedByCPU = true;
    // A taken box not yet refilled is claimed all the same and reads as gone.
    return box;
  }
  // The caller sees nullptr in two cases: every slot is claimed, or the slot just claimed above
  // had no box.
  return nullptr;
}
