/*
 * Checks networked objects across several clients: creation, remote calls, buffered replay,
 * transform streaming, ownership and the paused message queue. One client creates a
 * PF_NetTestBall, and its copies on the other clients are looked up by name. The two NetTestCalls
 * components on it record what reaches them, and the tests compare those records. Effects on other
 * clients need steps to arrive, whereas a call to All has already run on the sender when RPC
 * returns.
 */
#include <gtest/gtest.h>

#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/net/TransformSync.h"
#include "support/online/OnlineFixture.h"

using namespace onlinetest;
using engine::NetworkService;

// Two components with a method of the same name, as the game's avatars have.
class NetTestCallsA : public engine::Component, public engine::NetworkCallReceiver, public engine::NetworkOwnershipListener {
 public:
  std::vector<std::string> calls;
  std::vector<int> handOvers;
  bool OnNetworkCall(std::string_view method, const std::vector<net::Value>& args, const engine::NetworkCallInfo& info) override {
    // Returning false reports the method as not handled here. Only Init is recorded.
    if (method != "Init") return false;
    // The record holds the sender's actor number and the first argument if there is one, so actor
    // 1 sending 7 gives "A.Init from 1 7".
    calls.push_back("A.Init from " + std::to_string(info.sender) + (args.empty() ? "" : " " + net::ToLogText(args[0])));
    return true;
  }
  // Records the owner the view has at the time of the callback, which is the new one, and not the
  // previous owner passed in.
  void OnOwnershipTransferred(engine::NetworkView& view, int previous) override { handOvers.push_back(view.ownerActorNr()); }
};
// Leaves arguments out of its records. The differing prefix shows which of the two components a
// call for Init reached.
class NetTestCallsB : public engine::Component, public engine::NetworkCallReceiver {
 public:
  std::vector<std::string> calls;
  bool OnNetworkCall(std::string_view method, const std::vector<net::Value>&, const engine::NetworkCallInfo& info) override {
    if (method != "Init") return false;
    calls.push_back("B.Init from " + std::to_string(info.sender));
    return true;
  }
};
ENGINE_REGISTER_COMPONENT(NetTestCallsA)
ENGINE_REGISTER_COMPONENT(NetTestCallsB)

namespace {

class NetworkViewTest : public OnlineFixture {
 protected:
  // Matches the start of the name, so a suffix on a created object does no harm. Gives null when
  // the client has no ball, and the last match if there are several.
  engine::NetworkView* Ball(ClientWorld& c) {
    engine::NetworkView* found = nullptr;
    In(c, [&] {
      for (auto* v : engine::FindObjectsOfType<engine::NetworkView>())
        if (v->gameObject()->name().rfind("PF_NetTestBall", 0) == 0) found = v;
    });
    return found;
  }
  // Looks the ball up afresh on each call and gives null if the ball or the component is missing,
  // so a test has to know the ball exists before it dereferences the result.
  template <class T>
  T* On(ClientWorld& c) {
    auto* b = Ball(c);
    T* t = nullptr;
    if (b) In(c, [&] { t = b->GetComponent<T>(); });
    return t;
  }
};

TEST_F(NetworkViewTest, CallsReachTheNamedComponentAndAllRunsOnTheSenderBeforeTheSendReturns) {
  auto& a = AddClient("a");
  auto& b = AddClient("b");
  JoinFreeFlight(a);
  JoinFreeFlight(b);
  In(a, [&] {
    auto* go = NetworkRoomManager::InstantiateObject("PF_NetTestBall", {1, 2, 25}, engine::Quaternion::identity());
    ASSERT_NE(go, nullptr);
    auto* view = go->GetComponent<engine::NetworkView>();
    EXPECT_TRUE(view->IsMine());
    EXPECT_EQ(view->viewID(), 1001);
    view->RPC("NetTestCallsB", "Init", net::RpcTarget::All);
    // No step has run since the send, so the record can only come from a call made locally and at
    // once.
    EXPECT_EQ(go->GetComponent<NetTestCallsB>()->calls, std::vector<std::string>{"B.Init from 1"});
    view->RPC("NetTestCallsA", "Init", net::RpcTarget::Others, {int32_t{7}});
    EXPECT_TRUE(go->GetComponent<NetTestCallsA>()->calls.empty());
  });
  // The call to B was sent before the one to A. Once A's record is there, B's can be checked
  // without a further wait.
  ASSERT_TRUE(StepUntil([&] { return On<NetTestCallsA>(b) && !On<NetTestCallsA>(b)->calls.empty(); }));
  EXPECT_EQ(On<NetTestCallsA>(b)->calls, std::vector<std::string>{"A.Init from 1 7"});
  EXPECT_EQ(On<NetTestCallsB>(b)->calls, std::vector<std::string>{"B.Init from 1"});
  In(b, [&] { EXPECT_FALSE(Ball(b)->IsMine()); });
}

TEST_F(NetworkViewTest, ALateJoinerGetsTheObjectAndItsBufferedCallsAndStreamsMoveTheCopy) {
  auto& a = AddClient("a");
  JoinFreeFlight(a);
  engine::GameObject* mine = nullptr;
  In(a, [&] {
    mine = NetworkRoomManager::InstantiateObject("PF_NetTestBall", {0, 0, 25}, engine::Quaternion::identity());
    mine->GetComponent<engine::NetworkView>()->RPC("NetTestCallsA", "Init", net::RpcTarget::AllBuffered, {int32_t{1}});
  });
  // The creation and the buffered call need to reach the server before the late client joins, or
  // it would receive them live and not from the buffer.
  Step(3);
  auto& late = AddClient("late");
  JoinFreeFlight(late);
  ASSERT_TRUE(StepUntil([&] { return Ball(late) != nullptr; }));
  // There is no further wait once the ball exists, so the buffered call has to be replayed in the
  // same step as the creation.
  EXPECT_EQ(On<NetTestCallsA>(late)->calls, std::vector<std::string>{"A.Init from 1 1"});
  // Only the owner's object is moved. The late client's copy can reach x = 5 through the stream
  // alone.
  In(a, [&] { mine->transform()->SetLocalPosition({5, 0, 25}); });
  ASSERT_TRUE(StepUntil([&] {
    engine::Vector3 p{};
    In(late, [&] { p = Ball(late)->transform()->localPosition(); });
    return engine::Vector3::Distance(p, {5, 0, 25}) < 1e-3f;
  }));
}

TEST_F(NetworkViewTest, OwnershipHandOverReachesEveryClientsListener) {
  auto& a = AddClient("a");
  auto& b = AddClient("b");
  JoinFreeFlight(a);
  JoinFreeFlight(b);
  In(a, [&] { NetworkRoomManager::InstantiateObject("PF_NetTestBall", {}, engine::Quaternion::identity()); });
  ASSERT_TRUE(StepUntil([&] { return Ball(b) != nullptr; }));
  // Client b joined second and is therefore actor 2.
  In(a, [&] { Ball(a)->TransferOwnership(2); });
  ASSERT_TRUE(StepUntil([&] { return !On<NetTestCallsA>(b)->handOvers.empty(); }));
  // The old owner's listener has to run as well, and both sides record the new owner, 2.
  EXPECT_EQ(On<NetTestCallsA>(a)->handOvers, std::vector<int>{2});
  EXPECT_EQ(On<NetTestCallsA>(b)->handOvers, std::vector<int>{2});
  In(b, [&] { EXPECT_TRUE(Ball(b)->IsMine()); });
  In(a, [&] { EXPECT_FALSE(Ball(a)->IsMine()); });
}

TEST_F(NetworkViewTest, AResourceOffTheSceneListIsNotCreated) {
  auto& a = AddClient("a");
  JoinFreeFlight(a);
  In(a, [&] { EXPECT_EQ(NetworkRoomManager::InstantiateObject("TestThing", {}, engine::Quaternion::identity()), nullptr); });
  EXPECT_TRUE(a.Logged("network object \"TestThing\" is not on this scene's resource list: not created"));
}

TEST_F(NetworkViewTest, PausedMessagesWaitInOrderWhileTheLinkStaysAndComeWhenResumed) {
  auto& a = AddClient("a");
  auto& b = AddClient("b");
  JoinFreeFlight(a);
  In(b, [] { NetworkService::SetNickName("b"); });
  // The pause starts after a is in the room and before b joins, so b's arrival, its ball and both
  // calls all have to queue.
  In(a, [] { NetworkRoomManager::SetMessageQueueRunning(false); });
  JoinFreeFlight(b);
  In(b, [&] {
    auto* go = NetworkRoomManager::InstantiateObject("PF_NetTestBall", {}, engine::Quaternion::identity());
    auto* view = go->GetComponent<engine::NetworkView>();
    view->RPC("NetTestCallsA", "Init", net::RpcTarget::Others, {int32_t{1}});
    view->RPC("NetTestCallsA", "Init", net::RpcTarget::Others, {int32_t{2}});
  });
  uint32_t before = 0;
  In(a, [&] { before = NetworkService::ServerTimestamp(); });
  // Longer than the server would wait for a silent link: pings keep going while paused.
  Step(72 * 3);
  EXPECT_FALSE(a.Logged("PlayerEnteredRoom"));
  EXPECT_EQ(Ball(a), nullptr);
  In(a, [&] {
    EXPECT_TRUE(NetworkService::IsConnected());
    // Unsigned subtraction gives the right interval even if the timestamp wraps. Over the 216
    // steps the clock must gain more than 2500, so it keeps running during the pause.
    EXPECT_GT(NetworkService::ServerTimestamp() - before, 2500u);
    NetworkRoomManager::SetMessageQueueRunning(true);
  });
  // A single step has to deliver the whole backlog in order: the player first, then the ball, then
  // calls 1 and 2.
  Step(1);
  EXPECT_TRUE(a.Logged("PlayerEnteredRoom"));
  ASSERT_NE(Ball(a), nullptr);
  EXPECT_EQ(On<NetTestCallsA>(a)->calls, (std::vector<std::string>{"A.Init from 2 1", "A.Init from 2 2"}));
}

TEST_F(NetworkViewTest, ServerTimeFollowsTheServersClock) {
  auto& a = AddClient("a");
  // This is 4096 below the 32-bit wrap.
  serverNow = 0xFFFFF000u;  // wraps during the test
  JoinFreeFlight(a);
  Step(72 * 2);
  uint32_t client = 0;
  In(a, [&] { client = NetworkService::ServerTimestamp(); });
  // The signed cast keeps a small gap small across the wrap: a client at 5 and a server at
  // 0xFFFFFFFB differ by 10, not by about four billion.
  int32_t diff = static_cast<int32_t>(client - serverNow);
  EXPECT_LT(std::abs(diff), 100) << client << " vs " << serverNow;
}

TEST_F(NetworkViewTest, LeavingTheRoomTakesTheNetworkedObjectsAndPlayersAreListedAsActorMinusOne) {
  auto& a = AddClient("a");
  JoinFreeFlight(a);
  In(a, [&] { NetworkRoomManager::InstantiateObject("PF_NetTestBall", {}, engine::Quaternion::identity()); });
  In(a, [] { NetworkRoomManager::LeaveRoom(); });
  ASSERT_TRUE(StepUntil([&] { return a.Logged("LeftRoom"); }));
  // The ball is looked for one step after LeftRoom, which leaves time for the removal to finish.
  Step(1);
  EXPECT_EQ(Ball(a), nullptr);
  In(a, [] {
    EXPECT_EQ(NetworkService::LocalPlayer().actorNumber, -1);
    EXPECT_TRUE(NetworkRoomManager::GetPlayerList().empty());
  });
}

}  // namespace
