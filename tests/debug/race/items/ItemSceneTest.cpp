// The master-scene twins carry the item objects with their designers' references resolved.
#include <gtest/gtest.h>

#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "race/items/ItemGenerateManager.h"
#include "race/items/ShowItemUIService.h"
#include "race/items/SinglePlayObstacleManager.h"
#include "race/racers/ItemUseAIManager.h"
#include "race/racers/RacerItemLife.h"
#include "support/EngineFixture.h"

namespace {

// Loads each master scene by name and looks up its item objects, one by object name and the others
// by type. The log is checked right after the load, before any lookup, so an error logged while
// loading is reported even when the lookups succeed. Pointers used further on are asserted, which
// ends the test before a null is dereferenced.
class ItemSceneTest : public testing_support::EngineFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(ItemSceneTest, TheItemObjectsAreThere) {
  ASSERT_NE(engine::SceneManager::LoadScene(GetParam()), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << ::testing::PrintToString(log.Texts());
  engine::GameObject* items = engine::GameObject::Find(ItemGenerateManager::kObjectName);
  ASSERT_NE(items, nullptr);
  EXPECT_NE(items->GetComponent<ItemGenerateManager>(), nullptr);
  EXPECT_NE(engine::FindObjectOfType<SinglePlayObstacleManager>(), nullptr);
  // The racers find their item life by type.
  auto* ai = engine::FindObjectOfType<ItemUseAIManager>();
  ASSERT_NE(ai, nullptr);
  // The lookup above is by the AI manager's type, so this cast proves the same object also answers
  // as a RacerItemLife.
  EXPECT_NE(dynamic_cast<RacerItemLife*>(ai), nullptr);
  auto* icons = engine::FindObjectOfType<ShowItemUIService>();
  ASSERT_NE(icons, nullptr);
  // The size is fixed first because the loop below would pass on an empty array without checking
  // anything.
  ASSERT_EQ(icons->magicItemUIObjectArray.size(), 4u);
  for (const auto& icon : icons->magicItemUIObjectArray) EXPECT_TRUE(icon);
  EXPECT_TRUE(icons->tiltHeadIcon);
}

INSTANTIATE_TEST_SUITE_P(Twins, ItemSceneTest,
                         ::testing::Values("MS_SinglePlayer_Gameplay_ja_JP", "MS_SinglePlayer_Gameplay_en_US"),
    [](const auto& info) { return std::string(info.param); });

}  // namespace
