#pragma once
// Test fixture: a fresh engine for every test, a fixed frame time, and the log captured.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace testing_support {

// Scene documents and templates the tests ship (tests/assets).
std::filesystem::path TestAssetsPath();

// A new empty folder under the system's temporary folder, unique to this process and call.
std::filesystem::path MakeTestDataFolder();
void RemoveTestDataFolder(const std::filesystem::path& folder);

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 72.0;

  void SetUp() override {
    engine::Engine::Reset();
    engine::SceneManager::AddSceneFolder(TestAssetsPath() / "scenes");
    engine::Prefab::AddSearchFolder(TestAssetsPath());
    dataDir = MakeTestDataFolder();
    engine::Application::SetPersistentDataPath(dataDir);
  }
  void TearDown() override {
    engine::Engine::Reset();
    RemoveTestDataFolder(dataDir);
  }

  void RunFrames(int n) { engine::Engine::TickFrames(n, kFrame); }
  void RunSeconds(double seconds) {
    int frames = static_cast<int>(seconds / kFrame + 0.5);
    RunFrames(frames);
  }
  // Ticks until the predicate holds; false if it did not within maxFrames.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 72 * 60) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      engine::Engine::Tick(kFrame);
    }
    return done();
  }

  engine::LogCapture log;
  // This test's own persistent data folder (empty at the start, removed at the end); test
  // processes run in parallel, so no two tests share one.
  std::filesystem::path dataDir;
};

}  // namespace testing_support
