/*
 * Plays the timed hunt at two levels: the skill sums and the ghosts' Step functions are called on
 * bare structs, the other tests run the loaded scene frame by frame. A scene test calls Load, may
 * change objects, then starts the hunt, and the weapons run only once the countdown is over. Hand,
 * grip and trigger are set in the shared input state, and the weapon managers act on them in the
 * frames that follow.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "battle/timedhunt/TimedHuntFixture.h"
#include "battle/weapons/LockOnSelection.h"
#include "core/masterdata/BattleSkill.h"
#include "core/save/SaveDataManager.h"
#include "core/state/BroomSettingStatusManager.h"
#include "engine/Random.h"
#include "engine/render/TextMesh.h"
#include "battle/timedhunt/SinglePlayHuntMagicBroomMove.h"
#include "flight/respawn/PlayerStatus.h"

using engine::Vector3;
using NormalState = SinglePlayHuntGhostNormal::GhostNormalState;
using SeekerState = SinglePlayHuntGhostSeeker::GhostSeekerState;

namespace {

class TimedHuntTest : public battle_test::TimedHuntFixture {
 protected:
  // The hunt under way with its ghosts held, the player looking straight at the seekers' line
  // ahead and the wand's grip just pressed there: the homing weapon locks on.
  void GripAtTheSeekers() {
    Load();
    StartAndCountDown();
    ghosts->isGameStart = false;
    // The seekers' line lies 5 below the spawn point's height of 1.5, so a head at -3.5 with no
    // rotation looks straight along it.
    head->transform()->SetPositionAndRotation({0, -3.5f, 0}, engine::Quaternion::identity());
    // The hand rests here for two frames before the grip, so that its arrival isn't measured as a
    // swing. Tests then swing by moving it from z 0.3 to 0.6.
    SetHand({0.2f, 1.0f, 0.3f});
    RunFrames(2);
    input->dominantGripPress = true;
    RunFrames(1);
  }
};

// Heading in degrees, 0 along +z and growing towards +x, the same sense as a turn about y; the
// height part of v has no effect.
float Yaw(Vector3 v) { return std::atan2(v.x, v.z) * engine::Mathf::Rad2Deg; }

}  // namespace

TEST(TimedHuntSkills, SpeedsAddUpAndTheLastRowSetsTheRest) {
  engine::LogCapture log;
  using P = SinglePlayHuntManager::BulletParameterStruct;
  // A row's speed is added to the sum so far, while its other values replace the earlier ones, and
  // a -1 for interval, count or angle keeps what was there. Speed starts at 40: 40 + 5 = 45, then
  // 45 + 10 = 55.
  const std::vector<P> rows{{1, 5, 2, -1, -1, -1}, {2, 10, 3, 0.4f, -1, 8}};
  const auto v = SinglePlayHuntManager::ApplyBulletParameters({}, rows);
  EXPECT_FLOAT_EQ(v.bulletSpeed, 55);
  EXPECT_FLOAT_EQ(v.bulletSize, 3);
  EXPECT_FLOAT_EQ(v.bulletFireInterval, 0.4f);
  EXPECT_EQ(v.numOfBulletFire, 1);
  EXPECT_FLOAT_EQ(v.bulletFireAngle, 8);
  // Five lines after each row: speed, size, interval, count, angle.
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"あ：45", "あ：2", "あ：1", "あ：1", "あ：5", "あ：55", "あ：3",
                                                   "あ：0.4", "あ：1", "あ：8"}));
}

TEST_F(TimedHuntTest, TheEquippedSkillsSetThePlainBullets) {
  auto* save = engine::GameObject::Create("Save")->AddComponent<SaveDataManager>();
  save->Init();
  GameInstance::SetForTest(save);
  auto* broomSet = engine::GameObject::Create("BroomSet")->AddComponent<BroomSettingStatusManager>();
  GameInstance::SetForTest(broomSet);
  RunFrames(1);
  // Accessories 1 (skill 1: speed +5) and 13 (skill 6: homing, speed +3).
  ASSERT_TRUE(broomSet->SetEquipedID({1, 1, 13, 0, 0, 0}));
  Load();
  Start();
  EXPECT_TRUE(log.Contains("スキルID：1"));
  EXPECT_TRUE(log.Contains("スキルID：6"));
  // Both skills add to the starting speed of 40: 40 + 5 + 3 = 48.
  EXPECT_FLOAT_EQ(plain->bulletSpeed, 48);
  EXPECT_FLOAT_EQ(plain->bulletSize, 1);
  EXPECT_FLOAT_EQ(plain->bulletFireInterval, 1);
  EXPECT_EQ(plain->numOfBulletFire, 1);
  EXPECT_FLOAT_EQ(plain->bulletFireAngle, 5);
}

TEST_F(TimedHuntTest, SetUpPlacesTheLinesAndTheCountdownStartsTheWeapons) {
  Load();
  Start();
  ASSERT_EQ(ghosts->allGhostList.size(), 40u);
  const Vector3 spawn{0, 1.5f, 60};
  EXPECT_EQ(ghosts->allGhostList[0]->name(), "Ghost_1");
  // Ids are one above the list index. Indexes 0 to 19 hold the upper line, 5 above the spawn point
  // from z -200 to 180; the seekers follow from index 20, 5 below it.
  EXPECT_EQ(ghosts->allGhostList[0]->transform()->position(), spawn + Vector3(0, 5, -200));
  EXPECT_EQ(ghosts->allGhostList[19]->transform()->position(), spawn + Vector3(0, 5, 180));
  EXPECT_EQ(ghosts->allGhostList[20]->name(), "Ghost_21");
  EXPECT_EQ(ghosts->allGhostList[20]->transform()->position(), spawn + Vector3(0, -5, -50));
  EXPECT_EQ(ghosts->ghostSeekerStructArray[0].id, 21);
  EXPECT_FALSE(engine::GameObject::Find("PF_GhostSpawnPoint"));
  auto* collider = ghosts->allGhostList[25]->transform()->Find("Collider")->gameObject()->GetComponent<SinglePlayHuntGhostCollider>();
  EXPECT_EQ(collider->ghostType, SinglePlayHuntGhostType::SEEKER);
  EXPECT_EQ(hunt->debugPanel->transform()->parent(), head->transform());
  EXPECT_EQ(hunt->PanelText(), "START!\n");
  EXPECT_TRUE(hunt->playerStatus->isForcedStop);
  EXPECT_FLOAT_EQ(engine::Camera::main()->farClipPlane, 5000.0f);
  EXPECT_EQ(hunt->homingBulletManager.get(), homing);
  EXPECT_FALSE(hunt->autoAimBulletManager);

  // The countdown lasts 2 s from SceneStart: at 1.9 s the ghosts still wait, and at 2.05 s every
  // manager must have been started.
  RunSeconds(1.9);
  EXPECT_FALSE(ghosts->isGameStart);
  EXPECT_TRUE(hunt->debugPanel->activeSelf());
  RunSeconds(0.15);
  EXPECT_TRUE(ghosts->isGameStart);
  EXPECT_TRUE(plain->isGameStart);
  EXPECT_TRUE(markers->isGameStart);
  EXPECT_TRUE(homing->isGameStart);
  EXPECT_FALSE(hunt->debugPanel->activeSelf());
}

TEST_F(TimedHuntTest, SixtySecondsFromTheStartEndTheHuntWithThePanelsResult) {
  Load();
  Start();
  hunt->KillGhost(SinglePlayHuntGhostType::NORMAL);
  hunt->KillGhost(SinglePlayHuntGhostType::SEEKER);
  hunt->KillGhost(SinglePlayHuntGhostType::NORMAL);
  // The limit runs from the start of the scene, so the 2 s countdown is part of the sixty seconds.
  RunSeconds(59.9);
  EXPECT_FALSE(hunt->isGameEnd);
  ASSERT_TRUE(RunUntil([&] { return hunt->isGameEnd; }, 20));
  EXPECT_LE(hunt->timeLimit, 0.0f);
  // The hunt has to end on the first frame that takes the limit to zero or below, so it can
  // overshoot by one frame at most, plus a little rounding.
  EXPECT_GT(hunt->timeLimit, -1.0f / 72.0f - 1e-4f);
  EXPECT_TRUE(hunt->debugPanel->activeSelf());
  EXPECT_EQ(hunt->PanelText(), "END!\n得点：400\nノーマルを倒した数：2\nシーカーを倒した数：1\n");
  EXPECT_TRUE(ghosts->isGameEnd);
  EXPECT_TRUE(plain->isGameEnd);
  EXPECT_TRUE(markers->isGameEnd);
  EXPECT_TRUE(homing->isGameEnd);
  EXPECT_FALSE(hunt->singlePlayHuntMagicBroomMove->isMovable);
  hunt->Dispose();
  RunFrames(1);
  EXPECT_FALSE(engine::GameObject::Find("DebugPanel"));
}

TEST(TimedHuntGhosts, ASeekerSpinsPerFrameAndDriftsEverFaster) {
  engine::TransformPose pose;
  std::vector<engine::TransformPose> noParents;
  engine::TransformAccess t(&pose, &noParents);
  SinglePlayHuntGhostSeeker::GhostSeekerStruct g;
  // The clock step of 0.5 s tells the two kinds of rate apart: 10 per step gives 30 after three
  // steps, where a turn scaled by time would give 15.
  g.rotationYSpeed = 10;
  g.moveVector = {0.1f, 0, 0};
  for (int frame = 1; frame <= 3; ++frame) SinglePlayHuntGhostSeeker::Step(g, t, 0.5f);
  // The turn and the move are per frame; the drift grows 10 % per second of the clock.
  EXPECT_NEAR(t.rotation().eulerAngles().y, 30.0f, 1e-3f);
  // Ten per cent a second over 0.5 s is a factor of 1.05. The vector grows before it is added, so
  // the first move is already 0.105 and the three sum to about 0.331.
  EXPECT_NEAR(g.moveVector.x, 0.1f * 1.05f * 1.05f * 1.05f, 1e-6f);
  EXPECT_NEAR(t.position().x, 0.1f * (1.05f + 1.05f * 1.05f + 1.05f * 1.05f * 1.05f), 1e-5f);
  EXPECT_EQ(g.currentPosition, t.position());
  // Its construction draws the turn in [1, 20] and a drift of at most 0.1 on each axis.
  engine::Random::InitState(3);
  for (int i = 0; i < 20; ++i) {
    SinglePlayHuntGhostSeeker::GhostSeekerStruct s(Vector3{});
    EXPECT_GE(s.rotationYSpeed, 1.0f);
    EXPECT_LE(s.rotationYSpeed, 20.0f);
    for (int a = 0; a < 3; ++a) EXPECT_LE(std::fabs(s.moveVector[a]), 0.1f);
  }
}

TEST(TimedHuntGhosts, ANormalGhostStandsWithinThirtyUntilThePlayerLeaves) {
  engine::TransformPose pose;
  std::vector<engine::TransformPose> noParents;
  engine::TransformAccess t(&pose, &noParents);
  t.SetPosition({0, 0, 100});
  SinglePlayHuntGhostNormal::GhostNormalStruct g(Vector3{0, 0, 0});
  int frames = 0;
  // The cap of one minute of frames keeps a ghost that never stands from hanging the test; the
  // assertion below fails instead.
  while (g.currentState == NormalState::FOLLOW && frames < 72 * 60) {
    SinglePlayHuntGhostNormal::Step(g, t, 1.0f / 72.0f);
    ++frames;
  }
  ASSERT_EQ(g.currentState, NormalState::STAND);
  EXPECT_LE(t.position().magnitude(), 30.0f);
  const Vector3 stood = t.position();
  for (int i = 0; i < 72; ++i) SinglePlayHuntGhostNormal::Step(g, t, 1.0f / 72.0f);
  EXPECT_EQ(t.position(), stood);
  g.targetPlayerPosition = {0, 0, -50};
  SinglePlayHuntGhostNormal::Step(g, t, 1.0f / 72.0f);
  EXPECT_EQ(g.currentState, NormalState::FOLLOW);
  // A dead ghost waits two seconds, then is parked.
  g.currentState = NormalState::DEAD;
  // Two seconds are 144 steps; the two extra absorb rounding in the summed frame times.
  for (int i = 0; i < 2 * 72 + 2; ++i) SinglePlayHuntGhostNormal::Step(g, t, 1.0f / 72.0f);
  EXPECT_EQ(g.currentState, NormalState::WAIT);
  SinglePlayHuntGhostNormal::Step(g, t, 1.0f / 72.0f);
  EXPECT_EQ(t.position(), (Vector3{9999, 9999, 9999}));
}

TEST_F(TimedHuntTest, FiveBulletsAtAngleThreeLeaveAlternatelyToEachSide) {
  Load();
  plain->numOfBulletFire = 5;
  StartAndCountDown();
  plain->numOfBulletFire = 5;
  plain->bulletFireAngle = 3;
  wand->transform()->SetRotation(engine::Quaternion::Euler({0, 30, 0}));
  plain->FireBullet();
  std::vector<float> yaws;
  for (const auto& b : plain->bulletStructArray)
    if (b.currentState == SinglePlayHuntBullet::BulletState::FIRE) yaws.push_back(Yaw(b.moveVector) - 30.0f);
  ASSERT_EQ(yaws.size(), 5u);
  // In pool order the first bullet goes straight along the wand and each later pair takes the next
  // multiple of 3, left before right. The wand's own turn of 30 is already taken off.
  const float expected[] = {0, -3, 3, -6, 6};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(yaws[i], expected[i], 1e-3f) << i;
  const Vector3 start = wand->transform()->position() + wand->transform()->forward() * 0.5f;
  EXPECT_NEAR((plain->bulletArray[0]->transform()->position() - start).magnitude(), 0.0f, 1e-4f);
}

TEST_F(TimedHuntTest, TheTriggerFiresOncePerIntervalAndABulletKillsAGhost) {
  Load();
  StartAndCountDown();
  // Aim at the nearest normal ghost.
  engine::GameObject* target = nullptr;
  for (const auto& g : ghosts->allGhostList)
    if (!target || g->transform()->position().magnitude() < target->transform()->position().magnitude()) target = g.get();
  const auto* collider = target->transform()->Find("Collider")->gameObject()->GetComponent<SinglePlayHuntGhostCollider>();
  wand->transform()->SetForward((target->transform()->position() - wand->transform()->position()).normalized());
  ghosts->isGameStart = false;  // the ghost holds still
  input->dominantTriggerPress = true;
  // Ready once the interval of 1 s has run since the start, then a volley each second.
  ASSERT_TRUE(RunUntil([&] { return log.Contains("Fire"); }, 72 * 2));
  ASSERT_TRUE(RunUntil([&] { return hunt->score > 0; }, 72 * 5));
  // The frames between volleys: one interval (72 frames) and the frame that finds it run out.
  std::vector<int> volleyFrames;
  for (int i = 0; i < 72 * 4; ++i) {
    log.Clear();
    RunFrames(1);
    if (log.Contains("Fire")) volleyFrames.push_back(i);
  }
  ASSERT_GE(volleyFrames.size(), 3u);
  for (size_t i = 1; i < volleyFrames.size(); ++i) {
    EXPECT_GE(volleyFrames[i] - volleyFrames[i - 1], 72);
    EXPECT_LE(volleyFrames[i] - volleyFrames[i - 1], 74);
  }
  // The nearest ghost may be of either kind, so the score follows its collider. Four more seconds
  // of fire along the same line have passed by now, so equality also shows that the kill is
  // counted once.
  const int expected = collider->ghostType == SinglePlayHuntGhostType::SEEKER ? 200 : 100;
  EXPECT_EQ(hunt->score, expected);
  EXPECT_FALSE(collider->gameObject()->activeSelf());
  EXPECT_TRUE(ghosts->IsGhostDead(LockOnSelection::GhostIdOf(target->name())));
}

TEST_F(TimedHuntTest, GripThenSwingFiresAndTheIntervalRuns) {
  GripAtTheSeekers();
  EXPECT_TRUE(homing->isLockOn);
  EXPECT_EQ(homing->enemyInLockOnAreaList.size(), 5u);
  EXPECT_EQ(markers->ShownMarkerCount(), 5);
  // Still held and not swung: nothing fires.
  RunFrames(5);
  EXPECT_EQ(homing->FlyingBulletCount(), 0);
  // The swing.
  SetHand({0.2f, 1.0f, 0.6f});
  // The hand moves 0.3 in one frame, a squared distance of 0.09, well over the swing threshold of
  // 0.015. That one frame ends the lock, fires a bullet for each locked ghost and hides the
  // markers.
  RunFrames(1);
  EXPECT_FALSE(homing->isLockOn);
  EXPECT_TRUE(homing->isFire);
  EXPECT_EQ(homing->FlyingBulletCount(), 5);
  EXPECT_EQ(markers->ShownMarkerCount(), 0);
  // The interval of 1 s before the next lock-on, though the grip is still held.
  RunSeconds(0.9);
  EXPECT_FALSE(homing->isReadyToLockOn);
  EXPECT_FALSE(homing->isLockOn);
  RunSeconds(0.2);
  // The interval is over at 1.1 s. As the grip is still held, the weapon may be ready or already
  // locked on again, so either state passes.
  EXPECT_TRUE(homing->isLockOn || homing->isReadyToLockOn);
}

TEST_F(TimedHuntTest, ReleasingTheGripCancelsAndTheLockOnCanStartAgainAtOnce) {
  GripAtTheSeekers();
  ASSERT_GT(markers->ShownMarkerCount(), 0);
  input->dominantGripPress = false;
  RunFrames(1);
  EXPECT_FALSE(homing->isLockOn);
  // A cancelled lock starts no interval: the weapon is ready within the same frame, and a new
  // press locks on in the next.
  EXPECT_TRUE(homing->isReadyToLockOn);
  EXPECT_FALSE(homing->isFire);
  EXPECT_EQ(markers->ShownMarkerCount(), 0);
  EXPECT_EQ(homing->FlyingBulletCount(), 0);
  input->dominantGripPress = true;
  RunFrames(1);
  EXPECT_TRUE(homing->isLockOn);
}

TEST_F(TimedHuntTest, AGripWithNothingInViewStillStartsTheIntervalOnASwing) {
  Load();
  StartAndCountDown();
  head->transform()->SetRotation(engine::Quaternion::Euler({0, 90, 0}));  // across the lines: no ghost in view
  ghosts->isGameStart = false;
  SetHand({0.2f, 1.0f, 0.3f});
  RunFrames(2);
  input->dominantGripPress = true;
  RunFrames(1);
  // Locking on needs the grip alone, not a target. With an empty list the swing still counts as
  // fired, though no bullet leaves.
  EXPECT_TRUE(homing->isLockOn);
  EXPECT_TRUE(homing->enemyInLockOnAreaList.empty());
  SetHand({0.2f, 1.0f, 0.6f});
  RunFrames(1);
  EXPECT_TRUE(homing->isFire);
  EXPECT_EQ(homing->FlyingBulletCount(), 0);
}

TEST_F(TimedHuntTest, AZeroStoredHandPositionNeverCountsAsASwing) {
  Load();
  StartAndCountDown();
  // Zero stands for no position stored yet. The hand is about 1.58 away from it, far over the
  // threshold, so without this rule the first call would report a swing.
  homing->preHandLocalPosiiton = {};
  SetHand({0.5f, 1.2f, 0.9f});
  EXPECT_FALSE(homing->isSwingingAWand());
  EXPECT_EQ(homing->preHandLocalPosiiton, (Vector3{0.5f, 1.2f, 0.9f}));
  // Below the threshold (0.015 squared): no swing; above: a swing.
  SetHand({0.5f, 1.2f, 0.9f + 0.12f});
  EXPECT_FALSE(homing->isSwingingAWand());
  SetHand({0.5f, 1.2f, 0.9f + 0.13f});
  EXPECT_TRUE(homing->isSwingingAWand());
}

TEST_F(TimedHuntTest, AHomingBulletWhoseGhostDiesFliesOnStraight) {
  GripAtTheSeekers();
  SetHand({0.2f, 1.0f, 0.6f});
  RunFrames(1);
  ASSERT_GT(homing->FlyingBulletCount(), 0);
  const auto& b = homing->homingBulletStructArray[0];
  ASSERT_EQ(b.currentState, SinglePlayHuntHomingBullet::HomingBulletState::HOMING);
  // Its ghost dies on the way.
  for (const auto& g : ghosts->allGhostList)
    if (LockOnSelection::GhostIdOf(g->name()) == b.targetGhostID) ghosts->KillGhost(g.get());
  RunFrames(1);
  EXPECT_EQ(b.currentState, SinglePlayHuntHomingBullet::HomingBulletState::STRAIHT);
  const Vector3 v = b.moveVector;
  RunFrames(3);
  // Exact equality, because a bullet flying straight is no longer steered and keeps its last
  // direction and speed.
  EXPECT_EQ(b.moveVector, v);
}
