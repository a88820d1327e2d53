#pragma once
// The head and dominant-hand pointers. (Thin for now: the scene change's calls only.)
class UIRaycastManager {
 public:
  void Init() {}
  void MasterSceneInit() {}
  void ResetRaycastEvent() {}
};
