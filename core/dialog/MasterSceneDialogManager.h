#pragma once
// A master scene's own dialog: created under the scene's object tagged "Player" and ended
// with its scene. The scene's manager initialises it.
#include "core/dialog/SystemDialogManager.h"

class MasterSceneDialogManager : public SystemDialogManager {
 public:
  void Init() override;
};
