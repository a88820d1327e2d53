/*
 * Tests the room server by what its clients receive and by the state it reports about rooms,
 * actors, objects and buffered calls. Most tests use a ServerRig, where messages wait on an
 * in-memory network until Step() lets the server poll and the clients collect, so a check belongs
 * after a Step(). Last and All then search everything a client has received since it connected,
 * including answers to earlier requests. The final tests run the same protocol over real ENet
 * sockets, where a loop with short sleeps takes the place of Step().
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "net/EnetTransport.h"
#include "tests/net/RawClient.h"

using namespace net;
using nettest::RawClient;
using nettest::ServerRig;

namespace {

const Table kFreeFlight100 = {{"map", int32_t{100}}, {"FreeFlightVersion", std::string("freeflight_v1.00")}};
const Table kFreeFlight99 = {{"map", int32_t{99}}, {"FreeFlightVersion", std::string("freeflight_v1.00")}};

// An empty name leaves the naming to the server. Both properties are offered as lobby keys.
CreateRoom Create(const Table& props, int32_t capacity = 10, std::string name = "") {
  return CreateRoom{std::move(name), capacity, props, {"map", "FreeFlightVersion"}};
}

}  // namespace

TEST(RoomServer, AnotherApplicationVersionAndTooManyUsersAreRefusedWithTheirCauses) {
  RoomServerConfig config;
  // The first welcomed client already fills the server.
  config.maxClients = 1;
  ServerRig rig(config);
  auto& first = rig.Welcomed();
  EXPECT_NE(first.Last<Welcome>(), nullptr);

  auto& old = rig.Client();
  // The server is full as well at this point, yet the answer must be the version mismatch: the
  // version is judged before the number of users.
  old.Send(Hello{"1.11", "old"});
  rig.Step();
  ASSERT_NE(old.Last<Refused>(), nullptr);
  EXPECT_EQ(old.Last<Refused>()->cause, DisconnectCause::VersionMismatch);
  EXPECT_TRUE(old.disconnected);
  // The cause arrives twice, in the Refused message and as the code of the disconnect that follows
  // it.
  EXPECT_EQ(old.cause, static_cast<uint32_t>(DisconnectCause::VersionMismatch));
  EXPECT_EQ(old.Last<Welcome>(), nullptr);

  auto& second = rig.Client();
  second.Send(Hello{"1.12", "late"});
  rig.Step();
  ASSERT_NE(second.Last<Refused>(), nullptr);
  EXPECT_EQ(second.Last<Refused>()->cause, DisconnectCause::ServerFull);
  EXPECT_TRUE(second.disconnected);
  EXPECT_FALSE(first.disconnected);
}

TEST(RoomServer, RandomJoinMatchesEveryExpectedPropertyAndTheExactCapacity) {
  ServerRig rig;
  auto& test99 = rig.Welcomed();
  // Three rooms that each miss the later request in one point: the map value, the capacity of 9
  // instead of 10, and the type of the map value.
  test99.Send(Create(kFreeFlight99));
  auto& cap9 = rig.Welcomed();
  cap9.Send(Create(kFreeFlight100, 9));
  auto& closedType = rig.Welcomed();
  // The same map value as a string is another value.
  closedType.Send(Create({{"map", std::string("100")}, {"FreeFlightVersion", std::string("freeflight_v1.00")}}));
  // Only the last create is still waiting, because each Welcomed() steps the rig and so delivers
  // what was sent before it.
  rig.Step();
  ASSERT_EQ(rig.server.RoomNames().size(), 3u);

  auto& joiner = rig.Welcomed();
  joiner.Send(JoinRandom{kFreeFlight100, 10});
  rig.Step();
  ASSERT_NE(joiner.Last<JoinFailed>(), nullptr);
  EXPECT_TRUE(joiner.Last<JoinFailed>()->random);
  EXPECT_EQ(joiner.Last<JoinFailed>()->code, ErrorCode::kNoRandomMatch);

  // A failed random join leaves the client connected and free to create the room it did not find.
  joiner.Send(Create(kFreeFlight100));
  rig.Step();
  ASSERT_NE(joiner.Last<RoomJoined>(), nullptr);
  EXPECT_FALSE(joiner.Last<RoomJoined>()->name.empty());  // an unnamed room gets a name
  EXPECT_EQ(joiner.Last<RoomJoined>()->capacity, 10);

  // A test client (99) never meets the room of 100, and the reverse.
  auto& tester = rig.Welcomed();
  // Both requests ask for capacity 10 and differ only in the map, so the map alone decides which
  // room each client lands in.
  tester.Send(JoinRandom{kFreeFlight99, 10});
  auto& player = rig.Welcomed();
  player.Send(JoinRandom{kFreeFlight100, 10});
  rig.Step();
  ASSERT_NE(tester.Last<RoomJoined>(), nullptr);
  EXPECT_EQ(std::get<int32_t>(tester.Last<RoomJoined>()->props.at("map")), 99);
  ASSERT_NE(player.Last<RoomJoined>(), nullptr);
  EXPECT_EQ(player.Last<RoomJoined>()->name, joiner.Last<RoomJoined>()->name);
}

TEST(RoomServer, ARoomTakesTenAndTheEleventhFindsNoMatch) {
  ServerRig rig;
  auto& first = rig.Welcomed();
  first.Send(Create(kFreeFlight100));
  rig.Step();
  // Nine joiners and the creator make ten, the full capacity.
  for (int i = 0; i < 9; ++i) {
    auto& c = rig.Welcomed();
    c.Send(JoinRandom{kFreeFlight100, 10});
    rig.Step();
    ASSERT_NE(c.Last<RoomJoined>(), nullptr) << i;
  }
  auto& eleventh = rig.Welcomed();
  eleventh.Send(JoinRandom{kFreeFlight100, 10});
  rig.Step();
  ASSERT_NE(eleventh.Last<JoinFailed>(), nullptr);
  EXPECT_EQ(eleventh.Last<JoinFailed>()->code, 32760);

  // Capacities outside 1 to 10 are answered with a failure and not with a disconnect, so the same
  // client can go through all three.
  for (int32_t capacity : {0, 11, -1}) {
    eleventh.Send(Create(kFreeFlight100, capacity));
    rig.Step();
    ASSERT_NE(eleventh.Last<JoinFailed>(), nullptr);
    // False marks the answer to a create. The failed random join from above has true here, and
    // Last would still return it if the first create got no answer.
    EXPECT_FALSE(eleventh.Last<JoinFailed>()->random) << capacity;
  }
  EXPECT_EQ(rig.server.RoomNames().size(), 1u);
}

TEST(RoomServer, ActorNumbersStartAtOneAndAreNeverReused) {
  ServerRig rig;
  auto& a = rig.InRoom("r");
  auto& b = rig.InRoom("r");
  EXPECT_EQ(a.Last<RoomJoined>()->actor, 1);
  EXPECT_EQ(b.Last<RoomJoined>()->actor, 2);
  b.Send(LeaveRoom{true});  // a leave as inactive is a leave
  rig.Step();
  EXPECT_NE(b.Last<RoomLeft>(), nullptr);
  EXPECT_EQ(rig.server.Actors("r"), std::vector<int32_t>{1});
  // The same connection comes back as actor 3, not as the 2 it gave up, and the next newcomer gets
  // 4.
  b.Send(JoinRandom{{{"map", int32_t{100}}}, 10});
  rig.Step();
  EXPECT_EQ(b.Last<RoomJoined>()->actor, 3);
  auto& c = rig.InRoom("r");
  EXPECT_EQ(c.Last<RoomJoined>()->actor, 4);
}

TEST(RoomServer, ALateJoinerGetsPropertiesPlayersMasterThenTheRoomsHistoryInOrder) {
  ServerRig rig;
  auto& a = rig.InRoom("r", "alice");
  // The first field names the target of the properties: an actor number for a player, 0 for the
  // room.
  a.Send(SetProps{1, {{"Name1", int32_t{3}}}, false, {}, 0});
  a.Send(SetProps{0, {{"UsedTrajectoryColors", IntArray{1, 0, 0, 0}}}, false, {}, 0});
  a.Send(Instantiate{1001, "PF_TestMultiPlayer", {1, 2, 25}, {}, false});
  // Only the buffered target is stored for later joiners; the call to Others below reaches those
  // present and is then gone.
  a.Send(Rpc{1001, RpcTarget::AllBuffered, "TestMultiPlayer", "First", {int32_t{1}}, false});
  a.Send(Rpc{1001, RpcTarget::Others, "TestMultiPlayer", "NotKept", {}, false});
  a.Send(Instantiate{1002, "PF_TestMultiPlayer", {}, {}, false});
  a.Send(Rpc{1002, RpcTarget::AllBuffered, "TestMultiPlayer", "Second", {}, false});
  rig.Step();

  auto& late = rig.InRoom("r", "bob");
  const auto* joined = late.Last<RoomJoined>();
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(joined->master, 1);
  EXPECT_EQ(std::get<IntArray>(joined->props.at("UsedTrajectoryColors")), (IntArray{1, 0, 0, 0}));
  // The list includes the joiner itself, as actor 2 behind the one already there.
  ASSERT_EQ(joined->players.size(), 2u);
  EXPECT_EQ(joined->players[0].nickname, "alice");
  EXPECT_EQ(std::get<int32_t>(joined->players[0].props.at("Name1")), 3);
  EXPECT_EQ(joined->players[1].actor, 2);
  // The whole sequence is compared, so extra messages would fail too. Properties come inside
  // RoomJoined and are not replayed as changes, and each object arrives before the calls made on
  // it, which need it to exist.
  EXPECT_EQ(late.Kinds(), (std::vector<uint8_t>{Welcome::kKind, RoomJoined::kKind, Instantiated::kKind, RpcCall::kKind,
                                                Instantiated::kKind, RpcCall::kKind}));
  EXPECT_EQ(late.All<RpcCall>()[0].method, "First");
  EXPECT_EQ(late.All<RpcCall>()[0].sender, 1);
  EXPECT_EQ(late.All<RpcCall>()[1].method, "Second");
  ASSERT_NE(a.Last<PlayerEntered>(), nullptr);
  EXPECT_EQ(a.Last<PlayerEntered>()->player.nickname, "bob");
}

TEST(RoomServer, TheBufferCanKeepOnlyTheLastCallOfAViewAndMethod) {
  ServerRig rig;
  auto& a = rig.InRoom("r");
  a.Send(Instantiate{1001, "PF_TestMultiPlayer", {}, {}, false});
  // The last argument asks the server to replace an earlier buffered call with the same view and
  // method. Five Pose calls shrink to the one with argument 4, while Other has its own entry.
  for (int32_t i = 0; i < 5; ++i) a.Send(Rpc{1001, RpcTarget::AllBuffered, "C", "Pose", {i}, true});
  a.Send(Rpc{1001, RpcTarget::AllBuffered, "C", "Other", {}, true});
  rig.Step();
  EXPECT_EQ(rig.server.BufferedCalls("r"), 2u);
  auto& late = rig.InRoom("r");
  auto calls = late.All<RpcCall>();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].method, "Pose");
  EXPECT_EQ(std::get<int32_t>(calls[0].args[0]), 4);
}

TEST(RoomServer, TheMasterLeavingHandsTheRoomToTheLowestActorAndTakesItsObjects) {
  ServerRig rig;
  auto& a = rig.InRoom("r");
  auto& b = rig.InRoom("r");
  auto& c = rig.InRoom("r");
  // Views 1001 and 2001 belong to actors 1 and 2, and view 5 is a room object because of the final
  // true.
  a.Send(Instantiate{1001, "PF_TestMultiPlayer", {}, {}, false});
  a.Send(Instantiate{5, "PF_TestMultiPlayer", {}, {}, true});
  a.Send(Rpc{1001, RpcTarget::AllBuffered, "C", "M", {}, false});
  b.Send(Instantiate{2001, "PF_TestMultiPlayer", {}, {}, false});
  rig.Step();
  // The master takes the room object over, so it has a real owner when that owner leaves; the
  // server must then give it back to the room instead of destroying it.
  a.Send(TransferOwnership{5, 1});
  rig.Step();
  EXPECT_EQ(rig.server.Objects("r").at(5), 1);

  // Drops the connection without leaving the room first, so the server has to clean up by itself.
  a.Close();
  rig.Step();
  EXPECT_EQ(rig.server.Master("r"), 2);
  // The leaver's own object and its calls are gone; the room object is the master's again.
  EXPECT_EQ(rig.server.Objects("r"), (std::map<int32_t, int32_t>{{5, 0}, {2001, 2}}));
  EXPECT_EQ(rig.server.BufferedCalls("r"), 0u);
  for (RawClient* other : {&b, &c}) {
    ASSERT_NE(other->Last<MasterSwitched>(), nullptr);
    EXPECT_EQ(other->Last<MasterSwitched>()->actor, 2);
    EXPECT_EQ(other->Last<PlayerLeft>()->actor, 1);
    EXPECT_EQ(other->Last<Destroyed>()->view, 1001);
  }
  // Now b, the master, drives the room object.
  b.Send(Stream{5, {Vec3{1, 2, 3}}});
  rig.Step();
  EXPECT_FALSE(b.disconnected);
  ASSERT_NE(c.Last<StreamData>(), nullptr);
  EXPECT_EQ(c.Last<StreamData>()->sender, 2);

  b.Close();
  c.Close();
  rig.Step();
  EXPECT_TRUE(rig.server.RoomNames().empty());  // an empty room goes
}

TEST(RoomServer, ConditionalSetsAreRefusedWhenStaleAndPlainSetsApplyInOrder) {
  ServerRig rig;
  auto& a = rig.InRoom("r");
  auto& b = rig.InRoom("r");
  const std::string key = "UsedTrajectoryColors";
  // An expected value of Null means the key must not exist yet. Both clients send the same claim,
  // and the one the server handles first wins.
  a.Send(SetProps{0, {{key, IntArray{1, 0, 0, 0}}}, true, {{key, Null{}}}, 1});
  b.Send(SetProps{0, {{key, IntArray{1, 0, 0, 0}}}, true, {{key, Null{}}}, 1});
  rig.Step();
  EXPECT_EQ(std::get<IntArray>(rig.server.RoomProps("r")->at(key)), (IntArray{1, 0, 0, 0}));
  ASSERT_NE(a.Last<PropsChanged>(), nullptr);  // confirmed to its sender
  EXPECT_EQ(a.Last<PropsChanged>()->requestId, 1);
  ASSERT_NE(b.Last<PropsRefused>(), nullptr);
  // The refusal carries the present value, so the loser can see what is taken without asking
  // again.
  EXPECT_EQ(std::get<IntArray>(b.Last<PropsRefused>()->current.at(key)), (IntArray{1, 0, 0, 0}));

  // Without the condition each set simply overwrites the one before, so the last value, 3, must
  // remain on the server and be the last one b sees.
  for (int32_t v : {1, 2, 3}) a.Send(SetProps{1, {{"Broom", v}}, false, {}, 0});
  rig.Step();
  EXPECT_EQ(std::get<int32_t>(rig.server.PlayerProps("r", 1)->at("Broom")), 3);
  auto seen = b.All<PropsChanged>();
  // One change from the conditional set and three from the plain ones.
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(std::get<int32_t>(seen.back().values.at("Broom")), 3);
}

TEST(RoomServer, OwnershipMovesByOwnerOrMasterWithTheCallbackToEveryone) {
  ServerRig rig;
  auto& a = rig.InRoom("r");
  auto& b = rig.InRoom("r");
  auto& c = rig.InRoom("r");
  b.Send(Instantiate{2001, "PF_TestMultiPlayer", {}, {}, false});
  rig.Step();
  // b is actor 2 and owns the view, so it may hand it to actor 3 without being the master.
  b.Send(TransferOwnership{2001, 3});
  rig.Step();
  // The new owner, the old owner and the bystander all get the same message, with both the new and
  // the previous owner in it.
  for (RawClient* x : {&a, &b, &c}) {
    ASSERT_NE(x->Last<OwnerChanged>(), nullptr);
    EXPECT_EQ(x->Last<OwnerChanged>()->owner, 3);
    EXPECT_EQ(x->Last<OwnerChanged>()->previous, 2);
  }
  // The old owner's streams sent before it knew go quietly; the master may move it back.
  b.Send(Stream{2001, {int32_t{1}}});
  // a does not own the view at this point; being the master is enough.
  a.Send(TransferOwnership{2001, 2});
  rig.Step();
  EXPECT_FALSE(b.disconnected);
  EXPECT_EQ(rig.server.Objects("r").at(2001), 2);
}

TEST(RoomServer, ServerTimeComesWithTheWelcomeAndEveryPong) {
  ServerRig rig;
  rig.now = 0xFFFFFF00u;  // near the wrap
  auto& a = rig.Welcomed();
  EXPECT_EQ(a.Last<Welcome>()->serverTime, 0xFFFFFF00u);
  // 0xFFFFFF00 + 0x200 passes 2^32 and leaves 0x100. The server passes the clock on as it is, so
  // clients have to work with wrapped differences.
  rig.now += 0x200;  // wrapped
  a.Send(Ping{42});
  rig.Step();
  ASSERT_NE(a.Last<Pong>(), nullptr);
  // The client's own time comes back unchanged, so that it can measure the round trip.
  EXPECT_EQ(a.Last<Pong>()->clientTime, 42u);
  EXPECT_EQ(a.Last<Pong>()->serverTime, 0x100u);
}

TEST(RoomServer, NicknamesAreCappedAt64BytesAndEscapedInTheLog) {
  ServerRig rig;
  rig.InRoom("r", std::string(80, 'n'));
  rig.InRoom("r", "evil\n[room-server] forged");
  auto& late = rig.InRoom("r", "y");
  // The third client is there to read the two names as other players receive them.
  ASSERT_EQ(late.Last<RoomJoined>()->players.size(), 3u);
  EXPECT_EQ(late.Last<RoomJoined>()->players[0].nickname, std::string(64, 'n'));
  // The line break appears as the four characters \x0a, so a nickname cannot start a log line of
  // its own.
  EXPECT_TRUE(rig.Logged("evil\\x0a[room-server] forged"));
  for (auto& line : rig.log) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

// ---- refusals of a hostile client ----

namespace {

// One way of breaking the rules. act only sends; the test steps the rig afterwards and checks the
// outcome. The client passed in has already joined as actor 3.
struct Hostile {
  const char* what;
  std::function<void(ServerRig&, RawClient&)> act;
};

}  // namespace

TEST(RoomServer, ARuleBreakerIsDroppedWithACauseAndTheOthersAreUntouched) {
  // Every case has to end in the same way, so the checks below are shared and a new case needs
  // only its act. Where possible an entry is valid apart from the one rule it breaks.
  std::vector<Hostile> cases = {
      {"malformed", [](ServerRig&, RawClient& h) { h.SendBytes({Rpc::kKind, 1, 2}); }},
      {"unknown kind", [](ServerRig&, RawClient& h) { h.SendBytes({250}); }},
      {"oversized", [](ServerRig&, RawClient& h) {
         std::vector<uint8_t> big(Limits::kMessageBytes + 100, 0);
         // The kind is a valid one, so that the size is what gets the message refused.
         big[0] = Ping::kKind;
         h.SendBytes(big);
       }},
      {"flood", [](ServerRig&, RawClient& h) {
         // All 700 arrive before a single Step(), so the server sees them at the same clock value.
         for (int i = 0; i < 700; ++i) h.Send(Ping{static_cast<uint32_t>(i)});
       }},
      {"forged sender", [](ServerRig&, RawClient& h) {
         // Encoded as a server message that names actor 1 as the sender.
         h.SendBytes(Encode(ServerMessage(RpcCall{1, 1001, "C", "DamageEffect", {}})));
       }},
      {"stream on another's view", [](ServerRig&, RawClient& h) { h.Send(Stream{1001, {Vec3{0, 0, 0}}}); }},
      {"destroy of another's view", [](ServerRig&, RawClient& h) { h.Send(Destroy{1001}); }},
      {"room object from a non-master", [](ServerRig&, RawClient& h) {
         h.Send(Instantiate{7, "PF_TestMultiPlayer", {}, {}, true});
       }},
      {"view id of another actor", [](ServerRig&, RawClient& h) {
         // The view id carries the actor in its thousands: 1005 falls to actor 1, while this
         // client would use 3001 and up.
         h.Send(Instantiate{1005, "PF_TestMultiPlayer", {}, {}, false});
       }},
      {"resource off the allow-list", [](ServerRig&, RawClient& h) {
         // The id is one of its own here, so only the resource name is wrong.
         h.Send(Instantiate{3001, "PF_Anything", {}, {}, false});
       }},
      {"another's properties", [](ServerRig&, RawClient& h) { h.Send(SetProps{1, {{"Name1", int32_t{0}}}, false, {}, 0}); }},
      {"buffered flood", [](ServerRig&, RawClient& h) {
         for (int i = 0; i < 70; ++i) h.Send(Rpc{1001, RpcTarget::AllBuffered, "C", "M", {int32_t{i}}, false});
       }},
      {"a second hello", [](ServerRig&, RawClient& h) { h.Send(Hello{"1.12", "again"}); }},
  };
  for (const auto& hc : cases) {
    SCOPED_TRACE(hc.what);
    // A fresh server for each case, since each one ends with the client being dropped.
    ServerRig rig;
    auto& a = rig.InRoom("r", "a");
    // The state to protect: properties of player and room, an object of the master, a room object
    // and one buffered call. The checks at the end compare against exactly these.
    a.Send(SetProps{1, {{"Name1", int32_t{4}}}, false, {}, 0});
    a.Send(SetProps{0, {{"UsedTrajectoryColors", IntArray{1, 0, 0, 0}}}, false, {}, 0});
    a.Send(Instantiate{1001, "PF_TestMultiPlayer", {}, {}, false});
    a.Send(Instantiate{3, "PF_TestMultiPlayer", {}, {}, true});
    a.Send(Rpc{1001, RpcTarget::AllBuffered, "C", "Init", {}, false});
    auto& b = rig.InRoom("r", "b");
    auto& h = rig.InRoom("r", "h");
    ASSERT_EQ(h.Last<RoomJoined>()->actor, 3);
    // Joining writes log lines too; after the clear, a refusal found in the log comes from the
    // act.
    rig.log.clear();

    hc.act(rig, h);
    rig.Step();

    EXPECT_TRUE(h.disconnected);
    // The refusal with its message has to reach the client before the connection is cut.
    ASSERT_NE(h.Last<Refused>(), nullptr);
    EXPECT_FALSE(h.Last<Refused>()->message.empty());
    EXPECT_TRUE(rig.Logged("refused client")) << (rig.log.empty() ? "" : rig.log[0]);
    EXPECT_FALSE(a.disconnected);
    EXPECT_FALSE(b.disconnected);
    EXPECT_EQ(rig.server.Actors("r"), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(rig.server.Master("r"), 1);
    // Nothing the dropped client created may stay: the room object 3 still has owner 0 and view
    // 1001 still belongs to actor 1.
    EXPECT_EQ(rig.server.Objects("r"), (std::map<int32_t, int32_t>{{3, 0}, {1001, 1}}));
    // Only the Init call from the setup is left, also after the case that sent 70 buffered calls.
    EXPECT_EQ(rig.server.BufferedCalls("r"), 1u);
    EXPECT_EQ(std::get<int32_t>(rig.server.PlayerProps("r", 1)->at("Name1")), 4);
    EXPECT_EQ(std::get<IntArray>(rig.server.RoomProps("r")->at("UsedTrajectoryColors")), (IntArray{1, 0, 0, 0}));
    EXPECT_EQ(b.Last<PlayerLeft>()->actor, 3);
    // A stream on a view the sender does not own must not be passed on before the sender is
    // dropped.
    EXPECT_TRUE(b.All<StreamData>().empty());
  }
}

TEST(RoomServer, ARequestBeforeTheHelloIsARuleBroken) {
  ServerRig rig;
  auto& h = rig.Client();
  // The same request is fine after a Hello, as the lobby test shows; only the order is wrong here.
  h.Send(JoinLobby{});
  rig.Step();
  EXPECT_TRUE(h.disconnected);
  EXPECT_EQ(h.cause, static_cast<uint32_t>(DisconnectCause::RuleBroken));
}

TEST(RoomServer, TheLobbyListsRoomsWithTheirLobbyKeysOnly) {
  ServerRig rig;
  auto& watcher = rig.Welcomed();
  watcher.Send(JoinLobby{});
  rig.Step();
  EXPECT_NE(watcher.Last<LobbyJoined>(), nullptr);
  auto& a = rig.Welcomed();
  Table props = kFreeFlight100;
  // A room property that is not named among the lobby keys, so it must stay out of the list.
  props["secret"] = int32_t{1};
  a.Send(CreateRoom{"", 10, props, {"map"}});
  rig.Step();
  // The list reaches the watcher because of the new room; it sent no further request after joining
  // the lobby.
  const auto* list = watcher.Last<RoomList>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->rooms.size(), 1u);
  EXPECT_EQ(list->rooms[0].players, 1);
  EXPECT_EQ(list->rooms[0].lobbyProps, (Table{{"map", int32_t{100}}}));
  watcher.Send(LeaveLobby{});
  rig.Step();
  EXPECT_NE(watcher.Last<LobbyLeft>(), nullptr);
}

// ---- over ENet on the loopback ----

TEST(RoomServerOverEnet, AClientIsWelcomedJoinsAndIsToldOfTheSecond) {
  // Port 0 lets the system choose a free port, so parallel runs do not collide; port() tells which
  // one it was.
  EnetServerTransport transport("127.0.0.1", 0, 8);
  ASSERT_TRUE(transport.ok());
  ASSERT_NE(transport.port(), 0);
  uint32_t now = 0;
  RoomServer server(transport, [&] { return now; }, {}, [](const std::string&) {});
  EnetClientTransport a("127.0.0.1", transport.port());
  EnetClientTransport b("127.0.0.1", transport.port());
  std::vector<ServerMessage> gotA, gotB;
  bool connectedA = false, connectedB = false;
  auto pump = [&](EnetClientTransport& t, std::vector<ServerMessage>& got, bool& connected) {
    TransportEvent e;
    while (t.Poll(e)) {
      if (e.kind == TransportEvent::Kind::Connected) connected = true;
      if (e.kind == TransportEvent::Kind::Received) {
        auto m = DecodeServer(e.data);
        if (auto* ok = std::get_if<ServerMessage>(&m)) got.push_back(*ok);
      }
    }
  };
  // Server and clients share this one thread and move only inside this loop. It gives up after
  // 3000 rounds of at least 1 ms each, so a lost message fails the test instead of hanging it.
  auto until = [&](auto done) {
    for (int i = 0; i < 3000 && !done(); ++i) {
      server.Poll();
      pump(a, gotA, connectedA);
      pump(b, gotB, connectedB);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  };
  ASSERT_TRUE(until([&] { return connectedA && connectedB; }));
  auto send = [](EnetClientTransport& t, const ClientMessage& m) { t.Send(Encode(m), true); };
  send(a, Hello{"1.12", "a"});
  // Sent right behind the Hello without waiting for the welcome. This relies on reliable sends
  // arriving in order, because a request before the Hello breaks a rule.
  send(a, CreateRoom{"enet", 10, kFreeFlight100, {}});
  // The two messages are the welcome and the joined room.
  ASSERT_TRUE(until([&] { return gotA.size() >= 2; }));
  send(b, Hello{"1.12", "b"});
  send(b, JoinRandom{kFreeFlight100, 10});
  // Waits for the first client to hear of the second, which shows that the join went through the
  // server to someone else.
  ASSERT_TRUE(until([&] {
    for (auto& m : gotA)
      if (std::holds_alternative<PlayerEntered>(m)) return true;
    return false;
  }));
  ASSERT_TRUE(std::holds_alternative<RoomJoined>(gotB.back()));
  EXPECT_EQ(std::get<RoomJoined>(gotB.back()).actor, 2);
}

TEST(RoomServerOverEnet, AConnectionToNoServerEndsAsAFailedConnect) {
  // The probe binds a free port and releases it at the end of the block, so the client below calls
  // a port where nothing should be listening.
  uint16_t freePort;
  {
    EnetServerTransport probe("127.0.0.1", 0, 1);
    ASSERT_TRUE(probe.ok());
    freePort = probe.port();
  }
  EnetClientTransport c("127.0.0.1", freePort);
  TransportEvent e;
  bool ended = false;
  // ENet gives up on an unanswered connect after its own timeout (about five seconds).
  for (int i = 0; i < 12000 && !ended; ++i) {
    while (c.Poll(e))
      if (e.kind == TransportEvent::Kind::Disconnected) ended = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(ended);
  // A connect that got no answer must be told apart from a connection that was lost later, hence
  // its own cause.
  EXPECT_EQ(e.cause, static_cast<uint32_t>(DisconnectCause::ConnectFailed));
}
