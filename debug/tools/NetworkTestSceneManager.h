#pragma once
// The master scene of the network test: each client creates one networked test player at a
// random place, lists the room's players in the developer log, keeps the name list up to date
// as players come and go, and goes back to the title when the connection drops. F12 (debug
// builds) drops the connection.
#include <vector>

#include "core/sceneflow/BaseMasterSceneManager.h"
#include "engine/Object.h"
#include "engine/input/Keyboard.h"
#include "engine/net/NetworkService.h"

namespace engine {
class GameObject;
class TextMesh;
}  // namespace engine
class TestMultiPlayerNameList;

class NetworkTestSceneManager : public BaseMasterSceneManager {
 public:
  static constexpr const char* kTestPlayerResource = "PF_TestMultiPlayer";

  engine::Ref<engine::TextMesh> playerCountText;
  std::vector<engine::Ref<engine::TextMesh>> playerNameTexts;
  engine::Ref<TestMultiPlayerNameList> mMultiPlayerNameList;
  std::vector<engine::NetworkPlayer> listPlayer;

  void Fields(engine::Archive& ar) override;
  void Awake() override;
  engine::Task<> SceneInit() override;
  void SceneStart() override;
  void Dispose() override {}
  void Update() override;
  void UpdatePlayerName();

 private:
  void ShowCount(int count);
  bool started_ = false;
  engine::KeyClaim f12_;
};
