// What the game plays is heard: sources mixed through OpenAL's loopback device, one game
// frame of sound per frame, measured per channel.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Camera.h"
#include "platform/audio/OpenAlAudioOutput.h"
#include "platform/SoundOutput.h"
#include "platform/audio/SoundFile.h"
#include "support/EngineFixture.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::Vector3;

// Writes tones to files, plays them through engine sources and judges the mix by its level in each
// channel. SetUp opens the output with a sink that appends every mixed block to `heard`, which
// grows only while frames run. Listen empties it, runs the game for a while and reduces the
// samples to two levels. After a source, mixer or listener is changed, the tests run a frame
// before they listen, so that the old mix is not measured with the new. The last test writes to a
// sound file instead and reads it back.
constexpr int kRate = 48000;

// both() is the louder channel and not the sum, so a result of 0 means that left and right are
// both silent.
struct Loudness {
  double left = 0;
  double right = 0;
  double both() const { return std::max(left, right); }
};

class AudioOutputTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    platform::OpenAlAudioOutput::Settings settings;
    settings.device = platform::OpenAlAudioOutput::Device::Loopback;
    settings.sampleRate = kRate;
    // WriteTone puts its files in the same folder, so a clip needs only the bare file name.
    settings.clipFolder = dataDir;
    settings.sink = [this](std::span<const float> block) { heard.insert(heard.end(), block.begin(), block.end()); };
    std::string error;
    auto out = platform::OpenAlAudioOutput::Open(settings, error);
    ASSERT_TRUE(out) << error;
    // The audio system takes ownership just below. This plain pointer is kept to ask for the
    // source count, and holds only as long as the system keeps this output.
    output = out.get();
    engine::AudioSystem::SetOutput(std::move(out));
    // The listener: the head camera at the origin, looking along +z.
    auto* head = engine::GameObject::Create("Head");
    // The tag and the camera component make this the object behind Camera::main(), which one test
    // turns round to move the ears.
    head->SetTag("MainCamera");
    head->AddComponent<engine::Camera>();
  }

  // A mono tone whose amplitude may grow over the file, so a level tells where it plays.
  std::string WriteTone(const std::string& name, double seconds, float startLevel = 0.5f, float endLevel = 0.5f) {
    platform::SoundData tone;
    tone.sampleRate = kRate;
    tone.channels = 1;
    const long n = std::lround(seconds * kRate);
    for (long i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / kRate;
      // The level runs in a straight line over the file: in a ramp from 0 to 1 over 2 s, a level
      // of 0.3 means that 0.6 s have been played.
      const double level = startLevel + (endLevel - startLevel) * (t / seconds);
      tone.samples.push_back(static_cast<float>(level * std::sin(2 * std::numbers::pi * 440 * t)));
    }
    std::string error;
    // EXPECT and not ASSERT, because a fatal GoogleTest check may only stand in a function that
    // returns nothing.
    EXPECT_TRUE(platform::WriteSoundFile(dataDir / name, tone, error)) << error;
    return name;
  }

  // The clip's length is given apart from the file and need not match it; one test uses a longer
  // clip on purpose. A blend of 0 plays flat, 1 fully positional.
  AudioSource* MakeSource(const std::string& file, float clipLength, Vector3 at = {}, float blend = 0) {
    auto* go = engine::GameObject::Create("Speaker");
    go->transform()->SetPosition(at);
    auto* source = go->AddComponent<AudioSource>();
    source->spatialBlend = blend;
    source->SetClip(std::make_shared<AudioClip>("SE_Test", clipLength, file));
    return source;
  }

  // Loudness (root mean square per channel) of the next `seconds` of the run.
  Loudness Listen(double seconds) {
    // Drops what earlier frames produced, so the level covers only the time asked for.
    heard.clear();
    RunSeconds(seconds);
    Loudness l;
    // The samples are interleaved, left then right, so two of them make one frame of sound.
    const size_t frames = heard.size() / 2;
    for (size_t i = 0; i < frames; ++i) {
      l.left += heard[2 * i] * heard[2 * i];
      l.right += heard[2 * i + 1] * heard[2 * i + 1];
    }
    // With nothing heard the levels stay 0 instead of being divided by zero.
    if (frames) {
      l.left = std::sqrt(l.left / frames);
      l.right = std::sqrt(l.right / frames);
    }
    return l;
  }

  std::vector<float> heard;
  platform::OpenAlAudioOutput* output = nullptr;
};

// The third case puts a flat source at the same place as the first: only the blend differs, and
// the lean to the left must be gone.
TEST_F(AudioOutputTest, APositionalSourceIsLouderOnItsSideAndAFlatOneIsCentred) {
  struct Case {
    Vector3 at;
    float blend;
    int louder;  // -1 left, 1 right, 0 even
  } cases[] = {
      {{-3, 0, 0}, 1.0f, -1}, {{3, 0, 0}, 1.0f, 1}, {{-3, 0, 0}, 0.0f, 0}, {{0, 0, 3}, 1.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("at x=" + std::to_string(c.at.x) + " z=" + std::to_string(c.at.z) + " blend " + std::to_string(c.blend));
    AudioSource* source = MakeSource(WriteTone("tone.wav", 1.0), 1.0f, c.at, c.blend);
    source->loop = true;
    source->Play();
    const Loudness l = Listen(0.3);
    // Checked before the sides are compared, since silence would make the ratio below meaningless.
    ASSERT_GT(l.both(), 0.05);
    if (c.louder < 0) {
      // Twice the level is about 6 dB, far more than the 10 percent allowed for a centred source.
      EXPECT_GT(l.left, 2 * l.right);
    } else if (c.louder > 0) {
      EXPECT_GT(l.right, 2 * l.left);
    } else {
      EXPECT_NEAR(l.left / l.right, 1.0, 0.1);
    }
    // The source loops, so without this it would play on into the next case and blur its sides.
    engine::Object::Destroy(source->gameObject());
    RunFrames(2);  // destroyed at the frame's end, let go of in the next audio step
  }
}

TEST_F(AudioOutputTest, ASourceMovedIsHeardAtItsNewPlaceFromTheNextMix) {
  AudioSource* source = MakeSource(WriteTone("tone.wav", 1.0), 1.0f, {-3, 0, 0}, 1.0f);
  source->loop = true;
  source->Play();
  Loudness l = Listen(0.2);
  EXPECT_GT(l.left, 2 * l.right);
  source->transform()->SetPosition({3, 0, 0});
  // One frame carries the new position into the mix; without it the first block heard could still
  // come from the left.
  RunFrames(1);
  l = Listen(0.2);
  EXPECT_GT(l.right, 2 * l.left);
  // The listener turning round swaps the sides as well.
  engine::Camera::main()->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));
  // Facing -z, the listener now has the unmoved source at x = 3 on its left.
  RunFrames(1);
  l = Listen(0.2);
  EXPECT_GT(l.left, 2 * l.right);
}

TEST_F(AudioOutputTest, AMixerGroupAtItsFloorIsSilentAndAtZeroDecibelsIsHeard) {
  auto mixer = std::make_shared<engine::AudioMixer>();
  mixer->AddGroup("Master", "", "MasterVolume");
  engine::AudioMixerGroup* se = mixer->AddGroup("SE", "Master", "SEVolume");
  AudioSource* source = MakeSource(WriteTone("tone.wav", 1.0), 1.0f);
  source->loop = true;
  source->SetOutputAudioMixerGroup(se, mixer);
  source->Play();
  EXPECT_GT(Listen(0.2).both(), 0.1);
  ASSERT_TRUE(mixer->SetFloat("SEVolume", -80));
  RunFrames(1);
  // Exactly 0: as a plain gain, -80 dB would be 0.0001 and leave a trace of the tone, so the floor
  // has to count as fully off.
  EXPECT_EQ(Listen(0.2).both(), 0.0);
  ASSERT_TRUE(mixer->SetFloat("SEVolume", -6));
  RunFrames(1);
  // -6 dB is a gain of 10^(-6/20), about 0.501, so the level at 0 dB should come out about 1.995
  // times this one.
  const double half = Listen(0.2).both();
  EXPECT_GT(half, 0.05);
  ASSERT_TRUE(mixer->SetFloat("SEVolume", 0));
  RunFrames(1);
  EXPECT_NEAR(Listen(0.2).both() / half, 2.0, 0.1);  // -6 dB is half the level
}

TEST_F(AudioOutputTest, APausedSourceIsSilentAndResumesWhereItWas) {
  // The tone grows from nothing to full over its two seconds: its level tells where it plays.
  AudioSource* source = MakeSource(WriteTone("ramp.wav", 2.0, 0.0f, 1.0f), 2.0f);
  source->Play();
  RunSeconds(0.5);
  const double before = Listen(0.1).both();
  ASSERT_GT(before, 0.05);
  source->Pause();
  // Exactly silent from the first block on: a paused source leaves no tail.
  EXPECT_EQ(Listen(0.5).both(), 0.0);
  EXPECT_EQ(output->sourceCount(), 1);  // kept, to carry on
  source->UnPause();
  // The first measurement covers 0.5 to 0.6 s of the ramp and this one 0.6 to 0.7 s. Their middles
  // give about 0.65 / 0.55 = 1.18, well inside the tolerance.
  const double after = Listen(0.1).both();
  // Carrying on from 0.6 s; a restart would be near silence, playing on through the pause 1.6x louder.
  EXPECT_NEAR(after / before, 1.15, 0.12);
}

TEST_F(AudioOutputTest, ALoopingClipPlaysOnAndAPlainOneEndsWithItsLength) {
  struct Case {
    bool loop;
    bool heardLater;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop ? "looping" : "once");
    AudioSource* source = MakeSource(WriteTone("short.wav", 0.25), 0.25f);
    source->loop = c.loop;
    source->Play();
    EXPECT_GT(Listen(0.2).both(), 0.1);
    // Goes well past the clip's 0.25 s, so whatever is heard afterwards can only come from
    // looping.
    RunSeconds(0.5);
    const double later = Listen(0.3).both();
    if (c.heardLater) {
      EXPECT_GT(later, 0.1);
    } else {
      EXPECT_EQ(later, 0.0);
    }
    EXPECT_EQ(source->isPlaying(), c.loop);
    engine::Object::Destroy(source->gameObject());
    RunFrames(2);  // destroyed at the frame's end, let go of in the next audio step
    // Nothing may be left in the output, whether the clip was still looping or had already ended.
    EXPECT_EQ(output->sourceCount(), 0);
  }
}

TEST_F(AudioOutputTest, AFileShorterThanItsClipRepeatsUntilTheClipEnds) {
  // The file lasts 0.25 s and the clip 1.5 s, so the file is played six times over; the source
  // itself does not loop.
  AudioSource* source = MakeSource(WriteTone("bed.wav", 0.25), 1.5f);
  source->Play();
  RunSeconds(1.0);
  EXPECT_GT(Listen(0.3).both(), 0.1);
  // Steps over the end at 1.5 s: the listening before covered 1.0 to 1.3 s, the next one starts at
  // about 1.6 s.
  RunSeconds(0.3);
  EXPECT_EQ(Listen(0.3).both(), 0.0);
}

TEST_F(AudioOutputTest, ADecodedOggFilePlaysForItsLength) {
  const std::string file = WriteTone("signal.ogg", 0.6);
  std::string error;
  auto decoded = platform::ReadSoundFile(dataDir / file, error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_NEAR(decoded->seconds(), 0.6, 0.01);
  // Takes the decoded length and not the nominal 0.6 s, as encoding may change it slightly.
  AudioSource* source = MakeSource(file, static_cast<float>(decoded->seconds()));
  source->Play();
  // Cleared by hand instead of calling Listen, because the samples themselves are needed here and
  // not their level.
  heard.clear();
  RunSeconds(1.0);
  // The time from the first to the last loud sample is the file's length.
  long first = -1, last = -1;
  // The left channel is enough for a flat source. The tone passes the threshold in every half
  // wave, about each millisecond, so its zero crossings hardly shift the first and last loud
  // sample.
  for (size_t i = 0; i < heard.size() / 2; ++i)
    if (std::abs(heard[2 * i]) > 0.05f) {
      if (first < 0) first = static_cast<long>(i);
      last = static_cast<long>(i);
    }
  // Stops here when nothing was loud, before the difference of two -1 values could pass for a
  // length.
  ASSERT_GE(first, 0);
  EXPECT_NEAR(static_cast<double>(last - first) / kRate, 0.6, 0.03);
}

TEST_F(AudioOutputTest, OneShotsOverlapAndEachEndsOnItsOwn) {
  AudioSource* source = MakeSource("", 1.0f);
  auto shot = std::make_shared<AudioClip>("SE_Shot", 0.3f, WriteTone("shot.wav", 0.3));
  source->PlayOneShot(shot);
  RunSeconds(0.1);
  source->PlayOneShot(shot);
  RunFrames(1);
  // The second shot has a voice of its own and does not cut off or restart the first.
  EXPECT_EQ(output->sourceCount(), 2);
  // About 0.36 s in: the first shot ended at 0.3 s, while the second, begun at 0.1 s, lasts until
  // 0.4 s.
  RunSeconds(0.25);
  EXPECT_EQ(output->sourceCount(), 1);
  EXPECT_GT(Listen(0.05).both(), 0.05);
  RunSeconds(0.2);
  EXPECT_EQ(output->sourceCount(), 0);
  EXPECT_EQ(Listen(0.1).both(), 0.0);
}

TEST_F(AudioOutputTest, AClipWhoseFileCannotBeReadStaysSilentForItsLengthWithOneWarning) {
  {
    // The inner block closes the stream, so the text is on disk before the clip is loaded.
    std::ofstream broken(dataDir / "broken.wav");
    broken << "not a sound";
  }
  const char* files[] = {"missing.wav", "broken.wav"};
  for (const char* file : files) {
    SCOPED_TRACE(file);
    // A new capture for each file, so the warnings are counted per file. Both clips are named
    // SE_Test, and still each has to give its own warning.
    engine::LogCapture log;
    AudioSource* source = MakeSource(file, 0.5f);
    source->Play();
    EXPECT_EQ(Listen(0.2).both(), 0.0);
    // Playing is timed by the clip's length and not by the sound, so code that waits for the clip
    // to end works without a readable file.
    EXPECT_TRUE(source->isPlaying());
    // A second start of the same clip must not add a second warning.
    source->Play();
    RunSeconds(0.1);
    int warnings = 0;
    for (const auto& line : log.Lines())
      if (line.text.find("[Audio] the clip SE_Test stays silent") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    engine::Object::Destroy(source->gameObject());
    RunFrames(2);  // destroyed at the frame's end, let go of in the next audio step
  }
}

}  // namespace

namespace {

// Has no loopback output of its own, since StartSound chooses and installs one here.
class SoundStartTest : public testing_support::EngineFixture {};

TEST_F(SoundStartTest, AWaveFileIsWrittenInGameTimeAndOneThatCannotBeMadeLeavesTheRunSilent) {
  std::string why;
  platform::SoundSettings settings;
  // The folder does not exist, so the file cannot be created. The game still starts, without
  // sound, and the reason given names the file.
  settings.waveFile = dataDir / "no-such-folder" / "sound.wav";
  EXPECT_EQ(platform::StartSound(settings, why), platform::SoundStart::Silent);
  EXPECT_NE(why.find("sound.wav"), std::string::npos) << why;

  settings.waveFile = dataDir / "sound.wav";
  ASSERT_EQ(platform::StartSound(settings, why), platform::SoundStart::WaveFile) << why;
  RunSeconds(2.0);
  // Has to come before the reading, which needs the finished file.
  engine::AudioSystem::SetOutput(nullptr);  // closes the file
  const auto wave = platform::ReadSoundFile(settings.waveFile, why);
  ASSERT_TRUE(wave) << why;
  EXPECT_EQ(wave->channels, 2);
  EXPECT_EQ(wave->sampleRate, settings.waveSampleRate);
  // The length may be off by one sample at most, with a little slack for rounding: the file
  // follows game time and not the clock on the wall.
  EXPECT_NEAR(wave->seconds(), 2.0, 1.0 / settings.waveSampleRate + 1e-6);
}

}  // namespace
