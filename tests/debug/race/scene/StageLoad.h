#pragma once
// The game started and a single-player stage loaded through the game's scene change, the log
// cleared in between so that it holds the stage's lines only.
#include <gtest/gtest.h>

#include "engine/Find.h"
#include "race/scene/SingleRaceSceneManager.h"
#include "support/debug/GameFixture.h"

namespace race_test {

class StageLoad : public testing_support::GameFixture {
 protected:
  SingleRaceSceneManager* LoadStage(SC_SceneType map) {
    StartGame();
    EXPECT_TRUE(RunUntilLoaded());
    log.Clear();
    gm()->MasterSceneLoad(ISMS_SceneType::MS_SinglePlayer_Gameplay_en_US, map, true);
    EXPECT_TRUE(RunUntilLoaded(60));
    return engine::FindObjectOfType<SingleRaceSceneManager>();
  }
};

}  // namespace race_test
