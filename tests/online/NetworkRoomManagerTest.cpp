/*
 * Runs clients against a test server and checks what NetworkRoomManager's static operations,
 * events and log lines do between connecting and leaving. Code passed to In acts as the given
 * client, and answers from the server arrive as the fixture steps, so a test typically makes a
 * request, steps until the effect shows and then asserts. Actor numbers follow the order of
 * joining, which several expectations rely on. The colour tests share one piece of state, a room
 * property of four counters: a counted allocation raises one and a release lowers it, while the
 * chosen colour itself sits on the player.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "support/online/OnlineFixture.h"

using namespace onlinetest;
using engine::NetworkService;

namespace {

class NetworkRoomManagerTest : public OnlineFixture {
 protected:
  // The number of handlers of each of the twelve events, in declaration order.
  static std::vector<size_t> HandlerCounts() {
    return {NetworkRoomManager::JoinedLobby().HandlerCount(),       NetworkRoomManager::LeftLobby().HandlerCount(),
            NetworkRoomManager::JoinedRoom().HandlerCount(),        NetworkRoomManager::LeftRoom().HandlerCount(),
            NetworkRoomManager::ConnectedToMaster().HandlerCount(), NetworkRoomManager::JoinRandomFailed().HandlerCount(),
            NetworkRoomManager::Disconnected().HandlerCount(),      NetworkRoomManager::PlayerEnteredRoom().HandlerCount(),
            NetworkRoomManager::PlayerLeftRoom().HandlerCount(),    NetworkRoomManager::MasterClientSwitched().HandlerCount(),
            NetworkRoomManager::RoomListUpdate().HandlerCount(),    NetworkRoomManager::CreateRoomFailed().HandlerCount()};
  }

  // Gives -1 while the player has no colour property. Colour 0 is a valid pick, so callers wait
  // for a value of at least 0 and not for a non-zero one.
  int TrailColour(ClientWorld& c) {
    int colour = -1;
    In(c, [&] { colour = NetworkService::LocalPlayer().Get<int32_t>("TrajectoryColor").value_or(-1); });
    return colour;
  }
  // The result is empty when the key is absent or holds another type, which keeps "nothing written
  // yet" apart from an array of four zeros.
  std::vector<int32_t> Counters(ClientWorld& c) {
    std::vector<int32_t> out;
    In(c, [&] {
      auto& props = NetworkService::RoomProperties();
      if (auto it = props.find("UsedTrajectoryColors"); it != props.end())
        if (auto* a = std::get_if<net::IntArray>(&it->second)) out = *a;
    });
    return out;
  }
  // Requests a counted colour, as a player who is no backer. The result may need a trip through
  // the server, so callers step until TrailColour shows it.
  void Allocate(ClientWorld& c) {
    In(c, [] { NetworkRoomManager::GetUsedTrajectoryColors(false); });
  }
};

TEST_F(NetworkRoomManagerTest, ASceneEndingTakesEveryHandlerAndTheNextWrapperStartsWithItsLogHandlersOnly) {
  auto& c = AddClient("a");
  In(c, [&] {
    EXPECT_EQ(HandlerCounts(), std::vector<size_t>(12, 1));
    // These two handlers come from outside the wrapper. With them in place, the zero counts after
    // the destruction show that the wrapper's end clears foreign handlers too, not just its own
    // twelve.
    NetworkRoomManager::MasterClientSwitched().Add([](const engine::NetworkPlayer&) {});
    NetworkRoomManager::Disconnected().Add([](net::DisconnectCause) {});
    EXPECT_EQ(NetworkRoomManager::instance(), c.wrapper.get());
    engine::Object::DestroyImmediate(c.wrapper->gameObject());
    EXPECT_EQ(NetworkRoomManager::instance(), nullptr);
    EXPECT_EQ(HandlerCounts(), std::vector<size_t>(12, 0));
    auto* next = engine::GameObject::Create("NetworkRoomManager")->AddComponent<NetworkRoomManager>();
    EXPECT_EQ(NetworkRoomManager::instance(), next);
    EXPECT_EQ(HandlerCounts(), std::vector<size_t>(12, 1));
  });
}

TEST_F(NetworkRoomManagerTest, LobbyAndRandomJoinsWhileDisconnectedOnlyLogAndRaiseNothing) {
  auto& c = AddClient("a");
  int events = 0;
  In(c, [&] {
    NetworkRoomManager::JoinedLobby().Add([&] { ++events; });
    NetworkRoomManager::JoinRandomFailed().Add([&](int16_t, const std::string&) { ++events; });
    NetworkRoomManager::JoinLobby();
    NetworkRoomManager::JoinRandomRoom(0, false);
  });
  // The extra steps give a late event time to turn up before the count of zero is trusted.
  Step(10);
  // One line for each of the two refused calls.
  EXPECT_EQ(c.Count("MasterServer Disconneted"), 2);
  EXPECT_EQ(events, 0);
}

TEST_F(NetworkRoomManagerTest, TheVersionInForceIsTheLiveWrappersAndAnotherIsRefusedWithItsCause) {
  // The version is set on the wrapper before the connect, because that is when it is sent for the
  // server to compare with its own 1.12.
  auto& c = AddClient("a", [](NetworkRoomManager& w) { w.gameVersion = "1.11"; });
  net::DisconnectCause cause{};
  bool connected = false;
  In(c, [&] {
    NetworkRoomManager::Disconnected().Add([&](net::DisconnectCause why) { cause = why; });
    NetworkRoomManager::ConnectedToMaster().Add([&] { connected = true; });
    NetworkRoomManager::ConnectToMasterServer();
  });
  ASSERT_TRUE(StepUntil([&] { return c.Logged("Disconnected"); }));
  EXPECT_EQ(cause, net::DisconnectCause::VersionMismatch);
  EXPECT_FALSE(connected);
  EXPECT_TRUE(ServerLogged("application version \"1.11\" is not \"1.12\""));
}

TEST_F(NetworkRoomManagerTest, WithoutAServerAConnectEndsInDisconnected) {
  NetworkService::SetTransportFactory({});
  NetworkService::SetServerAddress("");
  auto& c = AddClient("a");
  In(c, [] { NetworkRoomManager::ConnectToMasterServer(); });
  ASSERT_TRUE(StepUntil([&] { return c.Logged("Disconnected"); }, 10));
  EXPECT_FALSE(c.Logged("ConnectedToMaster"));
}

TEST_F(NetworkRoomManagerTest, ConnectedToMasterComesFromTheWelcomeAndNotAgainAfterLeavingARoom) {
  auto& a = AddClient("a");
  JoinFreeFlight(a);
  EXPECT_EQ(a.Count("ConnectedToMaster"), 1);
  EXPECT_EQ(a.Count("JoinedRoom"), 1);
  // The first random join of an empty server finds nothing and the room is created.
  EXPECT_TRUE(a.Logged("JoinRandomFailed returncode = 32760, message = No match found "));
  In(a, [] { NetworkRoomManager::LeaveRoom(); });
  ASSERT_TRUE(StepUntil([&] { return a.Logged("LeftRoom"); }));
  // LeftRoom comes before the client has settled again, so thirty more steps leave room for a
  // second ConnectedToMaster to appear if one were raised.
  Step(30);
  In(a, [] { EXPECT_TRUE(NetworkRoomManager::GetConnected()); });
  EXPECT_EQ(a.Count("ConnectedToMaster"), 1);
}

TEST_F(NetworkRoomManagerTest, TestModeRoomsAndPlayRoomsNeverMeet) {
  auto& tester = AddClient("tester");
  JoinFreeFlight(tester, 0, true);
  // Once for the join and once for the creation after it failed.
  EXPECT_EQ(tester.Count("マッチングの設定はTestモードになっています"), 2);
  auto& player = AddClient("player");
  JoinFreeFlight(player, 0, false);
  // The tester's room is open at this point and both clients passed the same first argument, so
  // only the mode can have kept the player from finding it.
  EXPECT_TRUE(player.Logged("JoinRandomFailed returncode = 32760, message = No match found "));
  auto names = server->RoomNames();
  ASSERT_EQ(names.size(), 2u);
  // The tester created its room first, and these checks rely on RoomNames listing it first: test
  // mode writes map 99 and play mode writes 100.
  EXPECT_EQ(std::get<int32_t>(server->RoomProps(names[0])->at("map")), 99);
  EXPECT_EQ(std::get<int32_t>(server->RoomProps(names[1])->at("map")), 100);
  EXPECT_EQ(std::get<std::string>(server->RoomProps(names[1])->at("FreeFlightVersion")), "freeflight_v1.00");
}

TEST_F(NetworkRoomManagerTest, ARefusedCreationIsReported) {
  // Eleven players is more than a room may have, which is what gets the creation refused.
  auto& a = AddClient("a", [](NetworkRoomManager& w) { w.maxPlayersPerRoomNum = 11; });
  int16_t code = 0;
  In(a, [&] {
    NetworkRoomManager::CreateRoomFailed().Add([&](int16_t c, const std::string&) { code = c; });
    NetworkRoomManager::ConnectToMasterServer();
  });
  // The creation waits for the master connection, so the error is about the room's settings and
  // not about a missing link.
  ASSERT_TRUE(StepUntil([&] { return a.Logged("ConnectedToMaster"); }));
  In(a, [] { NetworkRoomManager::CreateRandomRoom(0, false); });
  ASSERT_TRUE(StepUntil([&] { return code != 0; }));
  EXPECT_EQ(code, net::ErrorCode::kInvalidOperation);
  EXPECT_FALSE(a.Logged("JoinedRoom"));
}

TEST_F(NetworkRoomManagerTest, PlayersComeAndGoWithTheirLinesAndTheMasterPassesToTheLowestActor) {
  auto& a = AddClient("a");
  auto& b = AddClient("b");
  auto& c = AddClient("c");
  In(a, [] { NetworkService::SetNickName("1alice"); });
  In(b, [] { NetworkService::SetNickName("2bob"); });
  JoinFreeFlight(a);
  JoinFreeFlight(b);
  JoinFreeFlight(c);
  EXPECT_TRUE(a.Logged("2bobが参加しました"));
  int newMaster = 0;
  In(c, [&] {
    auto players = NetworkRoomManager::GetPlayerList();
    // A failing ASSERT inside a lambda leaves the lambda only. The handler below would then not be
    // added, and the wait for a new master would fail as well.
    ASSERT_EQ(players.size(), 3u);
    EXPECT_EQ(players[0].actorNumber, 1);
    EXPECT_EQ(players[2].actorNumber, 3);
    EXPECT_TRUE(players[2].isLocal);
    NetworkRoomManager::MasterClientSwitched().Add([&](const engine::NetworkPlayer& p) { newMaster = p.actorNumber; });
  });
  // Client a is actor 1 and the master. Once it is gone, actors 2 and 3 remain and the role goes
  // to 2.
  In(a, [] { NetworkRoomManager::DisconnectServer(); });
  ASSERT_TRUE(StepUntil([&] { return newMaster != 0; }));
  EXPECT_EQ(newMaster, 2);
  EXPECT_TRUE(c.Logged("1aliceが退室しました"));
  EXPECT_TRUE(c.Logged("PlayerLeftRoom"));
  In(b, [] { EXPECT_TRUE(NetworkRoomManager::GetMasterClient()); });
  EXPECT_TRUE(a.Logged("Disconnected"));
}

TEST_F(NetworkRoomManagerTest, TrailColoursFromAnEmptyRoomRunZeroThreeTwoOneAndRoundAgain) {
  std::vector<int> picks;
  for (int i = 0; i < 8; ++i) {
    auto& c = AddClient("c" + std::to_string(i));
    JoinFreeFlight(c);
    Allocate(c);
    // Each client gets its colour before the next one joins, so every pick starts from counters
    // that include the earlier picks.
    ASSERT_TRUE(StepUntil([&] { return TrailColour(c) >= 0; }));
    picks.push_back(TrailColour(c));
  }
  // The counters explain the order: {0,0,0,0} gives 0, {1,0,0,0} gives 3, {1,0,0,1} gives 2,
  // {1,0,1,1} gives 1, and {1,1,1,1} gives 0 again. Eight clients make two full rounds, hence a
  // count of 2 for each colour.
  EXPECT_EQ(picks, (std::vector<int>{0, 3, 2, 1, 0, 3, 2, 1}));
  EXPECT_EQ(Counters(*clients.back()), (std::vector<int32_t>{2, 2, 2, 2}));
  EXPECT_TRUE(clients.front()->Logged("Select: 0"));
  EXPECT_TRUE(clients.front()->Logged("Color: 1 , 0 , 0 , 0"));
}

// The pick is not simply the lowest counter: {1,3,0,2} gives 0 although colour 2 is unused. In
// {2,2,1,1} the tie between 2 and 3 goes to 3, and an array that is too short, such as {5}, falls
// back to 0.
TEST_F(NetworkRoomManagerTest, ColourPicksFollowTheFirstRuleThatHolds) {
  struct Case {
    std::vector<int32_t> counters;
    int pick;
  } cases[] = {
      {{1, 3, 0, 2}, 0}, {{1, 1, 1, 1}, 0}, {{1, 0, 0, 0}, 3}, {{1, 0, 0, 1}, 2},
      {{1, 0, 1, 1}, 1}, {{0, 0, 0, 0}, 0}, {{2, 2, 1, 1}, 3}, {{5}, 0},
  };
  // All cases share this line, so the counters are printed to tell which one failed.
  for (const auto& c : cases) EXPECT_EQ(NetworkRoomManager::PickTrajectoryColor(c.counters), c.pick) << ::testing::PrintToString(c.counters);
}

TEST_F(NetworkRoomManagerTest, TwoJoinersAllocatingInTheSameStepGetDifferentColours) {
  auto& first = AddClient("first");
  JoinFreeFlight(first);
  Allocate(first);
  ASSERT_TRUE(StepUntil([&] { return TrailColour(first) == 0; }));
  auto& a = AddClient("a");
  auto& b = AddClient("b");
  JoinFreeFlight(a);
  JoinFreeFlight(b);
  Allocate(a);
  // There is no step between the two requests, so both clients can start from {1,0,0,0}, where the
  // pick is 3. For the colours to differ, the later one has to end up choosing from {1,0,0,1},
  // which gives 2.
  Allocate(b);
  ASSERT_TRUE(StepUntil([&] { return TrailColour(a) >= 0 && TrailColour(b) >= 0; }));
  EXPECT_NE(TrailColour(a), TrailColour(b));
  // A set is compared because which of the two clients gets 3 is left open.
  EXPECT_EQ(std::set<int>({TrailColour(a), TrailColour(b)}), (std::set<int>{3, 2}));
  Step(5);
  // The counters are read through the first client, after a few steps for the update to reach it.
  // Neither joiner's increment may have overwritten the other's.
  EXPECT_EQ(Counters(first), (std::vector<int32_t>{1, 0, 1, 1}));
}

TEST_F(NetworkRoomManagerTest, AReleaseGivesBackACountedColourOnlyAndAMalformedArrayIsRewritten) {
  auto& a = AddClient("a");
  JoinFreeFlight(a);
  // Somebody wrote nonsense under the key: the allocation starts again from four zeros.
  In(a, [] { NetworkService::SetRoomProperties({{"UsedTrajectoryColors", net::IntArray{7, 7}}}); });
  // The bad array has to be in the room's properties before the allocation reads them.
  Step(3);
  Allocate(a);
  ASSERT_TRUE(StepUntil([&] { return TrailColour(a) == 0; }));
  EXPECT_EQ(Counters(a), (std::vector<int32_t>{1, 0, 0, 0}));
  In(a, [] { NetworkRoomManager::ReleaseTrajectoryColor(); });
  ASSERT_TRUE(StepUntil([&] { return Counters(a) == std::vector<int32_t>{0, 0, 0, 0}; }));
  // A backer's colour 4 is never counted, so nothing is given back for it.
  In(a, [] {
    NetworkRoomManager::GetUsedTrajectoryColors(true);
    NetworkRoomManager::ReleaseTrajectoryColor();
  });
  // The steps give a mistaken write time to arrive. Without the exception for colour 4, the
  // release could disturb the four counters, which have to stay at zero.
  Step(5);
  EXPECT_EQ(TrailColour(a), 4);
  EXPECT_EQ(Counters(a), (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST_F(NetworkRoomManagerTest, TheConfirmationWritesGoOutInOrderBeforeTheJoinAndOthersFindThemAtOnce) {
  auto& a = AddClient("a");
  JoinFreeFlight(a);
  auto& b = AddClient("b");
  // Client b has not joined a room yet, so these writes are kept on its local player and travel
  // with the join.
  In(b, [] {
    NetworkRoomManager::SetPlayerName("ふわふわ魔女");
    NetworkRoomManager::SetPlayerNameData(22, 3, 8);
    NetworkRoomManager::SetSelectAvatarData({1, 2, 0, 200, 100, 50});
    NetworkRoomManager::SetSelectBroomData(4);
    NetworkRoomManager::SetBacker(true);
  });
  // The -1 in front of the name matches the PlayerNum property checked below, which is also -1
  // here.
  EXPECT_TRUE(b.Logged("zqvニックネーム: -1ふわふわ魔女"));
  EXPECT_TRUE(b.Logged("zqv体系0: 1  髪型1: 2  肌色2:0"));
  EXPECT_TRUE(b.Logged("zqvR: 200  G: 100  B:50"));
  EXPECT_TRUE(b.Logged("zqvホウキ番号: 4"));
  EXPECT_TRUE(b.Logged("isBacker"));
  std::optional<engine::NetworkPlayer> seen;
  // The handler is added before b joins, or the event would be missed. It copies the player as the
  // event delivers it, so a property that came later would be missing from the copy.
  In(a, [&] { NetworkRoomManager::PlayerEnteredRoom().Add([&](const engine::NetworkPlayer& p) { seen = p; }); });
  JoinFreeFlight(b);
  ASSERT_TRUE(StepUntil([&] { return seen.has_value(); }));
  EXPECT_EQ(seen->nickName, "-1ふわふわ魔女");
  EXPECT_EQ(seen->Get<int32_t>("PlayerNum"), -1);
  EXPECT_EQ(seen->Get<int32_t>("Name1"), 3);
  EXPECT_EQ(seen->Get<int32_t>("Name2"), 8);
  EXPECT_EQ(seen->Get<int32_t>("Language"), 22);
  EXPECT_EQ(seen->Get<int32_t>("Broom"), 4);
  EXPECT_EQ(seen->Get<int32_t>("Backer"), 1);
  EXPECT_EQ(seen->Get<net::Bytes>("Ava"), (net::Bytes{1, 2, 0, 200, 100, 50}));
}

TEST_F(NetworkRoomManagerTest, OperationsWithoutALiveWrapperLogAndUseTheDefaults) {
  // A version unlike the default makes the two distinguishable: if the destroyed wrapper's value
  // were still used, AppVersion would be 9.99 and the server would refuse the connection.
  auto& a = AddClient("a", [](NetworkRoomManager& w) { w.gameVersion = "9.99"; });
  In(a, [&] {
    engine::Object::DestroyImmediate(a.wrapper->gameObject());
    NetworkRoomManager::ConnectToMasterServer();
  });
  In(a, [] { EXPECT_EQ(NetworkService::AppVersion(), "1.12"); });
  EXPECT_TRUE(a.Logged("no live NetworkRoomManager: the default application version is used"));
  ASSERT_TRUE(StepUntil([&] {
    bool connected = false;
    In(a, [&] { connected = NetworkService::IsConnected(); });
    return connected;
  }));
}

}  // namespace
