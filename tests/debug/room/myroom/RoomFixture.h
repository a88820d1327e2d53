#pragma once
// The shipped private room, loaded through the game's own start-up and scene change.
#include <string>

#include "core/save/SaveDataManager.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/LocalTime.h"
#include "engine/Reachability.h"
#include "room/myroom/MyRoomSceneManager.h"
#include "support/debug/GameFixture.h"

namespace room_testing {

class RoomFixture : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine::LocalTime::SetProvider([] { return engine::LocalClock{12, 0, 0}; });
  }
  // Starts the game at the title, lets `prepare` change the save, then enters the room.
  template <class F>
  void EnterRoom(F prepare, SC_SceneType lighting = SC_SceneType::SC_MyRoom_LIGHTING_02_Noon) {
    StartGame();
    ASSERT_TRUE(RunUntilLoaded());
    prepare(*save());
    gm()->MasterSceneLoad(ISMS_SceneType::MS_MyRoom_ja_JP, lighting, true);
    ASSERT_TRUE(RunUntilLoaded());
  }
  void EnterRoom() {
    EnterRoom([](SaveDataManager&) {});
  }
  // A visit after the first one: no first-visit dialog.
  void EnterRoomAgain() {
    EnterRoom([](SaveDataManager& s) { s.ClearMyRoomTutorial(SaveDataManager::MyRoomTutorial::MyRoom); });
  }
  SaveDataManager* save() const { return GameInstance::SaveDataManager(); }
  MyRoomSceneManager* room() const { return engine::FindObjectOfType<MyRoomSceneManager>(); }
  template <class T>
  T* Find(const std::string& path) const {
    engine::GameObject* go = FindPath(path);
    return go ? go->GetComponent<T>() : nullptr;
  }
  static engine::GameObject* FindPath(const std::string& path) {
    const size_t slash = path.find('/');
    engine::GameObject* root = engine::GameObject::Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    engine::Transform* t = root->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
  }
};

}  // namespace room_testing
