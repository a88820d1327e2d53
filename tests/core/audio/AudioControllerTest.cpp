/*
 * Drives one audio controller over the source on its own object and follows the volume through
 * fades. The first frame runs Start, which takes over the source and remembers its volume, so
 * tests that play something run that frame first. At 72 frames a second the half-second fade in
 * lasts 36 frames. A fade out ends by stopping the source, after which the controller leaves the
 * volume alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/audio/AudioController.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class AudioControllerTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject* go = GameObject::Create("Jukebox");
    source = go->AddComponent<AudioSource>();
    source->SetClip(std::make_shared<AudioClip>("loop", 30.0f));
    // Differs from the volumes passed to Play, so a test can tell the remembered base volume from
    // the target of a fade.
    source->volume = 0.8f;
    controller = go->AddComponent<AudioController>();
  }
  AudioSource* source = nullptr;
  AudioController* controller = nullptr;
};

TEST_F(AudioControllerTest, TakesItsObjectsSourceAndFadesIn) {
  RunFrames(1);  // Start
  EXPECT_EQ(controller->Source.get(), source);
  EXPECT_FLOAT_EQ(controller->BaseVolume, 0.8f);
  // With a null clip the controller plays the one already on the source. The fade starts at 0
  // whatever the volume was before.
  controller->Play(nullptr, 1.0f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->volume, 0.0f);
  RunFrames(18);  // a quarter second of the half-second fade
  EXPECT_NEAR(source->volume, 0.5f, 0.01f);
  RunFrames(30);
  EXPECT_FLOAT_EQ(source->volume, 1.0f);
  EXPECT_FALSE(controller->IsFadePlaying);
}

TEST_F(AudioControllerTest, FadeOutStopsTheSourceAndLeavesItAlone) {
  RunFrames(1);
  controller->Play(nullptr, 1.0f);
  // Well past the 36 frames of the fade in, so the fade out starts from the full volume of 1.
  RunFrames(60);
  controller->StopFadeOut(1.0f);
  RunFrames(36);
  EXPECT_NEAR(source->volume, 0.5f, 0.01f);
  RunFrames(36);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->volume, 0.0f);
  EXPECT_FALSE(controller->IsFadeStopping);
  source->volume = 0.7f;  // nothing touches it until the next Play
  RunFrames(60);
  EXPECT_EQ(source->volume, 0.7f);
}

TEST_F(AudioControllerTest, StartUpFadeOutAfterItsDelay) {
  GameObject* go = GameObject::Create("Intro");
  auto* own = go->AddComponent<AudioSource>();
  own->SetClip(std::make_shared<AudioClip>("intro", 30.0f));
  auto* c = go->AddComponent<AudioController>();
  // Set before the first frame, so they are in place when Start runs.
  c->isStartFadeOut = true;
  c->StartFadeOutDelaySec = 0.5f;
  c->StartFadeOutSec = 1.0f;
  RunFrames(2);
  EXPECT_TRUE(own->isPlaying());
  // The delay and the fade end at 0.5 s and 1.5 s. This check falls at about 1.0 s, inside the
  // fade, and the next at about 1.6 s, after it.
  RunSeconds(1.0);
  EXPECT_TRUE(c->IsFadeStopping);
  RunSeconds(0.6);
  EXPECT_FALSE(own->isPlaying());
}

TEST_F(AudioControllerTest, ZeroLengthFadesDoNotBreakTheVolume) {
  RunFrames(1);
  // A progress worked out as elapsed time over length would have a zero divisor here. One frame
  // must be enough to land exactly on the target volume.
  controller->FadeInSeconds = 0.0;
  controller->Play(nullptr, 0.6f);
  RunFrames(1);
  EXPECT_FLOAT_EQ(source->volume, 0.6f);
  controller->StopFadeOut(0.0f);
  RunFrames(1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->volume, 0.0f);
}

TEST_F(AudioControllerTest, SourceChangeOutsideTheListIsRefused) {
  // The object has a single source, so index 2 is out of range and must end in a log message.
  controller->SourceChange(2);
  EXPECT_TRUE(log.ContainsSubstring("no source at index 2"));
}

}  // namespace
