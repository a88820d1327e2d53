/*
 * Runs a video player through its states on the engine's frames, using clips that are just a name
 * and a length. Prepare counts down before playback is possible, Play advances the time, and
 * reaching the end either stops the player or wraps it when looping. Callbacks report both
 * moments. The last test reads clips from JSON, as an object or as a stored name.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/video/VideoPlayer.h"
#include "support/EngineFixture.h"

namespace {

class VideoPlayerTest : public testing_support::EngineFixture {
 protected:
  engine::VideoPlayer* Make(double length) {
    auto* p = engine::GameObject::Create("Video")->AddComponent<engine::VideoPlayer>();
    p->SetClip(std::make_shared<engine::VideoClip>("clip", length));
    return p;
  }
};

TEST_F(VideoPlayerTest, PrepareThenPlayToTheEnd) {
  auto* p = Make(0.5);
  int prepared = 0, ended = 0;
  p->prepareCompleted.Add([&](engine::VideoPlayer&) { ++prepared; });
  p->loopPointReached.Add([&](engine::VideoPlayer&) { ++ended; });
  // The delay has to be set before Prepare. Seven frames fall just short of 0.1 s and the eighth,
  // at 0.111 s, passes it.
  p->prepareSeconds = 0.1;
  p->Prepare();
  EXPECT_TRUE(p->isPreparing());
  RunFrames(7);  // 0.097 s
  EXPECT_EQ(prepared, 0);
  RunFrames(1);
  EXPECT_EQ(prepared, 1);
  EXPECT_TRUE(p->isPrepared());
  EXPECT_FALSE(p->isPlaying());
  p->Play();
  RunSeconds(0.25);
  EXPECT_NEAR(p->time(), 0.25, 1e-3);
  p->Pause();
  // The pause lasts longer than the whole clip, so time that ran on would raise the end. Playing
  // again for 0.3 s takes 0.25 to 0.55, past the end at 0.5.
  RunSeconds(1);
  EXPECT_EQ(ended, 0);
  p->Play();
  RunSeconds(0.3);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_DOUBLE_EQ(p->length(), 0.5);
}

TEST_F(VideoPlayerTest, LoopingWrapsAndHandlersCanLeave) {
  auto* p = Make(0.25);
  p->isLooping = true;
  int ended = 0;
  int id = 0;
  // id is captured by reference because Add returns it after the lambda is made; it is read when
  // the handler runs. The handler removes itself during the call, so the event has to survive its
  // list changing. The clip wraps several times in 1.1 s, yet ended stays at 1.
  id = p->loopPointReached.Add([&](engine::VideoPlayer& v) {
    ++ended;
    v.loopPointReached.Remove(id);
  });
  p->Play();  // prepares first
  RunSeconds(1.1);
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(p->isPlaying());
  EXPECT_LT(p->time(), 0.25);
}

TEST_F(VideoPlayerTest, StoredClipsComeFromTheirAssets) {
  engine::VideoClipPtr clip;
  engine::from_json(nlohmann::json::parse(R"({"name":"intro","length":12.5})"), clip);
  ASSERT_TRUE(clip);
  EXPECT_DOUBLE_EQ(clip->length, 12.5);
  EXPECT_THROW(engine::from_json(nlohmann::json::parse(R"({"length":-1})"), clip), std::exception);
  // clip still holds the intro here, so null shows that an unknown name overwrites the pointer. It
  // is logged and does not throw, unlike the bad object above.
  engine::from_json(nlohmann::json("no_such_video"), clip);
  EXPECT_EQ(clip, nullptr);
  EXPECT_TRUE(log.ContainsSubstring("video clip \"no_such_video\" not found"));
}

}  // namespace
