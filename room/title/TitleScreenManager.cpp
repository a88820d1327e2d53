#include "room/title/TitleScreenManager.h"

#include "engine/Registry.h"

engine::Task<> TitleScreenManager::SceneInit() {
  ReturnTitle = false;
  co_return;
}

ENGINE_REGISTER_COMPONENT(TitleScreenManager)
