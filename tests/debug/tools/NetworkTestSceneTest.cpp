/*
 * Takes simulated clients into one room and through the network test scene, and checks the list of
 * player names, where each client's own test player stands, and what a departure changes. Start
 * joins the room, replaces the scene the client came in by with the test scene, and calls
 * SceneStart a frame later. Work on a client's objects runs inside In, while Step and StepUntil
 * move time on. News from another client has to travel first, so it is waited for. Slots and
 * OwnTestPlayer read the outcome back from a client's scene.
 */
#include <gtest/gtest.h>

#include "debug/tools/NetworkTestSceneManager.h"
#include "debug/tools/TestMultiPlayerNameList.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/input/Keyboard.h"
#include "engine/net/NetworkView.h"
#include "engine/render/TextMesh.h"
#include "support/online/OnlineFixture.h"

using namespace onlinetest;
using engine::NetworkService;

namespace {

class NetworkTestSceneTest : public OnlineFixture {
 protected:
  void SetUp() override {
    // Added before the base SetUp, so the setting is in place while the fixture sets itself up.
    serverConfig.allowedResources.insert("PF_TestMultiPlayer");
    OnlineFixture::SetUp();
  }
  // A client that joins the test room, then opens the network test scene as the way in does:
  // the scene's objects start, then the scene does.
  ClientWorld& Start(const std::string& nickname, const std::function<void()>& beforeStart = {}) {
    auto& c = AddClient(nickname);
    In(c, [&] { NetworkService::SetNickName(nickname); });
    JoinFreeFlight(c, 0, true);
    In(c, [&] {
      // The way in's scene ends (its wrapper with it) before the test scene's wrapper wakes.
      engine::Object::DestroyImmediate(c.wrapper->gameObject());
      engine::Scene* scene = engine::SceneManager::LoadScene("NetworkTest");
      ASSERT_NE(scene, nullptr);
      engine::SceneManager::SetActiveScene(scene);
      // Runs with the test scene active but before its first frame, so a rig created here is
      // already there when the scene starts.
      if (beforeStart) beforeStart();
    });
    Step(1);
    In(c, [&] { engine::FindObjectOfType<NetworkTestSceneManager>()->SceneStart(); });
    Step(2);
    return c;
  }
  std::vector<std::string> Slots(ClientWorld& c) {
    std::vector<std::string> out;
    In(c, [&] {
      // A missing text reads as "?", which keeps it apart from a slot that is merely blank.
      for (auto& t : engine::FindObjectOfType<TestMultiPlayerNameList>()->playerNameTexts) out.push_back(t ? t->text() : "?");
    });
    return out;
  }
  engine::GameObject* OwnTestPlayer(ClientWorld& c) {
    engine::GameObject* mine = nullptr;
    In(c, [&] {
      // The result stays null if no view belongs to this client; the tests check for that before
      // using it.
      for (auto* v : engine::FindObjectsOfType<engine::NetworkView>())
        if (v->IsMine()) mine = v->gameObject();
    });
    return mine;
  }
};

TEST_F(NetworkTestSceneTest, DisplayNamesCarryTheActorNumberInThreeDigits) {
  struct Case {
    int actor;
    const char* shown;
  } cases[] = {{7, "007 x"}, {42, "042 x"}, {123, "123 x"}, {-1, "-01 x"}};
  // The minus sign counts towards the three places, so -1 becomes "-01".
  for (const auto& c : cases) EXPECT_EQ(TestMultiPlayerNameList::DisplayName(c.actor, "x"), c.shown);
}

TEST_F(NetworkTestSceneTest, TwoClientsListEachOtherAndTheOneWhoPressesF12LeavesTheOtherWithBlankSlots) {
  auto& a = Start("alice");
  EXPECT_TRUE(a.Logged("@@@@ Player Number : 1"));
  EXPECT_TRUE(a.Logged("Your Name: 001 alice"));
  auto& b = Start("bob");
  ASSERT_TRUE(StepUntil([&] { return a.Logged("@@@@ other player name : bob"); }));
  EXPECT_TRUE(b.Logged("@@@@ Player Number : 2"));
  EXPECT_TRUE(b.Logged("listAdd:001 alice"));
  EXPECT_TRUE(b.Logged("listAdd:002 bob"));
  // The slots are written when the list starts and when a player leaves, not on arrival.
  EXPECT_EQ(Slots(b)[0], "002 bob");
  EXPECT_EQ(Slots(b)[1], "001 alice");
  EXPECT_EQ(Slots(b)[2], "  ");

  // Pressed in bob's world only, and held for two frames so that his scene sees it.
  In(b, [] { engine::Keyboard::Press(engine::KeyCode::F12); });
  Step(2);
  In(b, [] { engine::Keyboard::Release(engine::KeyCode::F12); });
  ASSERT_TRUE(StepUntil([&] { return b.Logged("Disconnected") && a.Logged("PlayerLeftRoom"); }));
  EXPECT_EQ(Slots(a)[1], "  ");
  In(b, [] { EXPECT_FALSE(NetworkService::IsMessageQueueRunning()); });
}

TEST_F(NetworkTestSceneTest, WithTheRigTurnedTheTestPlayerIsMirroredAndFacesBack) {
  auto& a = Start("alice", [] {
    auto* rig = engine::GameObject::Create("PF_PlayerRig");
    rig->transform()->SetLocalEulerAngles({0, 90, 0});
  });
  auto* mine = OwnTestPlayer(a);
  ASSERT_NE(mine, nullptr);
  // The rig's quarter turn puts the player at z -25 facing back, and the manager takes on the same
  // 90 degrees. Bob's unturned rig below gives z 25.
  In(a, [&] {
    EXPECT_FLOAT_EQ(mine->transform()->position().z, -25.0f);
    EXPECT_NEAR(mine->transform()->eulerAngles().y, 180.0f, 1e-3f);
    EXPECT_NEAR(engine::FindObjectOfType<NetworkTestSceneManager>()->transform()->localEulerAngles().y, 90.0f, 1e-3f);
  });
  auto& b = Start("bob", [] { engine::GameObject::Create("PF_PlayerRig"); });
  auto* other = OwnTestPlayer(b);
  ASSERT_NE(other, nullptr);
  In(b, [&] { EXPECT_FLOAT_EQ(other->transform()->position().z, 25.0f); });
}

TEST_F(NetworkTestSceneTest, APlayerLeavingTakesOnlyTheFirstEntryWithItsUserId) {
  auto& a = Start("alice");
  In(a, [] {
    auto* list = engine::FindObjectOfType<TestMultiPlayerNameList>();
    engine::NetworkPlayer p;
    p.userId = "user-9";
    p.nickName = "twice";
    // The same user id goes in twice. LeftPlayer returns how many entries remain, so one fewer
    // than before means the second copy stayed.
    list->AddPlayer(p);
    list->AddPlayer(p);
    size_t before = list->listPlayer.size();
    EXPECT_EQ(list->LeftPlayer(p), static_cast<int>(before - 1));
  });
}

}  // namespace
