#pragma once
// The manager of each of the room's lighting scenes; it only reports its set-up.
#include "core/sceneflow/BaseSCSceneManager.h"
#include "room/myroom/MyRoomLightingManager.h"

class MyRoomChildSceneManager : public BaseSCSceneManager {
 public:
  MyRoomLightingManager::LightingType lightingType = MyRoomLightingManager::LightingType::Morning;  // not read

  engine::Task<> SceneInit() override;
  void SceneStart() override {}
  void Dispose() override {}

  void Fields(engine::Archive& ar) override {
    BaseSCSceneManager::Fields(ar);
    ar("lightingType", lightingType);
  }
};
