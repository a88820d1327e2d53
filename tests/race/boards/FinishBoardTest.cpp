// The finish board: four seconds in front of the player from the race end, once.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "race/boards/SinglePlayFinishUI.h"
#include "race/course/PassPoint.h"
#include "race/scene/SingleRaceSceneManager.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class FinishBoardTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    auto* cam = GameObject::Create("Head");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform()->SetPosition(Vector3(5.0f, 12.0f, 3.0f));
    auto* go = GameObject::Create("PF_SinglePlayFinishUI");
    board = go->AddComponent<SinglePlayFinishUI>();
    board->finishAnimationObject = GameObject::Create("Finish", go->transform());
    board->finishAnimationObject->SetActive(false);
    // A manager that never runs: only its pass point list and indices are read.
    auto* holder = GameObject::Create("ManagerHolder");
    holder->SetActive(false);
    manager = holder->AddComponent<SingleRaceSceneManager>();
    const Vector3 points[] = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 5, 0}};
    for (const Vector3& p : points) {
      auto* pp = GameObject::Create("PassPoint")->AddComponent<PassPoint>();
      pp->transform()->SetPosition(p);
      manager->allPassPointList.push_back(pp);
    }
  }
  SinglePlayFinishUI* board = nullptr;
  SingleRaceSceneManager* manager = nullptr;
};

TEST_F(FinishBoardTest, ShowsForFourSecondsOnlyOnce) {
  board->Init(manager, false);
  board->Show();
  EXPECT_TRUE(board->finishAnimationObject->activeSelf());
  RunSeconds(3.9);
  EXPECT_TRUE(board->isShow);
  RunSeconds(0.2);
  EXPECT_FALSE(board->isShow);
  EXPECT_FALSE(board->finishAnimationObject->activeSelf());
  // The time shown is not restarted: a second show ends on the next frame.
  board->Show();
  RunFrames(1);
  EXPECT_FALSE(board->isShow);
}

TEST_F(FinishBoardTest, StandsOneUnitAlongTheCourseAtHeadHeight) {
  const struct {
    bool hunt;
    int stage, index;
    Vector3 direction;
  } cases[] = {
      {false, 1, 0, {0, 0, 1}},   // before the first pass point: from 0 to 1
      {false, 1, 2, {1, 0, 0}},   // from pass point 1 to 2
      {false, 1, 99, {0, 0.4472136f, -0.8944272f}},  // an index past the list: the last leg
      {true, 1, 1, {0, 0.4472136f, -0.8944272f}},    // a hunt: the last two pass points
      {false, 14, 1, {0, 0.4472136f, -0.8944272f}},
  };
  for (const auto& c : cases) {
    manager->stageIDNum = c.stage;
    manager->playerPassPointListCurrentIndex = c.index;
    board->Init(manager, c.hunt);
    board->SetPositionAndAngle();
    const Vector3 p = board->transform()->position();
    EXPECT_NEAR(p.x, 5.0f + c.direction.x, 1e-4f) << c.index;
    EXPECT_NEAR(p.y, 12.0f, 1e-4f) << c.index;
    EXPECT_NEAR(p.z, 3.0f + c.direction.z, 1e-4f) << c.index;
    EXPECT_GT(Vector3::Dot(board->transform()->forward(), c.direction), 0.999f) << c.index;
  }
}

}  // namespace
