#pragma once
// The title scene's manager. For now it carries what the scene change relies on: it clears
// the return-to-title flag when the title sets up.
#include "core/sceneflow/BaseTitleScreenManager.h"

class TitleScreenManager : public BaseTitleScreenManager {
 public:
  engine::Task<> SceneInit() override;
  void SceneStart() override {}
  void Dispose() override {}
};
