#pragma once
// One item point: a ring of item boxes around its centre in its own x-y plane. Every item
// point is a direct child of the stage's object "ItemGeneratePoint"; the boxes live under
// "**** ITEMS ****". A taken box is made again in its slot after 5 s of game time, from the
// point's pool of boxes (a taken box waits there under a new identity, so that whatever held
// it, a racer's claim or the slot, reads it as gone). Computer
// racers ask the point for a box to aim for; a box handed to one racer is not handed to
// another.
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ObjectPool.h"

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine

class ItemLotService;
class PassPoint;

class ItemGeneratePoint : public engine::Component {
 public:
  static constexpr float TIME_TO_REGENERATE = 5.0f;
  static constexpr const char* kItemTemplatePath = "templates/race/PF_SingleRaceItemCube";
  static constexpr const char* kItemParentName = "**** ITEMS ****";
  static constexpr const char* kRendererObjectName = "RendererObject";

  // One box slot.
  class ItemClass {
   public:
    int id = 0;
    // The slot's current box; reads as empty once the box has been taken.
    engine::Ref<ItemLotService> item;
    engine::Vector3 localPosition{};
    float elapsedTimeToItemRegenerate = 0.0f;
    // The claim mark of the box this slot last held: it survives the box's removal so that
    // a taken box still counts as claimed until its slot is refilled.
    bool isTargetedByCPU = false;
  };

  const engine::Prefab* itemTemplate = nullptr;
  engine::Ref<engine::GameObject> itemParent;
  std::vector<ItemClass> itemList;
  int itemDeployNum = 5;
  float itemDeployRadiusNum = 4.0f;
  float itemDeployAngleNum = 20.0f;
  engine::Ref<PassPoint> closestPassPoint;
  engine::Ref<engine::GameObject> rendererObject;
  bool isInit = false;

  void Fields(engine::Archive& ar) override;
  void Update() override;

  void Init();
  void FirstDeployItem();
  void CheckRemainingItems();
  void RegenerateItem(ItemClass& slot);
  // A box for a computer-controlled racer (marked as claimed), or nullptr when all are claimed.
  ItemLotService* GetItem();
  static void ListShuffle(std::vector<ItemClass>& list);

 private:
  ItemLotService* MakeBox(engine::Vector3 localPosition);
  engine::ObjectPool boxes_;
};
