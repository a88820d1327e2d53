#pragma once
// What the scene change reads of the title screen's manager.
#include "engine/WorldLocal.h"
#include "core/sceneflow/BaseMasterSceneManager.h"

class BaseTitleScreenManager : public BaseMasterSceneManager {
 public:
  // Set while a scene started directly from the title runs; the change after it goes back
  // to the title. The title clears it when it sets up.
  static inline engine::WorldLocal<bool, struct ReturnTitleSlot> ReturnTitle{false};
};
