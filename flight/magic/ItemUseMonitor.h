#pragma once
// The tutorial's player monitor (on "TutorialPlayerMonitoringManager", built by the tutorial)
// as the casting tells it that an item was used (its isUseItem flag).
class ItemUseMonitor {
 public:
  virtual ~ItemUseMonitor() = default;
  virtual void SetUseItem() = 0;
};
