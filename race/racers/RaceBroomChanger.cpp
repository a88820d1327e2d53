/*
 * Creates broom models from a template list and attaches them to the player. Init picks the index
 * from the equipped broom, has InstantiateBroom build the visible model and its translucent copy,
 * then moves the visible one and hangs the mascot's seat on it. MultiInit takes the id from its
 * caller and builds the visible model alone. Both go through TemplateIndexOf, whose fallback is
 * index 0 even for an empty list, so the callers check the range or emptiness themselves.
 */
#include "race/racers/RaceBroomChanger.h"

#include <string>

#include "core/sceneflow/GameInstance.h"
#include "core/state/BroomSettingStatusManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "race/items/IngameBroomObject.h"

ENGINE_REGISTER_COMPONENT(RaceBroomChanger)

namespace {

engine::GameObject* InstantiateAt(const engine::PrefabRef& ref, engine::Transform* parent, engine::Vector3 local) {
  const engine::Prefab* prefab = ref.get();
  if (!prefab) {
    engine::Debug::LogError("RaceBroomChanger: broom template \"" + ref.path + "\" is missing");
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(*prefab, parent);
  // Position and rotation are set after creation, so whatever the template itself holds for them
  // does not count.
  go->transform()->SetLocalPosition(local);
  go->transform()->SetLocalRotation(engine::Quaternion::identity());
  return go;
}

}  // namespace

int RaceBroomChanger::TemplateIndexOf(int broomID) const {
  // Ids count from 1. With four templates, id 4 gives index 3, while ids 0 and 5 log the error and
  // give 0.
  if (broomID >= 1 && broomID <= static_cast<int>(broomArray.size())) return broomID - 1;
  engine::Debug::LogError("装備中のほうきIDのモデルが配列内にありません \n初期ほうきをインスタンスします");
  return 0;
}

void RaceBroomChanger::Init(bool isTutorial, float x, float y, float z) {
  broomSSM = GameInstance::BroomSettingStatusManager();
  // The tutorial keeps index 0, whatever broom is equipped.
  int index = 0;
  if (!isTutorial) {
    if (broomSSM) {
      index = TemplateIndexOf(broomSSM->equipedBroomID);
    } else {
      engine::Debug::LogWarning("RaceBroomChanger: no equipped broom set; the initial broom is shown");
    }
  }
  engine::GameObject* instance = InstantiateBroom(index, broomInstanceTr.get());
  if (!instance) return;
  playerInstanceBroom = instance;
  // InstantiateBroom puts the model at the parent's origin, so the offset is applied here. It
  // moves the visible model only; the translucent copy keeps its fixed offset.
  instance->transform()->SetLocalPosition({x, y, z});
  if (!quibOnBroomTr) return;
  engine::Transform* seat = instance->transform()->Find(kQuibPositionName);
  if (!seat) {
    engine::Debug::LogWarning("RaceBroomChanger: the broom \"" + instance->name() + "\" has no \"" +
                              kQuibPositionName + "\"; the mascot's seat stays where it is");
    return;
  }
  // The seat is re-parented without keeping its world position, then zeroed, so the mascot lands
  // exactly on the broom's marker.
  quibOnBroomTr->SetParent(seat, false);
  quibOnBroomTr->SetLocalPosition({});
  quibOnBroomTr->SetLocalRotation(engine::Quaternion::identity());
}

void RaceBroomChanger::MultiInit(int broomID, float x, float y, float z) {
  // An id from another player is outside data: one without a model shows the initial broom.
  const int index = TemplateIndexOf(broomID);
  // Since the fallback is 0, this can be true only when the list is empty.
  if (index >= static_cast<int>(broomArray.size())) return;
  // Bypasses InstantiateBroom, so this broom gets no translucent copy and neither the player mode
  // nor the near layer.
  engine::GameObject* instance = InstantiateAt(broomArray[static_cast<size_t>(index)], broomInstanceTr.get(), {x, y, z});
  if (instance) playerInstanceBroom = instance;
  if (quibOnBroomTr) quibOnBroomTr->gameObject()->SetActive(false);
}

engine::GameObject* RaceBroomChanger::InstantiateBroom(int templateIndex, engine::Transform* parent) {
  if (templateIndex < 0 || templateIndex >= static_cast<int>(broomArray.size())) {
    engine::Debug::LogError("RaceBroomChanger: no broom template at index " + std::to_string(templateIndex));
    return nullptr;
  }
  const engine::PrefabRef& ref = broomArray[static_cast<size_t>(templateIndex)];
  engine::GameObject* visible = InstantiateAt(ref, parent, {});
  if (!visible) return nullptr;
  if (auto* b = visible->GetComponent<IngameBroomObject>()) {
    b->PlayerBroomMode();
    b->SetLayer(kNearLayer);
  }
  // The copy is optional: without its parent, or if it cannot be made, the visible broom is still
  // returned.
  if (translucentBroomTr) {
    if (engine::GameObject* copy = InstantiateAt(ref, translucentBroomTr.get(), kTranslucentOffset)) {
      translucentInstanceBroom = copy;
      if (auto* b = copy->GetComponent<IngameBroomObject>()) {
        b->SetMaterial(translucentMaterial);
        b->SetLayer(kNearLayer);
      }
    }
  }
  return visible;
}

engine::GameObject* RaceBroomChanger::GetRaceBroomTemplate() {
  if (broomArray.empty()) {
    engine::Debug::LogError("RaceBroomChanger: no broom templates");
    return nullptr;
  }
  // Looked up here as well, because this can be called before Init has set it.
  if (!broomSSM) broomSSM = GameInstance::BroomSettingStatusManager();
  const int index = broomSSM ? TemplateIndexOf(broomSSM->equipedBroomID) : 0;
  // Created without a parent, so placing it is up to the caller.
  return InstantiateAt(broomArray[static_cast<size_t>(index)], nullptr, {});
}

void RaceBroomChanger::Fields(engine::Archive& ar) {
  ar("broomArray", broomArray);
  ar("broomInstanceTr", broomInstanceTr);
  ar("quibOnBroomTr", quibOnBroomTr);
  ar("translucentBroomTr", translucentBroomTr);
  ar("translucentMaterial", translucentMaterial);
}
