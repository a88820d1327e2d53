#pragma once
// The shipped private room entered on a prepared save, with the player's hand: the mascot,
// the stage map and the cup panel are used only by pointing the wand and pulling the trigger.
#include <functional>
#include <string>

#include "core/save/SaveDataManager.h"
#include "engine/Find.h"
#include "engine/LocalTime.h"
#include "tests/debug/room/RoomPlay.h"
#include "room/map/LumethCupManager.h"
#include "room/map/SelectMapSceneManager.h"
#include "room/myroom/MyRoomSceneManager.h"
#include "room/quib/QuibController.h"

namespace map_testing {

using Tutorial = SaveDataManager::MyRoomTutorial;

class MapFixture : public room_test::RoomPlay {
 protected:
  void SetUp() override {
    RoomPlay::SetUp();
    engine::LocalTime::SetProvider([] { return engine::LocalClock{12, 0, 0}; });
  }
  // Enters the room in English after `prepare` has changed the save; the first visit and the
  // map's first-time dialog are already behind the player unless `prepare` resets them.
  void EnterRoom(const std::function<void(SaveDataManager&)>& prepare = {}) {
    StartAtTitle();
    save()->ClearMyRoomTutorial(Tutorial::MyRoom);
    save()->ClearMyRoomTutorial(Tutorial::VideoSinglePlay);
    if (prepare) prepare(*save());
    gm()->MasterSceneLoad(ISMS_SceneType::MS_MyRoom_ja_JP, SC_SceneType::SC_MyRoom_LIGHTING_02_Noon, true);
    ASSERT_TRUE(RunUntilLoaded());
    // The bracelet's mascot wakes at the start; the trigger waits for it.
    RunSeconds(1);
  }
  static void ClearStages(SaveDataManager& s, int last) {
    for (int stage = 1; stage <= last; ++stage) s.SetStageClearCount(stage, 1);
  }
  MyRoomSceneManager* room() const { return engine::FindObjectOfType<MyRoomSceneManager>(); }
  QuibController* quib() const { return engine::FindObjectOfType<QuibController>(); }
  SelectMapSceneManager* map() const { return engine::FindObjectOfType<SelectMapSceneManager>(true); }
  LumethCupManager* cup() const { return engine::FindObjectOfType<LumethCupManager>(true); }
  StagePin* pin(int n) const { return map()->Pin(n); }

  // Opens the stage map with the wand and waits for its opening animation.
  void OpenMap() {
    ASSERT_TRUE(Press("SinglePlayObject"));
    RunSeconds(1);
    ASSERT_TRUE(pin(1)->PinCollider()->enabled()) << "the pins wait for the opening to end";
  }
  // Points the wand at nothing (up into the room's open space) and pulls the trigger.
  void PressNothing() {
    PointAway();
    PullTrigger();
  }
  void PointAway() {
    engine::VRRuntime::SetControllerPose(dominant(), engine::VRRuntime::GetLocalControllerPosition(dominant()),
                                         engine::Quaternion::Euler(-89, 0, 0));
    RunFrames(2);
  }
  // Holds the dominant stick to one side for `seconds`.
  void HoldStick(engine::VRButton side, float seconds) {
    engine::VRRuntime::SetButton(side, dominant(), true);
    RunSeconds(seconds);
    engine::VRRuntime::SetButton(side, dominant(), false);
    RunFrames(1);
  }
};

}  // namespace map_testing
