// The choice panel of the shipped talk scenes: which buttons show (a choice pressed with the
// wand is in the driver's tests).
#include <gtest/gtest.h>

#include "engine/Find.h"
#include "story/talk/AdvChoicesManager.h"
#include "tests/debug/story/talk/LoadedTalk.h"

namespace {

// The talk runs on: the panel is the one the script drives.
class TalkChoicesTest : public story_testing::LoadedTalk {
 protected:
  void SetUp() override {
    LoadedTalk::SetUp();
    if (HasFatalFailure()) return;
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
