#pragma once
// The game started and episode 1's going-out talk loaded, with the talk held still (its script
// does not move on), so a test can place the talk's characters and call what timelines call.
#include <gtest/gtest.h>

#include "engine/Find.h"
#include "story/talk/TalkManager.h"
#include "support/debug/GameFixture.h"

namespace story_testing {

class StillTalk : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartGame();
    ASSERT_TRUE(RunUntilLoaded());
    gm()->MasterSceneLoad(ISMS_SceneType::MS_Adventure_ja_JP, SC_SceneType::SC_Episode_01_GoScene, true);
    ASSERT_TRUE(RunUntilLoaded());
    talk = engine::FindObjectOfType<Talk::TalkManager>();
    ASSERT_NE(talk, nullptr);
    talk->isLeaving = true;  // the script stays still
  }
  // A character on stage (the talk hides them until a row places them).
  engine::GameObject* OnStage(int id) {
    engine::GameObject* chara = talk->GetCharacterByID(id);
    if (chara) chara->SetActive(true);
    return chara;
  }
  Talk::TalkManager* talk = nullptr;
};

}  // namespace story_testing
