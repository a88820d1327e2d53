/*
 * Runs the decisions racers make about items: when to spend one, when to shoot at the player and
 * when to chase a box. SetUp lays a straight course of pass points, and Racer wires a racer to
 * that course, the race manager, the voices and a pool that records shots. Tests advance frames
 * and call the manager by hand, so a decision falls only where the test asks for one. Curses and
 * shots happen in two steps, a voice line and then the delayed effect, and the delay runs on
 * unscaled time. Results are read from the condition counts per flight slot, the recorded shots
 * and the log.
 */
#include "race/racers/ItemUseAIManager.h"

#include <gtest/gtest.h>

#include "engine/Time.h"
#include "race/course/PassPoint.h"
#include "race/course/PassPointManager.h"
#include "race/items/ItemGeneratePoint.h"
#include "race/items/ItemLotService.h"
#include "race/items/ItemsFixture.h"
#include "race/racers/RacerBulletPool.h"
#include "race/voice/InGameVoiceManager.h"

using engine::GameObject;
using engine::Vector3;
using ITEM = ItemLot::ITEM;
using Key = SingleRaceSceneManager::SingleRacePersonKey;

namespace {

// Takes the place of the racers' bullet pool and fires nothing. It is also a component, so it can
// live on an object and be passed on through InterfaceOf.
class FakePool : public engine::Component, public RacerBulletPool {
 public:
  struct Shot {
    int type;
    Vector3 position;
    float time;
  };
  std::vector<Shot> shots;
  // Stamped with unscaled time, because a shot may leave while the race is paused and game time
  // stands still.
  void FireNPCBullet(int type, Vector3 position) override { shots.push_back({type, position, engine::Time::unscaledTime()}); }
};

// The racer's partner's curse line, which the voice manager is asked to play.
constexpr const char* kCurseLine = "VOD_1PRace_SpeedDown2PC_";

// Point i stands at z = 20 * (i + 1) and is 20 * (29 - i) from the goal. Point 0 is thus at 20
// with 580 to go, and point 29 at 600 is the goal.
class ItemUseAIManagerTest : public items_test::ItemsFixture {
 protected:
  static constexpr int kPoints = 30;
  static constexpr float kSpacing = 20.0f;

  void SetUp() override {
    ItemsFixture::SetUp();
    StartMagicScene();
    ai = GameObject::Create("PF_ItemUseAIManager")->AddComponent<ItemUseAIManager>();
    voices = GameObject::Create("Voices")->AddComponent<InGameVoiceManager>();
    pool = GameObject::Create("NPCBullets")->AddComponent<FakePool>();
    // A course along +z: a point every 20 m, the last the goal.
    GameObject* parent = GameObject::Create(PassPointManager::kPassPointParentName);
    for (int i = 0; i < kPoints; ++i) {
      GameObject* go = GameObject::Create("PassPoint_" + std::to_string(i), parent->transform());
      go->transform()->SetPosition({0, 0, kSpacing * static_cast<float>(i + 1)});
      auto* p = go->AddComponent<PassPoint>();
      p->sectionInfoID = "a";
      p->sectionInfoType = i == 0 ? "start" : (i == kPoints - 1 ? "end" : "");
      p->IsGoalPassPoint = i == kPoints - 1;
      p->passFindingInfoDistanceToGoal = kSpacing * static_cast<float>(kPoints - 1 - i);
    }
    course = GameObject::Create("PassPointManager")->AddComponent<PassPointManager>();
    course->InitInTutorial();
    // Point indexes the list without a check, so a course that was not collected in full has to
    // stop the test here.
    ASSERT_EQ(course->allPassPointList.size(), static_cast<size_t>(kPoints));
    race->player = player;
    race->passPointManager = course;
  }

  PassPoint* Point(int i) const { return course->allPassPointList[static_cast<size_t>(i)].get(); }

  SingleRaceCPU* Racer(int npcID, Vector3 at = {500, 0, 0}) {
    SingleRaceCPU* r = AddRacer(npcID, at);
    // The id doubles as the person key, so Racer(1) matches the entry a test places for CPU1.
    r->personKey = static_cast<Key>(npcID);
    r->characterID = npcID;
    r->passPointManager = course;
    r->singleRaceSceneManager = race;
    r->dealMagicEffectManager = deal;
    r->inGameVoiceManager = voices;
    r->npcBulletManager = InterfaceOf<RacerBulletPool>(pool);
    r->targetPassPoint = Point(0);
    return r;
  }
  void Give(SingleRaceCPU* r, ITEM item) {
    r->hasItem = true;
    r->hasItemID = static_cast<int>(item);
    // The holding time starts at 0 here, so frame counts in the tests measure it from this call.
    r->itemElapsedTimer = 0;
  }
  // Frames in which the racer's states would spend items.
  void SpendFrames(SingleRaceCPU* r, int n) {
    // Time moves first and the decision follows, once per frame.
    for (int i = 0; i < n; ++i) {
      RunFrames(1);
      ai->TryUseMagic(*r);
    }
  }
  // A smaller distance to the goal means further ahead. Entries are appended, so a test that
  // places the same racer again has to drop the old entry first.
  void Place(Key key, float distanceToGoal) {
    SingleRaceSceneManager::PersonStruct s;
    s.personKey = key;
    s.distanceToGoal = distanceToGoal;
    race->characterStructList.push_back(s);
  }
  // Slot 0 is the player and slots 1 to 3 are the racers by id.
  int Conditions(int slot) const { return fsm->flightStatusConditions[slot].Count(); }

  ItemUseAIManager* ai = nullptr;
  InGameVoiceManager* voices = nullptr;
  FakePool* pool = nullptr;
  PassPointManager* course = nullptr;
};

TEST_F(ItemUseAIManagerTest, ACurseIsVoicedAtFourSecondsAndCastOneSecondLaterEvenThroughAPause) {
  SingleRaceCPU* r = Racer(1);
  Give(r, ITEM::CURSE_OF_WITCH);
  int frames = 0;
  while (r->hasItem && frames < 72 * 10) {
    // Checked before each step, so the voice line may not come while the item is still held.
    EXPECT_FALSE(log.ContainsSubstring(kCurseLine));
    SpendFrames(r, 1);
    ++frames;
  }
  // Held until the first step with 4 s or more.
  EXPECT_NEAR(frames * kFrame, 4.0, 1.5 * kFrame);
  EXPECT_GE(r->itemElapsedTimer, 4.0f);
  EXPECT_EQ(r->hasItemID, 0);
  EXPECT_TRUE(log.ContainsSubstring(kCurseLine));
  EXPECT_EQ(Conditions(0), 0);

  // The race pauses: the cast still comes 1 s after the voice.
  engine::Time::SetTimeScale(0.0f);
  // The waits of 0.9 s and 0.2 s lie on either side of the one-second delay. With the time scale
  // at 0, only unscaled time can bring the cast.
  RunSeconds(0.9);
  EXPECT_EQ(Conditions(0), 0);
  RunSeconds(0.2);
  // Everyone else is cursed, never the caster.
  EXPECT_EQ(Conditions(0), 1);
  EXPECT_EQ(Conditions(2), 1);
  EXPECT_EQ(Conditions(3), 1);
  EXPECT_EQ(Conditions(1), 0);
  engine::Time::SetTimeScale(1.0f);
  // Leaves time for a second cast that must not happen.
  RunSeconds(2);
  EXPECT_EQ(Conditions(0), 1);  // once
}

TEST_F(ItemUseAIManagerTest, ARacerGoneBeforeItsCurseCastsNothing) {
  SingleRaceCPU* r = Racer(2);
  Give(r, ITEM::CURSE_OF_WITCH);
  // Two frames beyond four seconds: the curse has been spent, but its cast is still nearly a
  // second away when the racer is destroyed.
  SpendFrames(r, 72 * 4 + 2);
  ASSERT_FALSE(r->hasItem);
  engine::Object::Destroy(r->gameObject());  // a retry tears the scene down
  RunSeconds(2);
  EXPECT_EQ(Conditions(0), 0);
}

TEST_F(ItemUseAIManagerTest, DashesWaitForAStraightAndTheLongDashCursesInstead) {
  struct Case {
    ITEM item;
    int ownConditions;    // the racer's own dash
    int playerConditions; // the curse on the others, 1 s later
  } cases[] = {{ITEM::MUSHROOM_DASH, 1, 0}, {ITEM::LONG_DASH, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(engine::EnumName(c.item));
    // Rebuilds the whole scene, so conditions left by the first case do not count in the second.
    // The framework's own TearDown then closes the last SetUp.
    TearDown();
    SetUp();
    SingleRaceCPU* r = Racer(3);
    Give(r, c.item);
    r->IsStraighCurrentRoute = false;
    // Eight seconds is far beyond the three a dash needs, so only the winding route holds it back.
    // The timer keeps counting meanwhile, which lets the first straight step spend the item.
    SpendFrames(r, 72 * 8);
    EXPECT_TRUE(r->hasItem);  // a winding course: held
    EXPECT_GT(r->itemElapsedTimer, 7.9f);
    r->IsStraighCurrentRoute = true;
    SpendFrames(r, 1);
    EXPECT_FALSE(r->hasItem);  // spent in the first straight step
    EXPECT_EQ(Conditions(3), c.ownConditions);
    // Just past the one-second delay of a curse. The long dash reaches the player as a curse and
    // gives the racer no dash of its own.
    RunSeconds(1.1);
    EXPECT_EQ(Conditions(0), c.playerConditions);
    EXPECT_EQ(Conditions(3), c.ownConditions);
  }
}

TEST_F(ItemUseAIManagerTest, ADashIsNotSpentInItsFirstThreeSeconds) {
  SingleRaceCPU* r = Racer(1);
  Give(r, ITEM::MUSHROOM_DASH);
  r->IsStraighCurrentRoute = true;
  // 214 frames stop just short of three seconds, which is 216 frames; the four below go past it.
  SpendFrames(r, 72 * 3 - 2);
  EXPECT_TRUE(r->hasItem);
  SpendFrames(r, 4);
  EXPECT_FALSE(r->hasItem);
  EXPECT_EQ(Conditions(1), 1);
  // With nothing held the timer rests at 0.
  SpendFrames(r, 1);
  EXPECT_EQ(r->itemElapsedTimer, 0.0f);
}

TEST_F(ItemUseAIManagerTest, KindsABoxNeverGivesAreKeptForever) {
  for (ITEM item : {ITEM::NORMAL_DASH, ITEM::BULLET, ITEM::THORN_BALL, ITEM::START_DASH}) {
    SingleRaceCPU* r = Racer(1);
    Give(r, item);
    r->IsStraighCurrentRoute = true;
    // Six seconds on a straight pass both the three-second and the four-second limit, so the kind
    // of item is what keeps it unspent.
    SpendFrames(r, 72 * 6);
    EXPECT_TRUE(r->hasItem) << engine::EnumName(item);
    EXPECT_EQ(r->hasItemID, static_cast<int>(item));
    engine::Object::DestroyImmediate(r->gameObject());
    // The list would otherwise still hold the destroyed racer when the next one is added under the
    // same id.
    race->CurrentRaceNPCList.clear();
  }
}

TEST_F(ItemUseAIManagerTest, TheTimingRulesAsAQuery) {
  // Items 1 and 3 need three seconds and a straight, and item 2 needs four seconds on any course.
  // Item 4 ignores the holding time and needs 30 magic and a straight. Items 0 and 5 are not used
  // even at 99.
  struct Case {
    int item;
    float held;
    int magic;
    bool straight;
    bool use;
  } cases[] = {
      {1, 3, 0, true, true},   {1, 2.9f, 0, true, false}, {1, 5, 0, false, false}, {2, 4, 0, false, true},
      {2, 3.9f, 0, true, false}, {3, 3, 0, true, true},   {3, 9, 0, false, false}, {4, 0, 30, true, true},
      {4, 9, 29, true, false}, {4, 0, 99, false, false},  {5, 99, 99, true, false}, {0, 99, 99, true, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ItemUseAIManager::thinkItemUseTiming(c.item, c.held, c.magic, c.straight), c.use)
        << c.item << " " << c.held << " " << c.magic << " " << c.straight;
}

TEST_F(ItemUseAIManagerTest, OnlyARacerAheadWithinItsLeadOnAStraightShoots) {
  // The player's target is point 5; the racers' lead is measured in distance to the goal.
  race->playerTargetPassPoint = Point(5);
  Place(Key::PLAYER, 400);
  struct Case {
    float racerDistance;  // to the goal
    bool shoots;
  } cases[] = {{450, false}, {400, true}, {390, true}, {350, true}, {340, false}, {300, false}};
  // The lead is 400 minus the racer's distance. At 450 the racer is 50 behind, while 400 and 350
  // give leads of 0 and 50, both ends of the allowed range and both included. At 340 the lead of
  // 60 is too long.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.racerDistance);
    // Keeps the player's entry and drops the racer's from the round before.
    race->characterStructList.resize(1);
    Place(Key::CPU1, c.racerDistance);
    SingleRaceCPU* r = Racer(1);
    r->distancePossibleAttackToPlayerMin = 0;
    r->distancePossibleAttackToPlayerMax = 50;
    EXPECT_EQ(ai->IsPossibleToAttackToPlayer(*r), c.shoots);
    // Lead within range but the course bends within it: no shot.
    Point(7)->horizontalSpeedAttributes = PassPoint::SpeedAttributes::SLOWLY_1;
    // Only the 350 case really tests the bend, since 340 and 300 are out of range on a straight as
    // well.
    if (c.racerDistance < 390) {
      EXPECT_FALSE(ai->IsPossibleToAttackToPlayer(*r));
    }
    Point(7)->horizontalSpeedAttributes = PassPoint::SpeedAttributes::NONE;
    engine::Object::DestroyImmediate(r->gameObject());
    race->CurrentRaceNPCList.clear();
  }
  // A minimum lead.
  race->characterStructList.resize(1);
  Place(Key::CPU2, 395);
  SingleRaceCPU* r = Racer(2);
  // The lead is 400 - 395 = 5, which is below this minimum.
  r->distancePossibleAttackToPlayerMin = 10;
  r->distancePossibleAttackToPlayerMax = 50;
  EXPECT_FALSE(ai->IsPossibleToAttackToPlayer(*r));
}

TEST_F(ItemUseAIManagerTest, TheAttackTimerVoicesAShotAndFiresItHalfASecondLaterFromTheRacersSide) {
  race->playerTargetPassPoint = Point(0);
  player->transform()->SetPosition({0, 0, 0});
  player->transform()->SetEulerAngles({0, 0, 0});
  Place(Key::PLAYER, 600);
  Place(Key::CPU1, 580);
  SingleRaceCPU* r = Racer(1, {3, 0, 20});  // ahead, to the player's right
  r->transform()->SetEulerAngles({0, 0, 0});
  r->distancePossibleAttackToPlayerMax = 100;
  r->timeIntervalForAttackToPlayer = 1.0f;
  r->timeIntervalForAttackToPlayerMin = 2.0f;
  r->timeIntervalForAttackToPlayerMax = 3.0f;
  int frames = 0;
  // The voice line marks the moment of the decision. The cap of 200 frames ends the loop if it
  // never comes.
  while (!log.ContainsSubstring(kCurseLine) && frames < 200) {
    RunFrames(1);
    ai->AttackToPlayer(*r);
    ++frames;
  }
  EXPECT_NEAR(frames * kFrame, 1.0, 1.5 * kFrame);
  EXPECT_EQ(r->elapsedTimeSinceAttackToPlayer, 0.0f);
  // After an attack the next pause is drawn anew from the range of 2 to 3, replacing the initial
  // 1.
  EXPECT_GE(r->timeIntervalForAttackToPlayer, 2.0f);
  EXPECT_LE(r->timeIntervalForAttackToPlayer, 3.0f);
  EXPECT_TRUE(pool->shots.empty());
  const float voicedAt = engine::Time::unscaledTime();

  // The race pauses just after: the shot still leaves 0.5 s later, from where the racer is then.
  engine::Time::SetTimeScale(0.0f);
  // Moved between voice and shot. The shot is expected at z 29.5, which follows from 30; the old
  // position would give 19.5.
  r->transform()->SetPosition({3, 0, 30});
  RunSeconds(0.6);
  ASSERT_EQ(pool->shots.size(), 1u);
  EXPECT_EQ(pool->shots[0].type, RacerBulletPool::STRAIHT);
  EXPECT_NEAR(pool->shots[0].time - voicedAt, 0.5f, 1.5f * kFrame);
  // The launch point is the racer's position plus (0.5, 0.2, -0.5).
  EXPECT_LT(Vector3::Distance(pool->shots[0].position, Vector3{3.5f, 0.2f, 29.5f}), 1e-4f);

  // On the player's left the launch offset mirrors.
  engine::Time::SetTimeScale(1.0f);
  // The racer still stands at x = 3, so it is the direction passed in that flips the side offset,
  // giving 2.5 instead of 3.5.
  ai->BulletFiring(*r, static_cast<int>(InGameVoiceManager::DIRECTION::LEFT));
  EXPECT_LT(Vector3::Distance(pool->shots.back().position, Vector3{2.5f, 0.2f, 29.5f}), 1e-4f);
}

TEST_F(ItemUseAIManagerTest, ARacerBehindThePlayerNeverShootsAndStillDrawsItsPauses) {
  race->playerTargetPassPoint = Point(0);
  Place(Key::PLAYER, 500);
  Place(Key::CPU1, 520);
  SingleRaceCPU* r = Racer(1);
  // So wide a range leaves being behind the player as the reason for not shooting.
  r->distancePossibleAttackToPlayerMax = 1000;
  r->timeIntervalForAttackToPlayerMin = 0.5f;
  // Equal bounds make the drawn pause exactly 0.5, so the check at the end can expect one value.
  r->timeIntervalForAttackToPlayerMax = 0.5f;
  for (int i = 0; i < 72 * 20; ++i) {
    RunFrames(1);
    ai->AttackToPlayer(*r);
  }
  // Longer than the half second between voice and shot, so a shot decided in the last frame would
  // still be recorded.
  RunSeconds(1);
  EXPECT_TRUE(pool->shots.empty());
  EXPECT_FALSE(log.ContainsSubstring(kCurseLine));
  EXPECT_FLOAT_EQ(r->timeIntervalForAttackToPlayer, 0.5f);
  // The timer starts again after each pause even though no shot was fired.
  EXPECT_LT(r->elapsedTimeSinceAttackToPlayer, 0.5f);
}

TEST_F(ItemUseAIManagerTest, LooksAheadThirtyMetresClaimsBoxesAndLeavesWhenPast) {
  // Boxes are parented to the object of this name, so it has to exist before they are deployed.
  GameObject* items = GameObject::Create(ItemGeneratePoint::kItemParentName);
  (void)items;
  GameObject* at = GameObject::Create("ItemPoint");
  at->transform()->SetPosition({0, 0, 60});
  GameObject::Create(ItemGeneratePoint::kRendererObjectName, at->transform());
  auto* point = at->AddComponent<ItemGeneratePoint>();
  point->itemDeployNum = 2;
  // There is no generate manager in this scene, so the test makes the set-up calls itself, Init
  // before the deployment.
  point->Init();
  point->FirstDeployItem();
  Point(2)->itemGeneratePoint = point;  // 60 m along the course

  SingleRaceCPU* r = Racer(1, {0, 0, 0});
  // The search starts at the point after the target. From target 0 that is point 1, 20 m before
  // the boxes, and from target 1 it is point 2 itself. From target 2 it starts at point 3, already
  // past them.
  struct Case {
    int target;
    bool found;
  } cases[] = {{0, true}, {1, true}, {2, false}, {3, false}};
  for (const auto& c : cases) {
    r->targetPassPoint = Point(c.target);
    EXPECT_EQ(ai->IsApproachedTheItemGeneratePoint(*r), c.found) << "target " << c.target;
    // A failed search also clears the target left by the successful one before it.
    EXPECT_EQ(r->targetItemGeneratePoint.get(), c.found ? point : nullptr);
  }
  // Beyond 30 m it is not seen: from point 0 it is 40 m ahead of the next point.
  Point(2)->itemGeneratePoint.reset();
  // Only the link moves, while the object stays at z = 60. The distance therefore follows the pass
  // point at 80, which is 40 m from point 1 and 20 m from point 2.
  Point(3)->itemGeneratePoint = point;
  r->targetPassPoint = Point(0);
  EXPECT_FALSE(ai->IsApproachedTheItemGeneratePoint(*r));
  r->targetPassPoint = Point(1);
  EXPECT_TRUE(ai->IsApproachedTheItemGeneratePoint(*r));

  // Every entry into the chase claims a box; with all claimed the racer chases its aim spot.
  ai->AimForItem(*r);
  engine::Component* first = r->targetItem.get();
  ASSERT_NE(first, nullptr);
  // The point has two boxes, and this second call claims the last one. That is why the late racer
  // below is left without a target item.
  ai->AimForItem(*r);
  ASSERT_TRUE(r->targetItem);
  EXPECT_NE(r->targetItem.get(), first);
  SingleRaceCPU* late = Racer(2, {0, 0, 0});
  late->targetItemGeneratePoint = point;
  ai->AimForItem(*late);
  EXPECT_FALSE(late->targetItem);

  // Past the point once it is behind the racer in the point's own axes.
  EXPECT_FALSE(ai->IsPassedTargetItemGeneratePoint(*r));
  // In the point's axes the racer goes from z = -60 to z = +1 and so counts as past. Turning the
  // point by 180 degrees makes the same spot -1, which is before it again.
  r->transform()->SetPosition({0, 0, 61});
  EXPECT_TRUE(ai->IsPassedTargetItemGeneratePoint(*r));
  at->transform()->SetEulerAngles({0, 180, 0});
  EXPECT_FALSE(ai->IsPassedTargetItemGeneratePoint(*r));
}

}  // namespace
