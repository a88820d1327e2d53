// Online play driven through the simulated controllers against a room server on 127.0.0.1
// (ENet, port 0, polled on a thread of its own): the private room's nickname picker, the
// free-flight room's intro dialog, wand and hand menu, and the way back, with the failures the
// player is shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "core/save/SaveDataManager.h"
#include "core/types/EnumExtensions.h"
#include "core/sceneflow/GameInstance.h"
#include "debug/CampaignRun.h"
#include "debug/harness/PlanHarness.h"
#include "engine/Find.h"
#include "engine/net/NetworkService.h"
#include "net/EnetTransport.h"
#include "net/RoomServer.h"
#include "online/NetworkRoomManager.h"
#include "online/entry/MultiPlaySystem.h"
#include "online/freeflight/FreeFlightSceneManager.h"
#include "support/online/ServerThread.h"

namespace {

using Tutorial = SaveDataManager::MyRoomTutorial;

using onlinetest::ServerThread;

class FreeFlightPlayTest : public testing_support::PlanFixture {
 protected:
  void TearDown() override {
    engine::NetworkService::SetServerAddress("");
    PlanFixture::TearDown();
  }
  // The private room of a player who may go online: four stages cleared, an avatar made, the
  // room's first-visit dialog seen; `comet` equips the comet accessory.
  static testing_support::PlanStart Room(bool comet = false, bool tutorialSeen = false) {
    testing_support::PlanStart start{"MS_MyRoom_ja_JP", "SC_MyRoom_LIGHTING_02_Noon"};
    start.prepare = [comet, tutorialSeen] {
      SaveDataManager* save = GameInstance::SaveDataManager();
      for (int stage = 1; stage <= 4; ++stage) save->SetStageClearCount(stage, 1);
      save->SetAvatarSelectData(std::vector<uint8_t>{1, 2, 1, 10, 20, 30});
      for (const auto& step : engine::EnumMembers<Tutorial>()) save->ClearMyRoomTutorial(step.value);
      if (comet) {
        const uint8_t set[6] = {1, 15, 0, 0, 0, 0};
        save->SetBroomAndAccessorySet__DEBUGMODE(set);
      }
      if (tutorialSeen) save->ClearMultiPlayTutorial();
    };
    return start;
  }
  bool InPrivateRoom() {
    return gm() && !gm()->IsLoading &&
           EnumExtensions::Equals(gm()->currentMasterSceneType, ISMS_SceneType::MS_MyRoom_ja_JP, true);
  }
};

TEST_F(FreeFlightPlayTest, ANicknameTakesThePlayerIntoANewRoomAndTheHandMenuBringsItHome) {
  ServerThread server;
  engine::NetworkService::SetServerAddress(server.Address());
  const auto run = RunPlan("room open online\nonline name 2 3\nfreeflight ok\nshoot\nfreeflight leave\n", Room(true));
  ASSERT_TRUE(run.ok()) << run;
  // Disconnected at the confirm: connect, lobby, no room (32760), create, in; the comet makes
  // a backer, logged once.
  testing_support::ExpectInOrder(run, {"driver: room open online", "zqvニックネーム: -1", "isBacker", "未接続", "ConnectedToMaster",
                      "JoinedLobby", "JoinRandomFailed returncode = 32760", "JoinedRoom",
                      "MapNum: 0 Ombrahaven", "=> MS_NetTestInGame_", "=> SC_FreeFlight_01_Ombrahaven",
                      "driver: freeflight intro closed", "target down: ", "driver: shot Target_", "ReturnMyRoom",
                      "LeftRoom", "=> MS_MyRoom_", "driver: freeflight left: back in the private room"});
  EXPECT_EQ(run.CountLogged("isBacker"), 1);
  EXPECT_TRUE(run.Logged("Select: 0"));  // the room's first colour
  EXPECT_TRUE(GameInstance::SaveDataManager()->IsMultiPlayTutorialClear());
  // The room was made with the play matching values (map 100) and has gone with its player.
  EXPECT_TRUE(server.Logged("created \"room-1\""));
  server.Stop();
  EXPECT_TRUE(server.server().RoomNames().empty());
}

TEST_F(FreeFlightPlayTest, AConfirmWhileConnectedJoinsTheLobbyFirstOrTheRoomAtOnce) {
  ServerThread server;
  engine::NetworkService::SetServerAddress(server.Address());
  StartAt(Room());
  // Connected, outside the lobby: the confirm joins the lobby, then a room.
  NetworkRoomManager::ConnectToMasterServer();
  ASSERT_TRUE(RunUntil([] { return NetworkRoomManager::GetConnected(); }, 72 * 10));
  EXPECT_FALSE(NetworkRoomManager::GetInLobby());
  auto run = Play("room open online\nonline name 1 2\nfreeflight ok\n", 120);
  ASSERT_TRUE(run.ok()) << run;
  testing_support::ExpectInOrder(run, {"driver: room open online", "接続済み", "JoinedLobby", "JoinedRoom", "=> MS_NetTestInGame_"});
  EXPECT_FALSE(run.Logged("未接続"));
}

TEST_F(FreeFlightPlayTest, AConfirmInTheLobbyJoinsARoomAtOnce) {
  ServerThread server;
  engine::NetworkService::SetServerAddress(server.Address());
  StartAt(Room());
  NetworkRoomManager::ConnectToMasterServer();
  ASSERT_TRUE(RunUntil([] { return NetworkRoomManager::GetConnected(); }, 72 * 10));
  NetworkRoomManager::JoinLobby();
  ASSERT_TRUE(RunUntil([] { return NetworkRoomManager::GetInLobby(); }, 72 * 10));
  const auto before = log.Texts();
  const int lobbies = static_cast<int>(std::count(before.begin(), before.end(), std::string("JoinedLobby")));
  auto run = Play("room open online\nonline name 3 4\nfreeflight ok\n", 120);
  ASSERT_TRUE(run.ok()) << run;
  testing_support::ExpectInOrder(run, {"接続済み", "JoinRandomFailed returncode = 32760", "JoinedRoom"});
  EXPECT_EQ(run.CountLogged("JoinedLobby"), lobbies);  // no second lobby join
}

TEST_F(FreeFlightPlayTest, TheMenuWaitsForTheIntroAndStayingLetsTheWandShootAtOnce) {
  ServerThread server;
  engine::NetworkService::SetServerAddress(server.Address());
  StartAt(Room(false, true));
  // The menu button during the intro does nothing.
  auto early = Play("room open online\nonline name 1 1\nwait active DialogOKButton\nfreeflight menu\n", 120);
  EXPECT_FALSE(early.ok());
  ASSERT_EQ(early.failures.size(), 1u) << early;
  EXPECT_NE(early.failures[0].find("waited 5 s for the hand menu to open"), std::string::npos) << early;
  // A second visit: the intro without its video offers OK at once; after it the menu opens,
  // "StayFreeFlight" closes it and the trigger shoots with no further press.
  auto run = Play("freeflight ok\nfreeflight menu\npress name StayFreeFlight\nshoot\nfreeflight leave\n", 120);
  ASSERT_TRUE(run.ok()) << run;
  auto* room = engine::FindObjectOfType<FreeFlightSceneManager>();
  EXPECT_EQ(room, nullptr);  // home again
  EXPECT_TRUE(InPrivateRoom());
}

TEST_F(FreeFlightPlayTest, ASecondReturnWhileLeavingIsIgnoredSoTheColourIsGivenBackOnce) {
  ServerThread server;
  engine::NetworkService::SetServerAddress(server.Address());
  auto run = RunPlan(
      "room open online\nonline name 5 6\nfreeflight ok\nfreeflight menu\n"
      "press name ReturnMyRoom\npress name ReturnMyRoom\n",
      Room(false, true));
  ASSERT_TRUE(run.ok()) << run;
  ASSERT_TRUE(RunUntil([this] { return InPrivateRoom(); }, 72 * 30));
  EXPECT_EQ(log.IndexOf("ReturnMyRoom: already leaving") >= 0, true);
  EXPECT_FALSE(log.ContainsSubstring("is not counted in the room"));
  EXPECT_EQ(log.IndexOf("LeftRoom") >= 0, true);
}

TEST_F(FreeFlightPlayTest, ALostConnectionInTheRoomIsShownAndThePlayerGoesHome) {
  ServerThread server;
  engine::NetworkService::SetServerAddress(server.Address());
  auto run = RunPlan("room open online\nonline name 4 5\nfreeflight ok\n", Room(false, true));
  ASSERT_TRUE(run.ok()) << run;
  NetworkRoomManager::DisconnectServer();
  auto after = Play("dialog ok\n", 60);
  ASSERT_TRUE(after.ok()) << after;
  ASSERT_TRUE(RunUntilLoaded(60));
  EXPECT_TRUE(after.Logged("Disconnected"));
  EXPECT_TRUE(after.Logged("Error: "));
  EXPECT_TRUE(InPrivateRoom());
}

TEST_F(FreeFlightPlayTest, ARefusedCreationIsShownAndClosesThePickerAndStrayReportsSendNobodyIn) {
  net::RoomServerConfig config;
  config.maxRooms = 0;  // every creation is refused
  ServerThread server(config);
  engine::NetworkService::SetServerAddress(server.Address());
  auto run = RunPlan("room open online\nonline name 3 3\n", Room());
  ASSERT_TRUE(run.ok()) << run;
  ASSERT_TRUE(RunUntil([this] { return log.Contains("online entry: room creation failed (-2, too many rooms)"); }, 72 * 20));
  auto* picker = engine::FindObjectOfType<MultiPlaySystem>(true);
  ASSERT_NE(picker, nullptr);
  EXPECT_FALSE(picker->joining);
  EXPECT_EQ(picker->nameNum1, MultiPlaySystem::kNone);
  EXPECT_FALSE(picker->nameSelectUI->activeSelf());
  // The player sees the lost-connection text and closes it.
  auto closed = Play("dialog ok\n", 30);
  EXPECT_TRUE(closed.ok()) << closed;
  // With no join under way, the service's reports send nobody into a room.
  NetworkRoomManager::JoinLobby();
  RunFrames(72 * 2);
  EXPECT_TRUE(log.Contains("JoinedLobby"));
  EXPECT_TRUE(InPrivateRoom());
  EXPECT_FALSE(NetworkRoomManager::GetInRoom());
}

TEST_F(FreeFlightPlayTest, ThePickerTakesTheLastSecondWordOnlyOnceAFirstAndASecondAreChosen) {
  StartAt(Room());
  auto* picker = engine::FindObjectOfType<MultiPlaySystem>(true);
  ASSERT_NE(picker, nullptr);
  auto text = [&](int slot) { return picker->nameTexts[slot]->text(); };
  // Before both words, the slot beside the confirm is not taken.
  auto first = Play("room open online\npress name NameSlot_A_02\npress name NameSlot_B_06\n", 60);
  ASSERT_TRUE(first.ok()) << first;
  EXPECT_EQ(picker->nameNum1, 1);
  EXPECT_EQ(picker->nameNum2, MultiPlaySystem::kNone);
  EXPECT_EQ(text(12), text(1));  // the first preview shows the word as its button does
  EXPECT_FALSE(text(1).empty());
  EXPECT_FALSE(picker->nameCandidates[12]->activeSelf());
  // Another first word replaces the former's highlight and preview; with both chosen, the
  // slot beside the confirm is a second word like the others.
  auto second = Play("press name NameSlot_A_04\npress name NameSlot_B_01\npress name NameSlot_B_06\n", 60);
  ASSERT_TRUE(second.ok()) << second;
  EXPECT_EQ(picker->nameNum1, 3);
  EXPECT_EQ(picker->nameNum2, 11);
  EXPECT_FALSE(picker->onImages[1]->activeSelf());
  EXPECT_TRUE(picker->onImages[3]->activeSelf());
  EXPECT_FALSE(picker->onImages[6]->activeSelf());
  EXPECT_TRUE(picker->onImages[11]->activeSelf());
  EXPECT_EQ(text(12), text(3));
  EXPECT_EQ(text(13), text(11));
  EXPECT_TRUE(picker->nameCandidates[12]->activeSelf());  // the confirm slot shows
}

}  // namespace
