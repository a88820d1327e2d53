// The free-flight room on the online fixture with the shipped documents: clients that have
// joined one room open the room's master scene and its map, as the online entry leaves them
// (dispatch paused), and the scene flow starts the room. The avatars, plates, name list,
// emotes, volleys, targets and the boundary are then watched on every client.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/CapsuleCollider.h"
#include "flight/respawn/PlayerStatus.h"
#include "online/freeflight/FreeFlightPlayerModelManager.h"
#include "online/freeflight/FreeFlightSceneManager.h"
#include "online/freeflight/MultiPlayBattleBulletManager.h"
#include "online/freeflight/MultiPlayBattleManager.h"
#include "online/freeflight/MultiPlayTargetManager.h"
#include "online/freeflight/MultiPlayerNameList.h"
#include "online/freeflight/NameCandidateList.h"
#include "online/freeflight/NameCandidateManager.h"
#include "online/freeflight/PlayEreaManager.h"
#include "support/online/OnlineFixture.h"

using namespace onlinetest;
using engine::NetworkService;
using engine::Vector3;

namespace {

struct Player {
  int name1 = 0;
  int name2 = 6;
  int language = 10;
  bool backer = false;
  std::vector<uint8_t> ava{0, 0, 0, 200, 100, 50};
};

class FreeFlightRoomTest : public OnlineFixture {
 protected:
  // A client that picked its nickname, joined the room and took a colour, then opens the
  // free-flight room as the scene change does: its objects start, set-up runs, then the start.
  ClientWorld& Enter(const std::string& name, const Player& p = {}) {
    auto& c = AddClient(name);
    In(c, [&] {
      NetworkRoomManager::SetPlayerName(name);
      NetworkRoomManager::SetPlayerNameData(p.language, p.name1, p.name2);
      NetworkRoomManager::SetSelectAvatarData(p.ava);
      NetworkRoomManager::SetSelectBroomData(3);
      NetworkRoomManager::SetBacker(p.backer);
      // As the online entry does: in the room, a colour, then the network waits for the scene.
      NetworkRoomManager::JoinedRoom().Add([] {
        NetworkRoomManager::GetUsedTrajectoryColors(false);
        NetworkRoomManager::SetMessageQueueRunning(false);
      });
    });
    JoinFreeFlight(c);
    Step(2);
    In(c, [&] {
      engine::Object::DestroyImmediate(c.wrapper->gameObject());
      engine::Scene* master = engine::SceneManager::LoadScene("MS_NetTestInGame_en_US");
      ASSERT_NE(master, nullptr);
      ASSERT_NE(engine::SceneManager::LoadScene("SC_FreeFlight_01_Ombrahaven"), nullptr);
      engine::SceneManager::SetActiveScene(master);
      c.wrapper = engine::FindObjectOfType<NetworkRoomManager>();
    });
    Step(1);
    In(c, [&] {
      auto* room = engine::FindObjectOfType<FreeFlightSceneManager>();
      ASSERT_NE(room, nullptr);
      auto init = room->SceneInit();
      room->SceneStart();
    });
    Step(2);
    return c;
  }

  template <class T>
  static T* Find() {
    return engine::FindObjectOfType<T>(true);
  }
  // The copies of other players' avatars on this client.
  std::vector<FreeFlightPlayerModelManager*> Others(ClientWorld& c) {
    std::vector<FreeFlightPlayerModelManager*> out;
    In(c, [&] {
      for (auto* m : engine::FindObjectsOfType<FreeFlightPlayerModelManager>(true))
        if (!m->IsMine() && !m->IsDestroyRequested()) out.push_back(m);
    });
    return out;
  }
  FreeFlightPlayerModelManager* CopyOf(ClientWorld& c, int actor) {
    for (auto* m : Others(c))
      if (m->OwnerActor() == actor) return m;
    return nullptr;
  }
  FreeFlightPlayerModelManager* Own(ClientWorld& c) {
    FreeFlightPlayerModelManager* own = nullptr;
    In(c, [&] {
      for (auto* m : engine::FindObjectsOfType<FreeFlightPlayerModelManager>(true))
        if (m->IsMine()) own = m;
    });
    return own;
  }
  int PoolSize(ClientWorld& c) {
    int n = -1;
    In(c, [&] {
      if (auto* pool = engine::GameObject::FindWithTag("MultiPlay/NamePlates")) n = pool->transform()->childCount();
    });
    return n;
  }
  static std::string Dump(const ClientWorld& c) {
    std::string out;
    for (const auto& l : c.log)
      if (l.find("ListNum") == std::string::npos && l.find("あなた") == std::string::npos) out += l + "\n";
    return out;
  }
  bool AllSee(int others) {
    for (auto& c : clients)
      if (static_cast<int>(Others(*c).size()) != others) return false;
    return true;
  }
  void Call(ClientWorld& c, FreeFlightPlayerModelManager* m, const char* method, std::vector<net::Value> args) {
    In(c, [&] { m->GetComponent<engine::NetworkView>()->RPC(FreeFlightPlayerModelManager::kComponent, method, net::RpcTarget::Others, args); });
  }
};

TEST_F(FreeFlightRoomTest, StartSlotsFollowTheActorNumbersRemainders) {
  struct Case {
    int local;
    std::vector<int> actors;
    int slot;
  } cases[] = {
      {14, {1, 2, 3, 14}, 4},  // free remainder: its own
      {13, {1, 2, 3, 13}, 0},  // 3 shares remainder 3: the lowest free slot
      {13, {3, 10, 13}, 1},    // 0 and 3 taken
      {1, {1}, 1},
      {15, {10, 11, 12, 13, 14, 5, 16, 17, 18, 19, 15}, 5},  // every remainder taken: its own, shared
  };
  for (const auto& c : cases) EXPECT_EQ(FreeFlightSceneManager::StartSlot(c.local, c.actors), c.slot) << c.local;
}

TEST_F(FreeFlightRoomTest, PlatesShowThreeDigitsAndTheirPlayersWordsAndFrame) {
  struct Digits {
    int num, h, t, o;
  } digits[] = {{7, 0, 0, 7}, {12, 0, 1, 2}, {42, 0, 4, 2}, {1005, 0, 0, 5}, {1234, 2, 3, 4}, {-1, 0, 0, 0}};
  for (const auto& d : digits) {
    auto got = NameCandidateList::DigitsOf(d.num);
    EXPECT_EQ((std::vector<int>{got.hundreds, got.tens, got.ones}), (std::vector<int>{d.h, d.t, d.o})) << d.num;
  }
  // A player who picked English words is shown in English on a Japanese client; a backer's
  // plate has the backer frame; a player without name keys shows the number alone.
  auto& a = Enter("a", {2, 9, 10, true});
  auto& b = Enter("b", {4, 7, 22, false});
  ASSERT_TRUE(StepUntil([&] { return AllSee(1); }));
  In(b, [&] {
    auto* copy = CopyOf(b, 1);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->myNamePlate);
    auto* plate = copy->myNamePlate->transform()->GetChild(0)->gameObject()->GetComponent<NameCandidateManager>();
    ASSERT_NE(plate, nullptr);
    EXPECT_TRUE(plate->nameList_EN->canditateList0[2]->activeSelf());
    EXPECT_TRUE(plate->nameList_EN->canditateList1[3]->activeSelf());  // "Name2" 9 is the fourth second word
    for (auto& w : plate->nameList_JP->canditateList0) EXPECT_FALSE(w->activeSelf());
    EXPECT_TRUE(plate->backerFrame->activeSelf());
    EXPECT_FALSE(plate->nomalFrame->activeSelf());
    EXPECT_TRUE(plate->playerNumberList->canditateList0[1]->activeSelf());  // actor 1: 0 0 1
    EXPECT_TRUE(plate->playerNumberList->canditateList2[0]->activeSelf());

    engine::NetworkPlayer bare;
    bare.actorNumber = 12;
    EXPECT_FALSE(plate->ShowPlayer(bare));
    for (auto& w : plate->nameList_EN->canditateList0) EXPECT_FALSE(w->activeSelf());
    EXPECT_TRUE(plate->playerNumberList->canditateList1[1]->activeSelf());
    EXPECT_TRUE(plate->playerNumberList->canditateList0[2]->activeSelf());
  });
  (void)a;
}

TEST_F(FreeFlightRoomTest, AJoinerOfARoomOfThreeSeesThreeAvatarsWithPlatesAndTheListGainsThem) {
  Enter("a", {0, 6, 10, false, {0, 1, 2, 10, 20, 30}});
  Enter("b", {1, 7, 10, true, {1, 2, 1, 0, 0, 0}});
  Enter("c", {2, 8, 22, false, {99, 0, 0, 0, 0, 0}});
  auto& d = Enter("d");
  ASSERT_TRUE(StepUntil([&] { return AllSee(3); }));
  EXPECT_EQ(PoolSize(d), 9 - 3);
  EXPECT_EQ(d.Count("listAdd:1") + d.Count("listAdd:2") + d.Count("listAdd:3"), 3);
  In(d, [&] {
    auto* list = Find<MultiPlayerNameList>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->playerActorNumberList[0], 4);  // the local player on plate 0
    EXPECT_EQ((std::vector<int>(list->playerActorNumberList.begin() + 1, list->playerActorNumberList.begin() + 5)),
              (std::vector<int>{1, 2, 3, -1}));
  });
  // Each copy is built from its owner's bytes; the special avatar keeps only its own body.
  auto* a = CopyOf(d, 1);
  auto* b = CopyOf(d, 2);
  auto* c = CopyOf(d, 3);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->avatarData[0], 0);
  EXPECT_EQ(b->avatarData[0], 1);
  EXPECT_EQ(c->avatarData[0], 99);
  In(d, [&] {
    EXPECT_TRUE(a->avatarBody[0]);
    EXPECT_FALSE(a->avatarBody[1]);  // bodies not chosen are destroyed
    EXPECT_FALSE(c->avatarHair[0]);
    EXPECT_TRUE(c->avatarBody[3]);
    EXPECT_EQ(a->hairColor.g, 20 / 255.0f);
  });
  // A backer takes a counted colour slot like anyone; its trail shows colour 4 elsewhere.
  In(d, [&] {
    auto counters = std::get<net::IntArray>(NetworkService::RoomProperties().at("UsedTrajectoryColors"));
    EXPECT_EQ(counters[0] + counters[1] + counters[2] + counters[3], 4);
    EXPECT_EQ(NetworkService::Player(2)->Get<int32_t>("Backer"), 1);
    EXPECT_GE(b->myTrajectoryColor, 0);
    EXPECT_LE(b->myTrajectoryColor, 3);
  });
  EXPECT_EQ(FreeFlightPlayerModelManager::BroomOffsetFor(0), (Vector3{0, 0.04f, 0.09f}));
  EXPECT_EQ(FreeFlightPlayerModelManager::BroomOffsetFor(1), (Vector3{0, 0.08f, 0.09f}));
  EXPECT_EQ(FreeFlightPlayerModelManager::BroomOffsetFor(99), (Vector3{0, 0.08f, 0.09f}));
}

TEST_F(FreeFlightRoomTest, RemoteAvatarBytesAreCheckedBeforeTheBuild) {
  struct Case {
    std::vector<uint8_t> bytes;
    std::array<uint8_t, 6> built;
    bool problem;
  } cases[] = {
      {{1, 3, 4, 9, 8, 7}, {1, 3, 4, 9, 8, 7}, false},
      {{99, 0, 0, 0, 0, 0}, {99, 0, 0, 0, 0, 0}, false},
      {{7, 1, 1, 0, 0, 0}, {0, 1, 1, 0, 0, 0}, true},  // unknown body
      {{1, 9, 1, 0, 0, 0}, {1, 0, 1, 0, 0, 0}, true},  // unknown hair
      {{1, 1, 5, 0, 0, 0}, {1, 1, 0, 0, 0, 0}, true},  // unknown skin (five skins)
      {{1, 1, 1}, {0, 0, 0, 0, 0, 0}, true},           // not 6 bytes
      {{}, {0, 0, 0, 0, 0, 0}, true},
  };
  for (const auto& c : cases) {
    std::string problem;
    EXPECT_EQ(FreeFlightPlayerModelManager::CheckedAvatar(c.bytes, 5, &problem), c.built);
    EXPECT_EQ(!problem.empty(), c.problem) << problem;
  }
  // Over the network: a copy of a player whose "Ava" is 3 bytes is the first avatar, logged.
  Enter("a", {0, 6, 10, false, {2, 2, 2}});
  auto& b = Enter("b");
  ASSERT_TRUE(StepUntil([&] { return AllSee(1); }));
  EXPECT_EQ(CopyOf(b, 1)->avatarData[0], 0);
  EXPECT_TRUE(b.Logged("actor 1: \"Ava\" of 3 bytes, not 6: the first avatar is shown"));
}

TEST_F(FreeFlightRoomTest, TwoEmotesInOneFrameShowTheSecondIconAndSetBothTriggers) {
  auto& a = Enter("a");
  auto& b = Enter("b");
  ASSERT_TRUE(StepUntil([&] { return AllSee(1); })) << Dump(a) << Dump(b);
  auto* own = Own(a);
  Call(a, own, "PlayEmote", {int32_t{0}});
  Call(a, own, "PlayEmote", {int32_t{3}});
  auto* copy = CopyOf(b, 1);
  ASSERT_TRUE(StepUntil([&] { return copy->isEmote; }));
  In(b, [&] {
    EXPECT_EQ(copy->emoteNum, 3);
    EXPECT_FALSE(copy->EmoteObject[0]->activeSelf());
    EXPECT_TRUE(copy->EmoteObject[3]->activeSelf());
    ASSERT_TRUE(copy->animator);
    EXPECT_TRUE(copy->animator->IsTriggerSet("speedUp"));
    EXPECT_TRUE(copy->animator->IsTriggerSet("emo_Surprise"));
  });
  // The icon goes after a second.
  Step(static_cast<int>(1.2 / kFrame));
  In(b, [&] {
    EXPECT_FALSE(copy->isEmote);
    EXPECT_FALSE(copy->EmoteObject[3]->activeSelf());
  });
}

TEST_F(FreeFlightRoomTest, CallsOnAnAvatarCountOnlyFromItsOwnerAndAResetFreesTheSendersSlotOnly) {
  auto& a = Enter("a");
  auto& b = Enter("b");
  auto& c = Enter("c");
  ASSERT_TRUE(StepUntil([&] { return AllSee(2); }));
  // b calls on its copy of a's avatar: the server stamps b as the sender; a's copies drop it.
  Call(b, CopyOf(b, 1), "PlayEmote", {int32_t{2}});
  Step(5);
  EXPECT_FALSE(CopyOf(c, 1)->isEmote);
  EXPECT_TRUE(c.Logged("call PlayEmote on the avatar of actor 1 from actor 2: dropped"));
  // Arguments of the wrong types are dropped whoever sends them.
  Call(a, Own(a), "BulletShoot", {std::string("x"), int32_t{1}});
  Call(a, Own(a), "PlayEmote", {std::string("2")});
  Step(5);
  EXPECT_TRUE(c.Logged("call BulletShoot from actor 1: not (positions, velocities, int, float, int), dropped"));
  EXPECT_FALSE(CopyOf(c, 1)->isEmote);
  // "ResetBulletStatus" naming actor 2 frees the sender's (1) slot, never 2's.
  In(c, [&] {
    auto* bm = Find<MultiPlayBattleManager>();
    bm->FirstFire(1, 10, 1, 1);
    bm->FirstFire(2, 10, 1, 1);
  });
  Call(a, Own(a), "ResetBulletStatus", {int32_t{2}});
  Step(5);
  In(c, [&] {
    auto* bm = Find<MultiPlayBattleManager>();
    EXPECT_EQ((std::vector<int>{bm->playerNumber[0], bm->playerNumber[1]}), (std::vector<int>{0, 2}));
  });
}

TEST_F(FreeFlightRoomTest, ARemoteVolleyDownsTargetsAndIsBoundedInCountValuesSizeAndPace) {
  auto& a = Enter("a");
  auto& b = Enter("b");
  ASSERT_TRUE(StepUntil([&] { return AllSee(1); }));
  // a's volley, as its wand sends it, straight at one of b's targets.
  Vector3 at{};
  In(b, [&] { at = engine::GameObject::Find("Target_05")->transform()->position(); });
  const Vector3 from = at + Vector3{0, 0, -20};
  std::vector<Vector3> pos(10, from), vel(10, Vector3{0, 0, 60});
  In(a, [&] { Own(a)->FireBullet(pos, vel, 60, 1, 1); });
  auto* target = [&] {
    MultiPlayTargetManager* t = nullptr;
    In(b, [&] { t = engine::GameObject::Find("Target_05")->GetComponent<MultiPlayTargetManager>(); });
    return t;
  }();
  ASSERT_TRUE(StepUntil([&] { return target->isHit; }, 200));
  EXPECT_TRUE(b.Logged("target down: Target_05"));
  // Down, its collider is off: another volley passes through it.
  In(b, [&] { EXPECT_FALSE(target->ghostCollider->enabled()); });

  In(b, [&] {
    auto* bm = Find<MultiPlayBattleBulletManager>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Vector3> three(3, Vector3{0, 0, 0});
    struct Case {
      const char* what;
      std::vector<Vector3> p, v;
      float size;
      int count;
      int fired;
    } cases[] = {
        {"a count past the arrays", three, three, 1, 1000, 3},
        {"an entry that is not finite", {{0, 0, 0}, {nan, 0, 0}, {0, 0, 0}}, three, 1, 3, 2},
        {"a negative count", three, three, 1, -4, 0},
        {"a size that is not finite", three, three, nan, 3, 0},
        {"a huge size, clamped", three, three, 1e30f, 1, 1},
    };
    int sender = 10;
    for (const auto& c : cases) {
      EXPECT_EQ(bm->OtherPlayerFireBullet(c.p, c.v, 0, c.size, c.count, ++sender), c.fired) << c.what;
    }
    EXPECT_EQ(bm->otherBulletSize, bm->remoteBulletSizeMax);
    // One volley per sender per interval.
    EXPECT_EQ(bm->OtherPlayerFireBullet(three, three, 0, 1, 1, 90), 1);
    EXPECT_EQ(bm->OtherPlayerFireBullet(three, three, 0, 1, 1, 90), 0);
    EXPECT_EQ(bm->OtherPlayerFireBullet(three, three, 0, 1, 1, 91), 1);
  });
}

TEST_F(FreeFlightRoomTest, ADryPoolFiresWhatIsIdleAndTheCountSentIsTheNumberFired) {
  auto& a = Enter("a");
  In(a, [&] {
    auto* bm = Find<MultiPlayBattleBulletManager>();
    ASSERT_EQ(bm->bulletNum, 60);
    EXPECT_EQ(MultiPlayBattleBulletManager::PoolSizeFor(3), 50);
    EXPECT_EQ(MultiPlayBattleBulletManager::PoolSizeFor(4), 100);
    // The weapon's count is clamped to a volley of 1 to 10 and a wait of at least 0.
    TotallingOfBattleSkillStruct t;
    t.bulletFireNum = 25;
    t.bulletFireInterval = -1;
    t.bulletSpeed = 60;
    t.bulletSize = 1;
    bm->SetExternalParameter(t);
    EXPECT_EQ(bm->numOfBulletFire, 10);
    EXPECT_EQ(bm->bulletFireInterval, 0);
    bm->numOfBulletFire = 1;  // the aim points were built for the shipped weapon's one bullet
    int fired = 0;
    for (int i = 0; i < 61; ++i) fired += bm->FireBullet();
    EXPECT_EQ(fired, 60);
    EXPECT_EQ(bm->FireBullet(), 0);
    EXPECT_EQ(bm->FlyingBulletCount(), 60);
  });
  // No equipped skill: the designers' defaults.
  In(a, [&] {
    auto* m = Find<MultiPlayBattleManager>();
    EXPECT_EQ(m->totallingOfBattleSkillStruct.bulletFireNum, m->bulletFireNumDefault);
    EXPECT_EQ(m->totallingOfBattleSkillStruct.bulletSpeed, m->bulletSpeedDefault);
    EXPECT_EQ(m->bulletType, MultiPlayBattleManager::BulletType::BULLET);
  });
}

TEST_F(FreeFlightRoomTest, APlayerWhoDropsOutLeavesNoPlateNoListEntryAndNoBulletSlot) {
  auto& a = Enter("a");
  Enter("b");
  auto& c = Enter("c");
  Enter("d");
  Enter("e");
  ASSERT_TRUE(StepUntil([&] { return AllSee(4); }));
  In(a, [&] { Find<MultiPlayBattleManager>()->FirstFire(3, 10, 1, 1); });
  EXPECT_EQ(PoolSize(a), 9 - 4);
  auto plates = [&] {
    std::vector<int> out;
    In(a, [&] {
      auto& l = Find<MultiPlayerNameList>()->playerActorNumberList;
      out.assign(l.begin(), l.begin() + 5);
    });
    return out;
  };
  EXPECT_EQ(plates(), (std::vector<int>{1, 2, 3, 4, 5}));
  // c (on plate 2) loses its connection without its leave calls.
  In(c, [] { NetworkService::Disconnect(); });
  ASSERT_TRUE(StepUntil([&] { return Others(a).size() == 3; }));
  Step(2);
  EXPECT_TRUE(a.Logged("Return NamePlate"));
  EXPECT_EQ(PoolSize(a), 9 - 3);
  EXPECT_EQ(plates(), (std::vector<int>{1, 2, 4, 5, -1}));  // the later players move up one plate
  In(a, [&] { EXPECT_EQ(Find<MultiPlayBattleManager>()->playerNumber[0], 0); });
}

TEST_F(FreeFlightRoomTest, AloneTheListShowsOnlyTheLocalPlayerAndTenFillEveryPlate) {
  auto& first = Enter("p1");
  In(first, [&] {
    auto& l = Find<MultiPlayerNameList>()->playerActorNumberList;
    EXPECT_EQ(l[0], 1);
    for (int i = 1; i < 10; ++i) EXPECT_EQ(l[i], -1) << i;
  });
  for (int i = 2; i <= 10; ++i) Enter("p" + std::to_string(i));
  ASSERT_TRUE(StepUntil([&] { return AllSee(9); }, 600));
  // The fifth player is on its own plate 0 wherever it stands in the room's order.
  In(*clients[4], [&] {
    auto& l = Find<MultiPlayerNameList>()->playerActorNumberList;
    EXPECT_EQ((std::vector<int>(l.begin(), l.end())), (std::vector<int>{5, 1, 2, 3, 4, 6, 7, 8, 9, 10}));
  });
  EXPECT_EQ(PoolSize(*clients[4]), 0);
}

TEST_F(FreeFlightRoomTest, TheBoundaryCountsThreeUnheldSecondsAndTheAlarmRisesToHalf) {
  auto& a = Enter("a");
  In(a, [&] {
    auto* area = Find<PlayEreaManager>();
    ASSERT_NE(area, nullptr);
    area->PlayerExit(100, 40, -200);
    // The respawn point faces the fixed point at the exit's height.
    Vector3 f = area->respwanPosition->forward();
    Vector3 want = (Vector3{225, 40, -318} - Vector3{100, 40, -200}).normalized();
    EXPECT_NEAR(f.x, want.x, 1e-3f);
    EXPECT_NEAR(f.y, 0, 1e-3f);
    EXPECT_NEAR(f.z, want.z, 1e-3f);
    EXPECT_EQ(area->audioVolume, 0);  // the first alarm starts at the scene's volume
  });
  Step(static_cast<int>(1.1 / kFrame));
  In(a, [&] {
    auto* area = Find<PlayEreaManager>();
    EXPECT_NEAR(area->audioVolume, 0.5f, 0.02f);
    // Held (a dialog): no time counts.
    area->playerStatus->isForcedStop = true;
  });
  Step(static_cast<int>(3 / kFrame));
  EXPECT_FALSE(a.Logged("TimeOut"));
  In(a, [&] { Find<PlayEreaManager>()->playerStatus->isForcedStop = false; });
  Step(static_cast<int>(2.5 / kFrame));
  EXPECT_TRUE(a.Logged("TimeOut"));
  In(a, [&] {
    auto* area = Find<PlayEreaManager>();
    area->PlayerEnter();
    EXPECT_FALSE(area->isRespawn);
    // Right above the fixed point there is no way to face it: the turn stays.
    area->respwanPosition->SetEulerAngles({0, 33, 0});
    area->PlayerExit(225, 80, -318);
    EXPECT_NEAR(area->respwanPosition->eulerAngles().y, 33, 1e-3f);
  });
}

}  // namespace

namespace {

// The play area is the walls' volume: a player is outside only once it has left that volume,
// wherever it flies within it (the area was four slabs round the edge, so a player who flew
// into one and turned back inside was counted out and taken back to where it turned).
TEST_F(FreeFlightRoomTest, OnlyLeavingTheAreasVolumeCountsAsOutside) {
  auto& a = Enter("a");
  auto place = [&](Vector3 p) {
    In(a, [&] {
      engine::GameObject* player = engine::GameObject::FindWithTag("Player");
      ASSERT_NE(player, nullptr);
      player->transform()->SetPosition(p);
    });
    Step(3);
  };
  auto outside = [&] {
    bool out = false;
    In(a, [&] { out = Find<PlayEreaManager>()->isEreaOut; });
    return out;
  };
  const Vector3 centre{225, 70, -318};
  struct Leg {
    Vector3 at;
    bool out;
    const char* where;
  };
  for (const Leg& leg : {Leg{centre, false, "the middle of the map"}, Leg{centre + Vector3{0, 0, 430}, false, "just inside the north side"},
                         Leg{centre, false, "back in the middle"}, Leg{centre + Vector3{-430, 0, 0}, false, "just inside the west side"},
                         Leg{centre + Vector3{0, 0, 600}, true, "beyond the north side"}, Leg{centre, false, "home again"}}) {
    place(leg.at);
    EXPECT_EQ(outside(), leg.out) << leg.where;
  }
}

}  // namespace
