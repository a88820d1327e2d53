/*
 * Sets up the engine for whole-game tests, starts the game from its instance scene and ticks until
 * scene changes end. SetUp supplies the scene folders and build list before StartGame loads
 * anything, and RunUntilLoaded then follows the manager's loading flag.
 */
#include "support/GameFixture.h"

#include <atomic>
#include <unistd.h>

#include "core/types/SceneTypes.h"
#include "engine/vr/VRRuntime.h"

namespace testing_support {

void GameFixture::SetUp() {
  EngineFixture::SetUp();
  engine::SceneManager::SetSceneFolders({TestAssetsPath() / "scenes", engine::Application::AssetsPath() / "scenes"});
  engine::SceneManager::SetBuildList(SceneBuildList());
}

void GameFixture::TearDown() {
  engine::Engine::Reset();
  // Puts back StartGame's default language and headset code and drops the hour callback, so that
  // no setting reaches the next test.
  engine::Application::SetSystemLanguage(engine::Application::kLanguageEnglish);
  engine::Application::SetLocalHourProvider(nullptr);
  engine::VRRuntime::SetSystemHeadsetCode(9);
  EngineFixture::TearDown();
}

void GameFixture::StartGame(int headsetCode, int language) {
  engine::VRRuntime::SetSystemHeadsetCode(headsetCode);
  engine::Application::SetSystemLanguage(language);
  engine::Scene* instance = engine::SceneManager::LoadScene(GameInstance::InstanceSceneName);
  // A failed ASSERT returns from this helper only; the calling test goes on.
  ASSERT_NE(instance, nullptr);
  engine::SceneManager::SetActiveScene(instance);
}

std::filesystem::path GameFixture::UseSceneFlowStubs() {
  std::filesystem::path own = dataDir / "own_scenes";
  std::filesystem::create_directories(own);
  engine::SceneManager::SetSceneFolders({own, TestAssetsPath() / "sceneflow_stubs", TestAssetsPath() / "scenes",
                                         engine::Application::AssetsPath() / "scenes"});
  return own;
}

bool GameFixture::RunUntilLoaded(double maxSeconds) {
  // The default 30 seconds at 72 frames a second gives 2160 frames.
  int maxFrames = static_cast<int>(maxSeconds / kFrame);
  // One frame first, so that a change requested by Start() has begun.
  RunFrames(1);
  return RunUntil([this] { return gm() && !gm()->IsLoading; }, maxFrames);
}

}  // namespace testing_support
