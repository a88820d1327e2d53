// The shipped instance scene of a release build: the development one without the console host
// and the save cheats, so no key of a player's keyboard deletes the save.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/BaseInGameDebugManager.h"
#include "debug/console/SaveDataDebugManager.h"
#include "engine/Application.h"
#include "engine/Find.h"
#include "engine/input/Keyboard.h"
#include "support/debug/GameFixture.h"

namespace {

// Checks the release instance scene first as data and then as a running game. The data test strips
// the developers' objects from the development scene and expects exactly the release scene; the
// run starts the game as a release build and presses the console's keys. Read yields a discarded
// value instead of throwing when the file is missing or malformed, so its callers check
// is_object() before they compare.
nlohmann::json Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(ReleaseInstanceScene, IsTheDevelopmentSceneWithoutTheDevelopersObjects) {
  const auto scenes = engine::Application::AssetsPath() / "scenes";
  nlohmann::json development = Read(scenes / "IS_GameInstance.json");
  const nlohmann::json release = Read(scenes / "release" / "IS_GameInstance.json");
  ASSERT_TRUE(development.is_object());
  ASSERT_TRUE(release.is_object()) << "run tools/debug_scenes.py";
  const std::set<std::string> developersOnly{"InGameDebugManager", "SaveDataDebugManager", "OriginalDebugConsoleOptions"};
  const nlohmann::json all = development["objects"];
  nlohmann::json kept = nlohmann::json::array();
  for (const auto& o : all) {
    // One listed component is enough to drop the whole object, together with its other components.
    // A component without a type reads as "" and matches none.
    bool developers = false;
    for (const auto& c : o.value("components", nlohmann::json::array()))
      developers = developers || developersOnly.count(c.value("type", "")) > 0;
    if (!developers) kept.push_back(o);
  }
  EXPECT_EQ(all.size() - kept.size(), 2u) << "the host and the cheats";
  development["objects"] = kept;
  EXPECT_EQ(release, development) << "the development instance scene changed: run tools/debug_scenes.py";
}

// The debug flag and the log switch outlive a single test, so the destructor puts them back even
// when an ASSERT leaves the test early.
struct ReleaseBuild {
  ReleaseBuild() { engine::Application::SetDebugBuild(false); }
  ~ReleaseBuild() {
    engine::Application::SetDebugBuild(true);
    engine::Debug::SetEnabled(true);  // a release start switches the log off
  }
};

class ReleaseInstanceSceneRun : public testing_support::GameFixture {};

TEST_F(ReleaseInstanceSceneRun, StartsWithoutAHostAndF5AndDLeaveTheSaveAlone) {
  // Has to come before StartGame, so that the start itself already runs as a release build.
  ReleaseBuild release;
  StartGame();
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_EQ(engine::FindObjectOfType<BaseInGameDebugManager>(true), nullptr);
  EXPECT_EQ(engine::FindObjectOfType<SaveDataDebugManager>(true), nullptr);
  SaveDataManager* save = GameInstance::SaveDataManager();
  ASSERT_NE(save, nullptr);
  // Sets a mark that a new save would not have, so F5 starting the save afresh would show below.
  save->ClearFirstTutorial();
  for (engine::KeyCode key : {engine::KeyCode::F5, engine::KeyCode::D}) {
    engine::Keyboard::Press(key);
    RunFrames(1);
    engine::Keyboard::Release(key);
    RunFrames(2);
  }
  EXPECT_FALSE(gm()->IsLoading);
  EXPECT_TRUE(save->CurrentGameData()->isFirstTutorialClear);
}

}  // namespace
