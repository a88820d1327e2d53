/*
 * Drives an AudioSource through frames at 72 a second and checks when it plays, stops, pauses and
 * loops. The base fixture installs an output that copies the voices of each render into `heard`,
 * so a test can see both the source's own state and what reached the output after mixing. Frames
 * have to run between a change and a look at `heard`, because the voices arrive in the audio step.
 * The mixer test works on parsed documents alone. The last group builds sources from JSON and
 * replaces the clip finder, counting its lookups to show when a clip is resolved by name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Remembers what the output was handed in the last frame.
class RecordingOutput : public AudioOutput {
 public:
  // The output does not own the vector: it writes through this pointer for as long as the audio
  // system holds it, so the vector has to outlive the output.
  explicit RecordingOutput(std::vector<AudioVoice>* sink) : sink_(sink) {}
  // Assigning replaces the earlier contents, so after several frames `heard` shows the last render
  // and not a history.
  void Render(std::span<const AudioVoice> voices, double) override { sink_->assign(voices.begin(), voices.end()); }

 private:
  std::vector<AudioVoice>* sink_;
};

class AudioSourceTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    AudioSystem::SetOutput(std::make_unique<RecordingOutput>(&heard));
    source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  }
  void TearDown() override {
    // The output points at `heard`, a member of this fixture, so it is dropped here while that
    // member still exists.
    AudioSystem::SetOutput(nullptr);
    EngineFixture::TearDown();
  }
  // A clip here is a name and a length with no samples, which is enough for timing because the
  // tests look at clocks and gains, not at sound.
  static AudioClipPtr Clip(float seconds, const char* name = "clip") {
    return std::make_shared<AudioClip>(name, seconds);
  }
  // Frames until the source stops, at most `limit`.
  int FramesUntilStopped(int limit = 10000) {
    // Counting from 1 makes the result include the frame in which the source stopped.
    for (int i = 1; i <= limit; ++i) {
      RunFrames(1);
      if (!source->isPlaying()) return i;
    }
    // A source that outlasts the limit gives -1, which no expected frame count can equal, so an
    // endless clip fails the test instead of hanging it.
    return -1;
  }

  std::vector<AudioVoice> heard;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthOnTheGameClock) {
  source->SetClip(Clip(0.5f));
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // 0.5 s at 72 frames a second: 36 frames of playing, stopped in the 36th frame's audio step.
  EXPECT_EQ(FramesUntilStopped(), 36);
  EXPECT_FALSE(source->isPlaying());
  // Reaching the end rewinds the source: the time reads 0, not the clip's length.
  EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, KeepsPlayingWhileTheTimeScaleIsZero) {
  source->SetClip(Clip(0.5f));
  source->Play();
  // With the scale at zero the count is still 36, so playback advances by the unscaled frame time.
  Time::SetTimeScale(0.0f);
  EXPECT_EQ(FramesUntilStopped(), 36);
  // The scale is set through a static call and not through the source, so the test puts it back
  // itself.
  Time::SetTimeScale(1.0f);
}

TEST_F(AudioSourceTest, PauseAndResumeContinueWhereTheClipWas) {
  source->SetClip(Clip(1.0f));
  source->Play();
  RunFrames(36);  // 0.5 s
  EXPECT_NEAR(source->time(), 0.5f, 1e-4f);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  // 200 frames are far more than the 36 left in the clip, so a clock that ran on during the pause
  // would show in the time or end the clip.
  RunFrames(200);
  EXPECT_NEAR(source->time(), 0.5f, 1e-4f);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(FramesUntilStopped(), 36);  // the remaining half second
}

TEST_F(AudioSourceTest, PlayOnAPausedSourceRestartsFromTheBeginning) {
  source->SetClip(Clip(1.0f));
  source->Play();
  RunFrames(36);
  source->Pause();
  // Play, unlike UnPause, throws the paused position away: the full 72 frames follow, not the
  // remaining 36.
  source->Play();
  EXPECT_EQ(source->time(), 0.0f);
  EXPECT_EQ(FramesUntilStopped(), 72);
}

TEST_F(AudioSourceTest, LoopingClipWrapsAndStopEndsIt) {
  source->SetClip(Clip(0.25f));
  source->loop = true;
  source->Play();
  // One pass takes 0.25 * 72 = 18 frames, so 200 frames are eleven passes and 2 frames, which
  // leaves the time near 0.03 s.
  RunFrames(200);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_LT(source->time(), 0.25f);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheClipAndKeepTheSourceBusy) {
  // The clip is set but not started, so the single voice heard below can only be the one-shot.
  source->SetClip(Clip(0.25f, "clip"));
  source->PlayOneShot(Clip(1.0f, "shot"), 0.5f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->clip()->name(), "clip");  // a one-shot leaves the clip alone
  RunFrames(1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].clip->name(), "shot");
  EXPECT_FLOAT_EQ(heard[0].gain, 0.5f);
  // One frame has already run, so 71 more make up the 72 frames of the one-second shot.
  EXPECT_EQ(FramesUntilStopped(), 71);  // one second in all
  EXPECT_EQ(source->OneShotCount(), 0);
}

TEST_F(AudioSourceTest, NoClipMeansNothingPlays) {
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  // A null one-shot is accepted and adds nothing that would keep the source busy.
  source->PlayOneShot(nullptr);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ChangingTheClipStopsItsPlayback) {
  source->SetClip(Clip(1.0f, "a"));
  source->Play();
  // The new clip does not take over the playback; it needs a Play of its own.
  source->SetClip(Clip(1.0f, "b"));
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DisablingTheObjectStopsTheSourceAndItCannotPlayWhileInactive) {
  source->SetClip(Clip(1.0f));
  source->Play();
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  // Play on an inactive object is refused with a log message, which the last check looks for.
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(log.Contains("Can not play a disabled audio source"));
}

TEST_F(AudioSourceTest, OutputHearsPositionalVoicesThroughTheMixer) {
  auto mixer = std::make_shared<AudioMixer>("m");
  mixer->AddGroup("Master", "", "MasterVolume");
  // Groups are linked by the parent's name, and the third argument is the name under which
  // SetFloat reaches the group's volume in decibels.
  AudioMixerGroup* se = mixer->AddGroup("SE", "Master", "SEVolume");
  source->SetOutputAudioMixerGroup(se, mixer);
  source->transform()->SetPosition(Vector3(1, 2, 3));
  source->spatialBlend = 1.0f;
  source->volume = 0.5f;
  source->SetClip(Clip(1.0f));
  source->Play();
  // The level changes after Play, so this also shows that a running voice follows the mixer. The
  // gain is the product of source volume, SE and Master: 0.5 * 0.5 * 1 = 0.25.
  mixer->SetFloat("SEVolume", -6.0206f);  // half
  RunFrames(1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_NEAR(heard[0].gain, 0.25f, 1e-3f);
  EXPECT_EQ(heard[0].spatialBlend, 1.0f);
  EXPECT_EQ(heard[0].worldPosition.y, 2.0f);
  // Plain conversion of -80 dB would give a factor of 0.0001. The exact zero expected below means
  // this level counts as silence, yet the voice is still handed to the output.
  mixer->SetFloat("MasterVolume", -80.0f);  // the mute level
  RunFrames(1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].gain, 0.0f);
}

TEST(AudioMixerTest, ExposedParametersAndDocuments) {
  auto mixer = AudioMixer::Parse(R"({"groups":[{"name":"Master","volumeParameter":"MasterVolume"},
                                               {"name":"BGM","parent":"Master","volumeParameter":"BGMVolume"}]})",
                                 "m");
  ASSERT_TRUE(mixer);
  // The document gives no level, so the parameter starts at 0 dB, which is unchanged volume.
  EXPECT_EQ(mixer->GetFloat("BGMVolume"), 0.0f);
  EXPECT_TRUE(mixer->SetFloat("BGMVolume", -10.0f));
  EXPECT_EQ(mixer->GetFloat("BGMVolume"), -10.0f);
  // An unknown parameter is reported through the return value: false from SetFloat, an empty
  // optional from GetFloat.
  EXPECT_FALSE(mixer->SetFloat("NotExposed", 1.0f));
  EXPECT_FALSE(mixer->GetFloat("NotExposed").has_value());
  EXPECT_EQ(mixer->FindGroup("BGM")->parent(), mixer->FindGroup("Master"));

  // The capture starts here so that its count covers just the two parses below, each of which
  // returns null and logs one error.
  LogCapture log;
  EXPECT_FALSE(AudioMixer::Parse("{", "broken"));
  EXPECT_FALSE(AudioMixer::Parse(R"({"groups":[{"name":"A","parent":"Missing"}]})", "orphan"));
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// A document names its sources' clips by clip list and name; the game's finder supplies them.
class NamedClipTest : public AudioSourceTest {
 protected:
  void SetUp() override {
    AudioSourceTest::SetUp();
    // The setter hands back the finder it replaces, which is kept for TearDown. The lambda
    // captures this fixture, so it must not stay installed after the test.
    previous = SetAudioClipFinder([this](const std::string& list, const std::string& name) -> AudioClipPtr {
      // Counted before the match is decided, so failed lookups show up as well.
      ++lookups;
      return list == "Bangs_AC" && name == "SE_Bang" ? bang : nullptr;
    });
  }
  void TearDown() override {
    SetAudioClipFinder(std::move(previous));
    AudioSourceTest::TearDown();
  }
  // Wraps one component's JSON in a one-object document and instantiates it; the parameter hides
  // the fixture's `source` member inside this method.
  GameObject* FromDocument(const char* source) {
    nlohmann::json doc = nlohmann::json::parse(std::string(R"({"name":"Firework","components":[)") + source + "]}");
    return Instantiate(Prefab(doc, "templates/Firework"));
  }
  AudioClipPtr bang = std::make_shared<AudioClip>("SE_Bang", 0.4f);
  AudioClipFinder previous;
  int lookups = 0;
};

TEST_F(NamedClipTest, ANamedClipPlaysAndCarriesIntoClones) {
  GameObject* a = FromDocument(R"({"type":"AudioSource","clipList":"Bangs_AC","clip":"SE_Bang"})");
  auto* s = a->GetComponent<AudioSource>();
  // Compares pointers: the source holds the very clip the finder returned.
  EXPECT_EQ(s->clip(), bang);
  s->Play();
  RunFrames(1);
  EXPECT_TRUE(s->isPlaying());
  // A clone (as bursts are spawned) plays the same clip.
  EXPECT_EQ(Instantiate(a)->GetComponent<AudioSource>()->clip(), bang);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(NamedClipTest, AnUnknownClipIsOneWarningAndASilentSource) {
  struct Case {
    const char* fields;
    bool warns;
  } cases[] = {
      {R"("clipList":"Bangs_AC","clip":"SE_Fizz")", true},
      {R"("clipList":"Other_AC","clip":"SE_Bang")", true},
      {R"("clip":"SE_Bang")", true},
      {R"("clipList":"Bangs_AC")", false},  // no clip named: silent by design, nothing to say
      {R"("clipList":"Bangs_AC","clip":"")", false},
  };
  for (const Case& c : cases) {
    // Objects from earlier cases stay in the scene, so the log is emptied to count this case's
    // warnings alone.
    log.Clear();
    GameObject* a = FromDocument((std::string(R"({"type":"AudioSource",)") + c.fields + "}").c_str());
    auto* s = a->GetComponent<AudioSource>();
    EXPECT_EQ(s->clip(), nullptr) << c.fields;
    EXPECT_EQ(log.Count(LogLevel::Warning), c.warns ? 1 : 0) << c.fields;
    if (c.warns) {
      EXPECT_TRUE(log.ContainsSubstring("AudioSource on \"Firework\": no clip")) << c.fields;
    }
    s->Play();
    RunFrames(1);
    EXPECT_FALSE(s->isPlaying()) << c.fields;
    // The clone of a silent source asks for nothing and says nothing more.
    const int before = lookups;
    // Forgets the warning of the first instance, so anything counted below comes from the clone.
    log.Clear();
    Instantiate(a);
    EXPECT_EQ(lookups, before) << c.fields;
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << c.fields;
  }
}

// A clip given by code is not the document's: a clone does not look it up by name.
TEST_F(NamedClipTest, AClipSetByCodeIsNotLookedUpForAClone) {
  GameObject* a = FromDocument(R"({"type":"AudioSource","clipList":"Bangs_AC","clip":"SE_Bang"})");
  // The clip has the same name as the document's, so a lookup by name would succeed; the null clip
  // and unchanged count below show that none is made.
  a->GetComponent<AudioSource>()->SetClip(Clip(1.0f, "SE_Bang"));
  const int before = lookups;
  EXPECT_EQ(Instantiate(a)->GetComponent<AudioSource>()->clip(), nullptr);
  EXPECT_EQ(lookups, before);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

}  // namespace
