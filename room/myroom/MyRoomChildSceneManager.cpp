/*
 * Logs when a lighting scene is set up and completes at once, without waiting for anything.
 */
#include "room/myroom/MyRoomChildSceneManager.h"

#include "engine/Log.h"
#include "engine/Registry.h"

engine::Task<> MyRoomChildSceneManager::SceneInit() {
  engine::Debug::Log("MyRoomChildSceneManager.SceneInit()");
  co_return;
}

ENGINE_REGISTER_COMPONENT(MyRoomChildSceneManager)
