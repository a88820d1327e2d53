#pragma once
// The game started and a talk scene loaded and running.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Find.h"
#include "engine/vr/VRRuntime.h"
#include "story/talk/TalkManager.h"
#include "story/talk/TalkScriptData.h"
#include "support/debug/GameFixture.h"

namespace story_testing {

// Opens the talk when the test says (after writing its own script rows, say).
class TalkScene : public testing_support::GameFixture {
 protected:
  // The talk's script becomes `rows`; each row's text is "r" and its id in both languages.
  static void UseScript(std::vector<TalkDataControl> rows) {
    Talk::TalkScriptData& d = Talk::TalkScriptData::Instance();
    d.control.talkDataControlList = std::move(rows);
    d.text.talkDataTextList.clear();
    for (const auto& r : d.control.talkDataControlList)
      d.text.talkDataTextList.push_back({r.id, "r" + std::to_string(r.id), "r" + std::to_string(r.id)});
  }
  void OpenTalk(SC_SceneType child = SC_SceneType::SC_Episode_01_GoScene) {
    StartGame();
    ASSERT_TRUE(RunUntilLoaded());
    gm()->MasterSceneLoad(ISMS_SceneType::MS_Adventure_ja_JP, child, true);
    ASSERT_TRUE(RunUntilLoaded());
    talk = engine::FindObjectOfType<Talk::TalkManager>();
    ASSERT_NE(talk, nullptr);
  }
  // One pull and release of the right hand's trigger.
  void PullTrigger() {
    engine::VRRuntime::SetAxis1D(engine::VRAxis1D::IndexTrigger, engine::VRHand::Right, 1.0f);
    RunFrames(2);
    engine::VRRuntime::SetAxis1D(engine::VRAxis1D::IndexTrigger, engine::VRHand::Right, 0.0f);
    RunFrames(2);
  }
  Talk::TalkManager* talk = nullptr;
};

// Episode 1's going-out talk, opened before each test.
class LoadedTalk : public TalkScene {
 protected:
  void SetUp() override {
    TalkScene::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenTalk());
  }
};

}  // namespace story_testing
