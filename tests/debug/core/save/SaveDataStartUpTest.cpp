// The save through a whole start-up: the first scene change writes "data.bin" in the data
// folder, and a later start reads it back through SaveDataManager::Init.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/save/SaveDataManager.h"
#include "support/debug/GameFixture.h"

namespace {

class SaveStartUpTest : public testing_support::GameFixture {};

TEST_F(SaveStartUpTest, TheFirstSceneChangeWritesTheSaveAndALaterStartReadsItBack) {
  const std::filesystem::path file = dataDir / "data.bin";
  StartGame();
  ASSERT_NE(GameInstance::SaveDataManager(), nullptr);
  EXPECT_TRUE(log.Contains("新しいSave Dataを作成"));
  EXPECT_FALSE(std::filesystem::exists(file));
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_TRUE(log.Contains("WriteSaveData"));
  ASSERT_TRUE(std::filesystem::exists(file));

  // Progress made after the first save reaches the file when the application ends.
  GameInstance::SaveDataManager()->AddOmbrahavenPoint(250);
  GameInstance::SaveDataManager()->AddStageClearCount_checkThatIsFirstTime(1);
  engine::Engine::Reset();
  GameInstance::Clear();
  GameManager::alreadyShowKORVEXLogo = false;

  log.Clear();
  StartGame();
  SaveDataManager* save = GameInstance::SaveDataManager();
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(log.Contains("Save Dataを見つけたのでロード"));
  EXPECT_FALSE(log.Contains("新しいSave Dataを作成"));
  EXPECT_EQ(save->GetCurrency()[0], 250);
  EXPECT_EQ(save->MaxClearStageNumber(), 1);
  EXPECT_TRUE(RunUntilLoaded());
}

}  // namespace
