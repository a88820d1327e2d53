#pragma once
// The development way into the network test: connects to the room server, joins a test-mode
// room (map 99) or creates one when none is open, pauses incoming messages once it is in the
// room and loads the network test scene, whose start resumes them. A lost connection on the
// way goes back to the title.
#include <string>

#include "core/sceneflow/BaseMasterSceneManager.h"

class NetworkTestEntrySceneManager : public BaseMasterSceneManager {
 public:
  static constexpr const char* kTestSceneName = "NetworkTest";

  // The nickname this client goes online with.
  std::string nickname = "NetTester";

  void Fields(engine::Archive& ar) override;
  engine::Task<> SceneInit() override;
  void SceneStart() override;
  void Dispose() override {}
};
