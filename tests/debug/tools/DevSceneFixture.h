#pragma once
// The game started on a development scene, as `broom --master-scene NAME` does: the scene is
// added to the build list and played as the master scene after start-up (a shipped input
// timeline may play it, as the headless run does).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/types/SceneTypes.h"
#include "engine/Application.h"
#include "engine/SceneManager.h"
#include "engine/vr/InputTimeline.h"
#include "support/debug/GameFixture.h"

namespace testing_support {

class DevSceneFixture : public GameFixture {
 protected:
  // Starts the game with the scene as its master scene after start-up, and returns at once:
  // the scene change runs on.
  void StartGameOn(const std::string& name) {
    std::vector<std::string> list = engine::SceneManager::BuildList();
    list.push_back(name);
    engine::SceneManager::SetBuildList(list);
    StartGame();
    ASSERT_NE(gm(), nullptr);
    gm()->startMasterScene = static_cast<ISMS_SceneType>(static_cast<int>(list.size()) - 1);
    gm()->startChildScene = SC_SceneType::None;
  }
  // Plays a shipped input timeline (assets/input/<file>) from this frame on.
  static void PlayInputTimeline(const std::string& file) {
    std::string error;
    ASSERT_TRUE(engine::InputTimeline::PlayFile(engine::Application::AssetsPath() / "input" / file, &error)) << error;
  }
  void StartOnScene(const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(StartGameOn(name));
    ASSERT_TRUE(RunUntilLoaded());
    ASSERT_NE(engine::SceneManager::GetSceneByName(name), nullptr) << Errors();
  }
  // The error lines logged so far, one a line.
  std::string Errors() const {
    std::string out;
    for (const auto& l : log.Lines())
      if (l.level == engine::LogLevel::Error) out += l.text + "\n";
    return out;
  }
};

}  // namespace testing_support
