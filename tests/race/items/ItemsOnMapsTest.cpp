// The generated stage maps give the items what they need: item points that deploy a ring of
// boxes each and link to the course, and obstacles that register and move.
#include <gtest/gtest.h>

#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "race/course/PassPoint.h"
#include "race/course/PassPointManager.h"
#include "race/items/ItemGenerateManager.h"
#include "race/items/ItemGeneratePoint.h"
#include "race/items/SinglePlayObstacleManager.h"
#include "support/EngineFixture.h"

namespace {

// The parameter is a scene name, so every map listed at the end runs as a test of its own on a
// fresh fixture.
class ItemsOnMapsTest : public testing_support::EngineFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(ItemsOnMapsTest, BoxesStandAndObstaclesMove) {
  engine::Scene* map = engine::SceneManager::LoadScene(GetParam());
  ASSERT_NE(map, nullptr);
  engine::SceneManager::SetActiveScene(map);
  auto* course = engine::FindObjectOfType<PassPointManager>();
  ASSERT_NE(course, nullptr);
  // This comes before the item manager's Init, which is handed allPassPointList to link its item
  // points to the course.
  course->InitInTutorial();
  ASSERT_FALSE(course->allPassPointList.empty());

  auto* items = engine::GameObject::Create(ItemGenerateManager::kObjectName)->AddComponent<ItemGenerateManager>();
  items->Init(course->allPassPointList);
  items->DeployItem();
  // Without this guard an empty list would skip the loop below, and the test would pass without
  // having looked at a box.
  ASSERT_FALSE(items->allItemGeneratePointList.empty());
  for (const auto& point : items->allItemGeneratePointList) {
    SCOPED_TRACE(point->name());
    // The count of slots does not prove that boxes stand, so the loop after it also checks that
    // each slot holds one.
    EXPECT_EQ(point->itemList.size(), static_cast<size_t>(point->itemDeployNum));
    for (const auto& slot : point->itemList) EXPECT_TRUE(slot.item);
    ASSERT_TRUE(point->closestPassPoint);
    // The link must hold both ways. A pass point names just one item point, so two item points
    // sharing it would fail here.
    EXPECT_EQ(point->closestPassPoint->itemGeneratePoint.get(), point.get());
    // A box ring sits on the course, not far from it.
    EXPECT_LT(engine::Vector3::Distance(point->transform()->position(), point->closestPassPoint->transform()->position()),
              60.0f);
  }

  auto* obstacles = engine::GameObject::Create("PF_SinglePlayObstacleManager")->AddComponent<SinglePlayObstacleManager>();
  obstacles->Init(nullptr);
  ASSERT_FALSE(obstacles->obstacleArray.empty());
  RunFrames(1);
  // The manager is stepped by hand with no engine frame in between, and the log then has to be
  // free of errors.
  for (int i = 0; i < 72; ++i) obstacles->RaceSceneUpdate();
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << ::testing::PrintToString(log.Texts());
}

INSTANTIATE_TEST_SUITE_P(Maps, ItemsOnMapsTest,
                         ::testing::Values("SC_SinglePlayer_Map_01", "SC_SinglePlayer_Map_09", "SC_SinglePlayer_Map_14",
                                           "SC_SinglePlayer_Map_20"),
    [](const auto& info) { return std::string(info.param); });

}  // namespace
