#pragma once
// Owns the two pointers of the player rig, found by name at start-up: the head pointer and
// the dominant-hand pointer. Every scene change clears their handlers before the old scenes
// go and re-parents them once the new ones are loaded, so each scene registers its own.
#include "core/ui/UIRaycaster.h"
#include "engine/Object.h"

class UIRaycastManager {
 public:
  static constexpr const char* headRaycasterObjectName = "HeadRaycaster";
  static constexpr const char* dominantHandObjectName = "DominantHandRaycaster";

  engine::Ref<UIRaycaster> HeadRaycaster;
  engine::Ref<UIRaycaster> DominantHandRaycaster;

  // Called by GameInstance::Init.
  void Init();
  // After the new master scene's texts are set up: re-parent both pointers.
  void MasterSceneInit();
  // Before the old scenes are disposed: ray off, last hit forgotten, every handler cleared,
  // pointers re-parented.
  void ResetRaycastEvent();
};
