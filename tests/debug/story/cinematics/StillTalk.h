#pragma once
// Episode 1's going-out talk loaded with the talk held still (its script does not move on), so
// a test can place the talk's characters and call what timelines call.
#include <gtest/gtest.h>

#include "tests/debug/story/talk/LoadedTalk.h"

namespace story_testing {

class StillTalk : public LoadedTalk {
 protected:
  void SetUp() override {
    LoadedTalk::SetUp();
    if (HasFatalFailure()) return;
    talk->isLeaving = true;  // the script stays still
  }
  // A character on stage (the talk hides them until a row places them).
  engine::GameObject* OnStage(int id) {
    engine::GameObject* chara = talk->GetCharacterByID(id);
    if (chara) chara->SetActive(true);
    return chara;
  }
};

}  // namespace story_testing
