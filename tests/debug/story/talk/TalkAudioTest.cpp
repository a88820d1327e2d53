// The talk audio of a shipped talk scene: each speaker's volume, lip sync on the face of the
// eight characters with animated faces, the blink controller told of the voice, the music.
#include <gtest/gtest.h>

#include "core/audio/AudioManager.h"
#include "engine/Find.h"
#include "engine/audio/LipSync.h"
#include "story/talk/TalkAudioManager.h"
#include "story/talk/TalkManager.h"
#include "tests/debug/story/cinematics/StillTalk.h"

namespace {

constexpr const char* kClip = "VOD_ADV_101004";  // a line of the first stage's going-out talk

// The talk is held still: its first row would start its own music and voices.
class TalkAudioTest : public story_testing::StillTalk {
 protected:
  void SetUp() override {
    StillTalk::SetUp();
    if (HasFatalFailure()) return;
    engine::GameObject* go = engine::GameObject::Find("TalkAudioManager");
    ASSERT_NE(go, nullptr);
    audio = go->GetComponent<Talk::TalkAudioManager>();
    ASSERT_NE(audio, nullptr);
  }
  // The lip-sync driver of the voice slot that plays `source`.
  engine::LipSyncMorphTarget* MorphOf(engine::AudioSource* source) const {
    AudioManager* am = GameInstance::AudioManager();
    for (auto& m : am->VoiceMorphTargetArray)
      if (m && m->context && m->context->source() == source) return m.get();
    return nullptr;
  }
  Talk::TalkAudioManager* audio = nullptr;
};

TEST_F(TalkAudioTest, EachSpeakerHasItsVolumeAndOnlyFacedCharactersMoveTheirMouths) {
  struct Case {
    int id;
    float volume;
    bool lipSync;
  };
  for (const Case c : {Case{1, 0.8f, true}, Case{2, 0.5f, true}, Case{8, 0.9f, true}, Case{9, 1.0f, false},
                       Case{10, 0.9f, false}}) {
    engine::AudioSource* source = audio->PlayVoice(c.id, kClip);
    ASSERT_NE(source, nullptr) << c.id;
    EXPECT_TRUE(source->isPlaying()) << c.id;
    EXPECT_FLOAT_EQ(source->volume, c.volume) << c.id;
    // Voices sound through the voice group, whose volume the options set.
    EXPECT_EQ(source->outputAudioMixerGroup(), GameInstance::AudioManager()->voiceGroup) << c.id;
    EXPECT_NE(source->outputAudioMixerGroup(), nullptr) << c.id;
    engine::LipSyncMorphTarget* morph = MorphOf(source);
    ASSERT_NE(morph, nullptr) << c.id;
    if (c.lipSync) EXPECT_EQ(morph->face(), audio->faceMeshArray[static_cast<size_t>(c.id - 1)].get()) << c.id;
    else EXPECT_EQ(morph->face(), nullptr) << c.id;
    // The voice sounds at the speaker's voice position.
    EXPECT_EQ(source->transform()->position(), audio->voicePositionArray[static_cast<size_t>(c.id - 1)]->position());
    GameInstance::AudioManager()->AllVoiceStop();
  }
}

TEST_F(TalkAudioTest, OnlyTheVowelsDriveTheFace) {
  ASSERT_EQ(audio->blendTargetArray.size(), 8u);
  for (const auto& table : audio->blendTargetArray) {
    ASSERT_EQ(table.size(), 15u);
    for (int v = 0; v < 10; ++v) EXPECT_EQ(table[static_cast<size_t>(v)], -1);
  }
  // Pelva's "aa" is her face's first blend shape; Quib's vowels run up to 19.
  EXPECT_EQ(audio->blendTargetArray[1][10], 0);
  EXPECT_EQ(audio->blendTargetArray[7], (std::vector<int>{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 15, 18, 16, 19, 17}));
  engine::AudioSource* source = audio->PlayVoice(2, kClip);
  engine::SkinnedMeshRenderer* face = audio->faceMeshArray[1].get();
  engine::LipSyncMorphTarget* morph = MorphOf(source);
  ASSERT_NE(morph, nullptr);
  ASSERT_NE(morph->context.get(), nullptr);
  bool heardAa = false;
  for (int f = 0; f < 150 && source->isPlaying(); ++f) {
    // The mouth takes the frame the voice is at when the frame's late update runs.
    const engine::VisemeFrame frame = morph->context->CurrentFrame();
    RunFrames(1);
    heardAa = heardAa || frame[engine::ToInt(engine::Viseme::aa)] > 0;
    EXPECT_NEAR(face->GetBlendShapeWeight(0), frame[engine::ToInt(engine::Viseme::aa)] * 100.0f, 1e-3f);
    // No consonant has a shape of its own: the shapes past the vowels never move.
    for (int shape = 5; shape < face->blendShapeCount(); ++shape) EXPECT_EQ(face->GetBlendShapeWeight(shape), 0.0f);
  }
  EXPECT_TRUE(heardAa);
}

TEST_F(TalkAudioTest, AMissingTableEntryGivesTheQuietFallbacks) {
  // A short cast table: character 8 keeps its lip sync but no blink controller is told.
  audio->blinkControllerArray.resize(7);
  BlinkController* quibBlink = talk->GetCharacterByID(8)->GetComponent<BlinkController>();
  ASSERT_NE(quibBlink, nullptr);
  engine::AudioSource* source = audio->PlayVoice(8, kClip);
  ASSERT_NE(source, nullptr);
  EXPECT_NE(MorphOf(source)->face(), nullptr);
  EXPECT_EQ(quibBlink->voiceAudioSource.get(), nullptr);
  // No volume or voice position for a speaker: full volume where the speaker stands.
  audio->volumeArray.resize(2);
  audio->voicePositionArray.resize(2);
  GameInstance::AudioManager()->AllVoiceStop();
  source = audio->PlayVoice(5, kClip);
  ASSERT_NE(source, nullptr);
  EXPECT_FLOAT_EQ(source->volume, 1.0f);
  EXPECT_EQ(source->transform()->position(), talk->GetCharacterByID(5)->transform()->position());
}

TEST_F(TalkAudioTest, TheSpeakersBlinkControllerTalksWhileItsVoicePlays) {
  BlinkController* blink = audio->blinkControllerArray[0].get();
  ASSERT_NE(blink, nullptr);
  // On stage, as a speaker is (a hidden character is never checked).
  blink->gameObject()->SetActive(true);
  RunFrames(1);
  engine::AudioSource* source = audio->PlayVoice(1, kClip);
  EXPECT_EQ(blink->voiceAudioSource.get(), source);
  engine::Animator* animator = blink->anim.get();
  ASSERT_NE(animator, nullptr);
  RunSeconds(0.2);
  EXPECT_TRUE(animator->GetBool("Talking"));
  // Another line on the same slot: the flag drops at the next check.
  GameInstance::AudioManager()->AllVoiceStop();
  audio->PlayVoice(2, "VOD_ADV_101005");
  RunSeconds(0.15);
  EXPECT_FALSE(animator->GetBool("Talking"));
}

TEST_F(TalkAudioTest, MusicCrossFadesInASecondAndStopFadesItOut) {
  engine::AudioSource* bgm = GameInstance::AudioManager()->BGM_AudioSource.get();
  ASSERT_NE(bgm, nullptr);
  audio->PlayBGM("BGM_ADV_Cool");
  RunSeconds(1.05);
  EXPECT_NEAR(bgm->volume, 0.5f, 1e-3f);
  audio->PlayBGM("BGM_ADV_Tension");
  RunSeconds(0.5);
  EXPECT_LT(bgm->volume, 0.5f);
  RunSeconds(1.6);
  EXPECT_EQ(bgm->clip()->name(), "BGM_ADV_Tension");
  EXPECT_NEAR(bgm->volume, 0.5f, 1e-3f);
  audio->StopBGM();
  RunSeconds(0.5);
  EXPECT_TRUE(bgm->isPlaying());
  RunSeconds(0.6);
  EXPECT_FALSE(bgm->isPlaying());
}

}  // namespace
