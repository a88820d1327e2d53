// The choice panel of the shipped talk scenes: which buttons show (a choice pressed with the
// wand is in the driver's tests).
#include <gtest/gtest.h>

#include "engine/Find.h"
#include "story/talk/AdvChoicesManager.h"
#include "story/talk/TalkManager.h"
#include "support/debug/GameFixture.h"

namespace {

class TalkChoicesTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartGame();
    ASSERT_TRUE(RunUntilLoaded());
    gm()->MasterSceneLoad(ISMS_SceneType::MS_Adventure_ja_JP, SC_SceneType::SC_Episode_01_GoScene, true);
    ASSERT_TRUE(RunUntilLoaded());
    panel = engine::FindObjectOfType<Talk::AdvChoicesManager>(true);
    ASSERT_NE(panel, nullptr);
  }
  std::vector<bool> ShownButtons() const {
    std::vector<bool> out;
    for (auto& c : panel->choices) out.push_back(c && c->activeSelf());
    return out;
  }
  Talk::AdvChoicesManager* panel = nullptr;
};

TEST_F(TalkChoicesTest, ButtonsShowUpToTheFirstEmptyText) {
  ASSERT_EQ(panel->choices.size(), 3u);
  EXPECT_EQ(ShownButtons(), (std::vector<bool>{false, false, false}));
  panel->SetChoices("a", "b", "");
  EXPECT_EQ(ShownButtons(), (std::vector<bool>{true, true, false}));
  EXPECT_TRUE(panel->IsWaitingChoice());
  panel->Init();
  panel->SetChoices("a", "", "c");
  EXPECT_EQ(ShownButtons(), (std::vector<bool>{true, false, false}));
}

}  // namespace
