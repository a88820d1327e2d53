/*
 * Checks the two pointers on the player's wand side by stepping time and reading their transforms.
 * The laser pointer comes from its prefab and has its energy ball scaled by timed tweens between
 * 0.1 and 0.35. The aim pointer follows a target with a spring and can also be carried along with
 * the player's own movement. Both need Init before use; until then the aim pointer stays where it
 * is.
 */
#include <gtest/gtest.h>

#include "battle/weapons/SinglePlayBattleAimPointer.h"
#include "battle/weapons/SinglePlayBattleLaserPointer.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class PointerTest : public testing_support::EngineFixture {
 protected:
  // Each call builds a new pointer and initialises it by hand. The prefab check is an EXPECT
  // because the ASSERT macros work in functions that return void.
  SinglePlayBattleLaserPointer* MountLaser() {
    const engine::Prefab* prefab = engine::Prefab::Load("templates/battle/PF_SinglePlayBattleLaserPointer");
    EXPECT_NE(prefab, nullptr);
    GameObject* go = engine::Instantiate(*prefab);
    auto* lp = go->GetComponent<SinglePlayBattleLaserPointer>();
    lp->Init();
    return lp;
  }
  static float Ball(SinglePlayBattleLaserPointer* lp) { return lp->energyBall->transform()->localScale().x; }
};

}  // namespace

TEST_F(PointerTest, TheBallGrowsAndShrinksInAFifthOfASecond) {
  auto* lp = MountLaser();
  EXPECT_FLOAT_EQ(Ball(lp), 0.1f);
  lp->MakeEnergyBallBigger();
  RunSeconds(0.1);
  EXPECT_GT(Ball(lp), 0.1f);
  EXPECT_LT(Ball(lp), 0.35f);
  // Together with the first 0.1 s this is 0.22 s, just past the end of the 0.2 s tween.
  RunSeconds(0.12);
  EXPECT_FLOAT_EQ(Ball(lp), 0.35f);
  lp->MakeEnergyBallSmaller();
  RunSeconds(0.22);
  EXPECT_FLOAT_EQ(Ball(lp), 0.1f);
  lp->HideLaser();
  EXPECT_FALSE(lp->energyLaser->activeSelf());
  EXPECT_TRUE(lp->energyBall->activeSelf());
}

TEST_F(PointerTest, OverlappingTweensLeaveTheValueOfTheOneEndingLast) {
  struct Case {
    bool growFirst;
    float expected;
  } cases[] = {{true, 0.1f}, {false, 0.35f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.growFirst ? "grow, then shrink" : "shrink, then grow");
    auto* lp = MountLaser();
    if (c.growFirst) lp->MakeEnergyBallBigger();
    else lp->MakeEnergyBallSmaller();
    // The second tween starts halfway through the first. They end at 0.2 s and 0.3 s, so the later
    // one writes last and its end value stays.
    RunSeconds(0.1);
    if (c.growFirst) lp->MakeEnergyBallSmaller();
    else lp->MakeEnergyBallBigger();
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(lp->currentScale, c.expected);
    EXPECT_FLOAT_EQ(Ball(lp), c.expected);
  }
}

TEST_F(PointerTest, TheAimPointerTrailsItsTargetAndMovesWithThePlayer) {
  GameObject* player = GameObject::Create("Player");
  player->SetTag("Player");
  GameObject* target = GameObject::Create("Target");
  target->transform()->SetPositionAndRotation({0, 0, 10}, engine::Quaternion::Euler({20, 30, 40}));
  auto* aim = GameObject::Create("Aim")->AddComponent<SinglePlayBattleAimPointer>();
  RunFrames(1);
  // Not initialised: inert.
  EXPECT_EQ(aim->transform()->position(), Vector3{});

  aim->Init(target);
  // Init puts the pointer on its target at once, with no frame needed.
  EXPECT_EQ(aim->transform()->position(), (Vector3{0, 0, 10}));
  // At its target: no spring, no drift; it copies pitch and yaw without roll.
  RunFrames(5);
  EXPECT_EQ(aim->transform()->position(), (Vector3{0, 0, 10}));
  const Vector3 e = aim->transform()->eulerAngles();
  EXPECT_NEAR(e.x, 20.0f, 1e-3f);
  EXPECT_NEAR(e.y, 30.0f, 1e-3f);
  EXPECT_NEAR(e.z, 0.0f, 1e-3f);

  // The target jumps: the spring pulls the pointer towards it.
  target->transform()->SetPosition({0, 0, 20});
  RunSeconds(0.5);
  const float z = aim->transform()->position().z;
  // Asserts the direction of the pull and no exact place, since the position depends on how the
  // spring behaves.
  EXPECT_GT(z, 10.0f);
  // The player moves: the pointer is carried along by the same step.
  const Vector3 before = aim->transform()->position();
  player->transform()->SetPosition({5, 0, 0});
  // No frame runs between the two readings, so the shift of 5 comes from this call alone and not
  // from the spring.
  aim->MoveWithTargetObjectParent();
  EXPECT_NEAR(aim->transform()->position().x - before.x, 5.0f, 1e-4f);

  // The pointer has been carried about 5 units in x away from its target, so a spring still
  // running would move it within the next frames.
  aim->GameEnd();
  const Vector3 stopped = aim->transform()->position();
  RunFrames(5);
  EXPECT_EQ(aim->transform()->position(), stopped);
}
