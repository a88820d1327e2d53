/*
 * Finds both pointers by object name and passes scene-change steps on to them; a pointer that was
 * not found is skipped throughout.
 */
#include "core/ui/UIRaycastManager.h"

#include "engine/GameObject.h"

namespace {
engine::Ref<UIRaycaster> FindPointer(const char* name) {
  engine::GameObject* go = engine::GameObject::Find(name);
  // Empty both when the object is missing and when it has no UIRaycaster.
  return engine::Ref<UIRaycaster>(go ? go->GetComponent<UIRaycaster>() : nullptr);
}
}  // namespace

void UIRaycastManager::Init() {
  HeadRaycaster = FindPointer(headRaycasterObjectName);
  DominantHandRaycaster = FindPointer(dominantHandObjectName);
  // UIRaycaster::Init fetches the input manager from GameInstance, so that must exist by now.
  if (UIRaycaster* head = HeadRaycaster.get()) head->Init();
  if (UIRaycaster* hand = DominantHandRaycaster.get()) hand->Init();
}

void UIRaycastManager::MasterSceneInit() {
  if (UIRaycaster* head = HeadRaycaster.get()) head->MasterSceneInit();
  if (UIRaycaster* hand = DominantHandRaycaster.get()) hand->MasterSceneInit();
}

void UIRaycastManager::ResetRaycastEvent() {
  for (UIRaycaster* pointer : {HeadRaycaster.get(), DominantHandRaycaster.get()}) {
    if (!pointer) continue;
    pointer->EnableUpdateRaycasting(false);
    // Forgets the last hit without raising an exit event.
    pointer->ClearEvents();
    pointer->TransformParentInit();
  }
}
