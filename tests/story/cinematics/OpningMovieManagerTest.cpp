// The plain video component: its video plays from its start to its end on its own, and its
// end is taken without anything following.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "story/cinematics/OpningMovieManager.h"
#include "support/EngineFixture.h"

namespace {

class OpningMovieManagerTest : public testing_support::EngineFixture {};

TEST_F(OpningMovieManagerTest, ItsVideoPlaysWhenItStartsAndEndsQuietly) {
  engine::GameObject* go = engine::GameObject::Create("Movie");
  auto* player = go->AddComponent<engine::VideoPlayer>();
  player->SetClip(std::make_shared<engine::VideoClip>("clip", 2.0));
  go->AddComponent<OpningMovieManager>()->videoPlayer = player;
  RunFrames(3);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->loopPointReached.Count(), 1u);
  RunSeconds(2.5);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_DOUBLE_EQ(player->time(), 2.0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
