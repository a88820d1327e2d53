#pragma once
// The save record's owner. (Thin for now: the scene change's calls only.)
#include "engine/Component.h"

class SaveDataManager : public engine::Component {
 public:
  virtual void Init() {}
  virtual void Save() {}
  bool AddOmbrahavenPoint(int amount) { return true; }
  bool AddMagicStone(int amount) { return true; }
  int MaxClearStageNumber() const { return 0; }
  bool GetPriorityTipsAppearFlag(int index) const { return false; }
  void SetPriorityTipsAppearFlag(int index, bool value) {}
};
