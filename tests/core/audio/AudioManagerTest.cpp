/*
 * Tests the audio manager that serves music, effects, ambient loops and voices from fixed banks of
 * sources. A clip is looked up by id or name in one of the loaded containers: game instance,
 * master scene or child scene. Effects wait in a queue until the end of the frame, while music,
 * loops and voices start at once. The tests either put in a small container of made-up clips or
 * let the scene types choose real ones. Pause tests follow the flags that record what was playing,
 * since the resume acts on them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/audio/AudioClipEnums.h"
#include "core/audio/AudioManager.h"
#include "core/localize/LocalizeManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/LipSync.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"
#include "support/core/IdleManagers.h"

using namespace engine;

namespace {

constexpr auto kMaster = AudioContainerType::MasterScene;

class AudioManagerTest : public testing_support::EngineFixture {
 protected:
  // The order matters: the localize manager, which holds the voice language, is registered before
  // the audio manager is created.
  void SetUp() override {
    EngineFixture::SetUp();
    SceneManager::CreateScene("IS_GameInstance", 0);
    lm = GameObject::Create("LocalizeManager")->AddComponent<LocalizeManager>();
    GameInstance::SetForTest(lm);
    gm = testing_support::IdleGameManager();  // only its scene ids are read
    am = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    GameInstance::SetForTest(am);
  }
  // The registered managers are cleared before the base fixture tears down the engine. The time
  // scale is reset because losing focus in the story sets it to 0, and the value is global.
  void TearDown() override {
    GameInstance::Clear();
    Time::SetTimeScale(1.0f);
    EngineFixture::TearDown();
  }
  // A master-scene container of `n` clips named c0, c1, ... of `seconds` each.
  void UseClips(int n, float seconds) {
    auto c = std::make_shared<AudioContainer>();
    for (int i = 0; i < n; ++i)
      c->audioDataList.push_back({std::make_shared<AudioClip>("c" + std::to_string(i), seconds), "c" + std::to_string(i), i});
    am->masterSceneAudioContainer = c;
  }
  int PlayingEffects() const {
    int n = 0;
    for (auto& s : am->SE_AudioSourceArray) n += s->isPlaying() ? 1 : 0;
    return n;
  }
  AudioSource* Bgm() const { return am->BGM_AudioSource.get(); }
  float MasterDb() const { return *am->qyxMixer->GetFloat("MasterVolume"); }
  // The manager reads the scene types from the game manager, so they are set before the two calls.
  // Both operations are expected to be done on return, and callers use the containers without
  // running a frame.
  void EnterMaster(ISMS_SceneType master, SC_SceneType child = SC_SceneType::None) {
    gm->currentMasterSceneType = master;
    gm->currentChildSceneType = child;
    auto a = am->MasterSceneInit();
    auto b = am->SCSceneInit();
    EXPECT_TRUE(a.IsDone() && b.IsDone());
  }

  LocalizeManager* lm = nullptr;
  GameManager* gm = nullptr;
  AudioManager* am = nullptr;
};

// These sizes set the limits met in later tests: ten effects, three ambient loops and three voices
// at once.
TEST_F(AudioManagerTest, BuildsItsBanksAndTheMixerWhenTheSceneGivesNone) {
  EXPECT_TRUE(am->BGM_AudioSource);
  EXPECT_EQ(am->SE_AudioSourceArray.size(), 10u);
  EXPECT_EQ(am->Ambient_AudioSourceArray.size(), 3u);
  EXPECT_EQ(am->VoiceLipSyncContextArray.size(), 3u);
  EXPECT_EQ(am->VoiceMorphTargetArray.size(), 3u);
  ASSERT_TRUE(am->qyxMixer);
  for (const char* p : {"MasterVolume", "BGMVolume", "SEVolume", "VoiceVolume"})
    EXPECT_TRUE(am->qyxMixer->GetFloat(p).has_value()) << p;
  EXPECT_TRUE(am->seGroup && am->voiceGroup && am->bgmGroup && am->masterGroup);
}

TEST_F(AudioManagerTest, ContainerPaths) {
  struct Case {
    int scene;
    bool localized;
    int voice;
    const char* path;
  };
  using M = ISMS_SceneType;
  using S = SC_SceneType;
  // Ids of master and child scenes go through the same int parameter.
  auto i = [](auto v) { return static_cast<int>(v); };
  // The language ending of the scene's name is dropped, and several scenes share one container. A
  // localized path takes its ending from the voice language, 10 or 22, and not from the scene: the
  // en_US avatar scene with voice 22 gives ja_JP.
  const Case cases[] = {
      {i(M::MS_SinglePlayer_Gameplay_ja_JP), false, 22, "Audio/MS_InGame_AC"},
      {i(M::MS_MultiPlayer_Gameplay_en_US), false, 22, "Audio/MS_InGame_AC"},
      {i(M::MS_NetTestInGame_en_US), true, 10, "Audio/MS_InGame_AC_en_US"},
      {i(M::MS_TitleScreen_en_US), false, 10, "Audio/MS_OutGame_AC"},
      {i(M::MS_MyRoom_ja_JP), true, 22, "Audio/MS_OutGame_AC_ja_JP"},
      {i(M::MS_Opning_en_US), false, 10, "Audio/MS_OutGame_AC"},
      {i(M::MS_Adventure_en_US), false, 10, "Audio/MS_Adventure_AC"},
      {i(M::IS_GameInstance), true, 10, "Audio/IS_GameInstance_AC_en_US"},
      {i(M::IS_GameInstance), false, 10, "Audio/IS_GameInstance_AC"},
      {i(M::MS_Ending_SinglePlayer_en_US), false, 10, "Audio/MS_Ending_SinglePlayer_AC"},
      {i(M::MS_Ending_SinglePlayer_en_US), true, 10, "Audio/MS_Ending_SinglePlayer_AC_en_US"},
      {i(M::MS_Tutorial_ja_JP), false, 22, "Audio/MS_Tutorial_AC"},
      {i(M::MS_AvatarSelect_en_US), true, 22, "Audio/MS_AvatarSelect_AC_ja_JP"},
      {i(S::SC_Episode_01_GoScene), true, 22, "Audio/SC_Episode_01_GoScene_AC_ja_JP"},
      {i(S::SC_SinglePlayer_Map_04_Hunt), false, 22, "Audio/SC_SinglePlayer_Map_04_Hunt_AC"},
  };
  for (const Case& c : cases) EXPECT_EQ(AudioManager::GetPath(c.scene, c.localized, c.voice), c.path) << c.path;
}

TEST_F(AudioManagerTest, InstanceContainerFallsBackToTheVoiceLanguage) {
  lm->currentVoiceLanguage = 10;
  am->Init();
  ASSERT_TRUE(am->instanceAudioContainer);
  EXPECT_EQ(am->instanceAudioContainer->name, "IS_GameInstance_AC");
  // The plain path is tried first and its miss is logged, but not as an error, because the
  // localized path then succeeds. The loaded container's name carries no language ending.
  EXPECT_TRUE(log.Contains("instanceAudioContainer == Null \npath = Audio/IS_GameInstance_AC"));
  EXPECT_EQ(am->instanceAudioContainer->GetAudioClip(IS_GameInstance_AC_Enum::SE_Room_OK2)->name(), "SE_Room_OK2");
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // The saved volumes of a new record: 0 dB each.
  EXPECT_EQ(MasterDb(), 0.0f);
}

TEST_F(AudioManagerTest, AContainerMissingAtBothPathsIsAnError) {
  const auto real = Application::AssetsPath();
  Application::SetAssetsPath(std::filesystem::temp_directory_path() / "no-assets-here");
  lm->currentVoiceLanguage = 22;
  am->LoadGameInstanceAudioContainer();
  // Restored before the checks, since the assets path is global and other tests load from it.
  Application::SetAssetsPath(real);
  EXPECT_FALSE(am->instanceAudioContainer);
  // Both lookups fail but leave a single error, naming the last path tried.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("instanceAudioContainer == Null \npath = Audio/IS_GameInstance_AC_ja_JP"));
}

TEST_F(AudioManagerTest, SceneContainersForEachChange) {
  lm->currentVoiceLanguage = 22;
  // Set by hand to stand for a pause left over from an earlier scene.
  am->isPaused = true;
  am->isBGMPlayed = true;
  am->isAmbietPlayed[1] = true;
  am->isSEPlayed[2] = true;
  EnterMaster(ISMS_SceneType::MS_SinglePlayer_Gameplay_en_US, SC_SceneType::SC_SinglePlayer_Map_01);
  ASSERT_TRUE(am->masterSceneAudioContainer);
  EXPECT_EQ(am->masterSceneAudioContainer->name, "MS_InGame_AC");
  EXPECT_TRUE(log.Contains("masterSceneAudioContainer == Null \npath = Audio/MS_InGame_AC"));
  ASSERT_TRUE(am->childSceneAudioContainer);
  EXPECT_EQ(am->GetAudioContainer(AudioContainerType::Scene)->GetAudioClip(0)->name(), "BGM_1P_Race_Ombrahaven");
  // The pause bookkeeping starts afresh with a new master scene, the effect flags aside.
  EXPECT_FALSE(am->isPaused);
  EXPECT_FALSE(am->isBGMPlayed);
  EXPECT_FALSE(am->isAmbietPlayed[1]);
  EXPECT_TRUE(am->isSEPlayed[2]);

  // The private room's lighting scenes have no clips; nor has a change without a child.
  EnterMaster(ISMS_SceneType::MS_MyRoom_en_US, SC_SceneType::SC_MyRoom_LIGHTING_02_Noon);
  EXPECT_EQ(am->masterSceneAudioContainer->name, "MS_OutGame_AC");
  // The child container of the gameplay scene must not survive this change, or its clips could
  // still be asked for by id.
  EXPECT_FALSE(am->childSceneAudioContainer);
  EnterMaster(ISMS_SceneType::MS_Adventure_ja_JP, SC_SceneType::SC_Episode_01_GoScene);
  EXPECT_EQ(am->childSceneAudioContainer->GetAudioClip(0)->name(), "VOD_ADV_101004");
  // Passes no child scene, so the container loaded by the step before has to go.
  EnterMaster(ISMS_SceneType::MS_TitleScreen_ja_JP);
  EXPECT_FALSE(am->childSceneAudioContainer);
}

TEST_F(AudioManagerTest, ElevenEffectsInOneFrameWithTenIdleSources) {
  // One clip more than there are sources. Requests are served in order, so the last one, id 10, is
  // the one skipped.
  UseClips(11, 1.0f);
  for (int id = 0; id < 11; ++id) am->PlaySE_2D(kMaster, id, 0.5f);
  EXPECT_EQ(PlayingEffects(), 0);  // nothing starts before the end of the frame
  RunFrames(1);
  EXPECT_EQ(PlayingEffects(), 10);
  EXPECT_TRUE(log.Contains("SEの再生がスキップされました！ container = MasterScene, id = 10"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(am->seQueue.empty());
  EXPECT_EQ(am->SE_AudioSourceArray[0]->volume, 0.5f);
  EXPECT_EQ(am->SE_AudioSourceArray[0]->outputAudioMixerGroup(), am->seGroup);

  // With every source busy the next request is dropped in its own frame, not delayed.
  am->PlaySE_2D(kMaster, 3, 0.5f);
  RunFrames(1);
  EXPECT_TRUE(log.Contains("SEの再生がスキップされました！ container = MasterScene, id = 3"));
  // The clips last 72 frames, so by now they have all ended.
  RunFrames(80);
  EXPECT_EQ(PlayingEffects(), 0);
  for (auto& s : am->SE_AudioSourceArray) EXPECT_FALSE(s->clip());  // finished sources lose their clip
}

TEST_F(AudioManagerTest, PositionalEffectsAndBadRequests) {
  UseClips(2, 1.0f);
  am->PlaySE_3D(kMaster, 1, Vector3(3, 4, 5), 0.8f);
  am->PlaySE_2D(kMaster, 7, 0.5f);           // past the end of the list
  am->PlaySE_2D(kMaster, "missing", 0.5f);   // unknown name
  am->PlaySE_2D(AudioContainerType::Scene, 0, 0.5f);  // no child container loaded
  EXPECT_TRUE(log.Contains("指定されたオーディオクリップが存在しません。【missing】"));
  // Of the four requests the unknown name fails at once and is not queued. The bad index and the
  // unloaded container are noticed when the queue is worked off at the end of the frame.
  EXPECT_EQ(am->seQueue.size(), 3u);
  RunFrames(1);
  AudioSource* first = am->SE_AudioSourceArray[0].get();
  EXPECT_TRUE(first->isPlaying());
  EXPECT_EQ(first->spatialBlend, 1.0f);
  EXPECT_EQ(first->transform()->position(), Vector3(3, 4, 5));
  EXPECT_EQ(log.Count(LogLevel::Error), 3);  // the name, then two clips not found
  EXPECT_TRUE(log.Contains("audio clip not found !"));
  // A request that fails takes no source, so the second one stays idle.
  EXPECT_FALSE(am->SE_AudioSourceArray[1]->isPlaying());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.ContainsSubstring("container = Scene"));
  // The source is found through the clip it holds, so clip 0, which was never played, gives null.
  EXPECT_EQ(am->GetSE_AS(kMaster, 1), first);
  EXPECT_EQ(am->GetSE_AS(kMaster, 0), nullptr);
}

TEST_F(AudioManagerTest, EffectsPauseAndResumeWhereTheyWere) {
  UseClips(1, 1.0f);
  am->PlaySE_2D(kMaster, 0, 1.0f);
  RunFrames(37);
  AudioSource* s = am->SE_AudioSourceArray[0].get();
  const float at = s->time();
  am->AllPauseSE();
  EXPECT_FALSE(s->isPlaying());
  // 100 frames are longer than the whole clip. The manager takes the clip from finished sources,
  // and this shows that it tells a paused source from a finished one.
  RunFrames(100);
  EXPECT_TRUE(s->clip());  // a paused effect keeps its clip
  am->RestartSE();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), at);
  // The resume clears the flag, so a later resume does not start the source again.
  EXPECT_FALSE(am->isSEPlayed[0]);
}

TEST_F(AudioManagerTest, SameTrackPlaysOnAndARunningFadeJumpsToItsEnd) {
  UseClips(2, 100.0f);
  am->PlayBGM(kMaster, 0, 0.5f, 1.0f);
  EXPECT_TRUE(Bgm()->isPlaying());
  EXPECT_EQ(Bgm()->volume, 0.0f);
  RunSeconds(0.5);
  EXPECT_GT(Bgm()->volume, 0.0f);
  EXPECT_LT(Bgm()->volume, 0.5f);
  const float at = Bgm()->time();
  // The same clip as id 0, this time asked for by name. The request must be recognised as the
  // running track, or the music would start over.
  am->PlayBGM(kMaster, "c0", 0.5f, 1.0f);
  EXPECT_FLOAT_EQ(Bgm()->volume, 0.5f);  // the fade in finished at once
  EXPECT_FLOAT_EQ(Bgm()->time(), at);    // and the track played on
  EXPECT_FALSE(am->bgmFadeAnimation->IsActive());
}

TEST_F(AudioManagerTest, ANewTrackCrossFadesThroughSilence) {
  UseClips(2, 100.0f);
  am->PlayBGM(kMaster, 0, 0.5f, 1.0f);
  RunSeconds(2.0);
  ASSERT_FLOAT_EQ(Bgm()->volume, 0.5f);
  // The length applies to each half: one second down to silence, then one second up. At 0.5 s the
  // old clip is still fading, at 1.05 s the new one has just begun, and at 2.05 s it is at full
  // volume.
  am->PlayBGM(kMaster, 1, 0.8f, 1.0f);
  RunSeconds(0.5);
  EXPECT_EQ(Bgm()->clip()->name(), "c0");
  EXPECT_LT(Bgm()->volume, 0.5f);
  RunSeconds(0.55);
  EXPECT_EQ(Bgm()->clip()->name(), "c1");  // switched at silence
  EXPECT_LT(Bgm()->volume, 0.3f);
  RunSeconds(1.0);
  EXPECT_FLOAT_EQ(Bgm()->volume, 0.8f);
}

TEST_F(AudioManagerTest, PauseAndResumeRestartTheMusicFromSilence) {
  UseClips(1, 100.0f);
  // The volume of 0.9 differs from the 0.5 expected at the end: the resume fades to a level of its
  // own and not to the one asked for here.
  am->PlayBGM(kMaster, 0, 0.9f, 0.5f);
  RunSeconds(1.0);
  am->OnApplicationPause(true);
  EXPECT_TRUE(am->isPaused);
  // The pause records that music was running, which is what tells the resume to start it again.
  EXPECT_TRUE(am->isBGMPlayed);
  EXPECT_FALSE(Bgm()->isPlaying());
  EXPECT_EQ(MasterDb(), -80.0f);
  EXPECT_TRUE(am->IsMuted());
  RunSeconds(1.0);
  am->OnApplicationPause(false);
  EXPECT_FALSE(am->isPaused);
  EXPECT_FALSE(am->isBGMPlayed);
  EXPECT_TRUE(Bgm()->isPlaying());
  EXPECT_EQ(Bgm()->volume, 0.0f);
  EXPECT_EQ(MasterDb(), 0.0f);
  RunSeconds(1.1);
  EXPECT_FLOAT_EQ(Bgm()->volume, 0.5f);
  // A resume without a pause before it does nothing.
  am->OnApplicationFocus(true);
  EXPECT_FLOAT_EQ(Bgm()->volume, 0.5f);
}

TEST_F(AudioManagerTest, AStopFadeEndingDuringAPauseIsStillAStopAfterTheResume) {
  UseClips(1, 100.0f);
  am->PlayBGM(kMaster, 0, 0.5f, 0.1f);
  RunSeconds(0.5);
  am->StopBGM(1.0f);
  EXPECT_TRUE(am->isBGMFaded);
  // The music is still audible when the pause comes, so by its playing state alone it would count
  // as music to resume. The fade flag has to outlast the pause for the resume to know that a stop
  // was under way. It is cleared some time after the resume.
  RunSeconds(0.2);
  am->OnApplicationPause(true);
  RunSeconds(1.0);  // the fade ends while paused
  EXPECT_TRUE(am->isBGMFaded);
  am->OnApplicationPause(false);
  EXPECT_FALSE(Bgm()->isPlaying());  // not restarted
  RunSeconds(1.1);
  EXPECT_FALSE(am->isBGMFaded);
  EXPECT_FALSE(Bgm()->isPlaying());
}

TEST_F(AudioManagerTest, AFourthAmbientClipFindsNoSource) {
  UseClips(4, 2.0f);
  for (int id = 0; id < 3; ++id) am->PlayAmbient(kMaster, id, 0.5f);
  for (int id = 0; id < 3; ++id) EXPECT_TRUE(am->Ambient_AudioSourceArray[id]->loop);
  // Longer than the two-second clips, so a source still playing must have looped.
  RunSeconds(3.0);
  for (int id = 0; id < 3; ++id) EXPECT_TRUE(am->Ambient_AudioSourceArray[id]->isPlaying()) << "loops";
  for (int id = 0; id < 3; ++id) am->StopAmbient(kMaster, id);
  // All three sources are stopped by now, yet each is still held for its clip, so the fourth clip
  // is refused.
  am->PlayAmbient(kMaster, 3, 0.5f);
  EXPECT_TRUE(log.Contains("余っているAmbient用のAudioSourceは有りません！\n鳴らせるのは最大 3 個まで"));
  for (auto& s : am->Ambient_AudioSourceArray) EXPECT_FALSE(s->isPlaying());
  // A stopped source stays reserved for its clip, so the three play again where they were.
  for (int id = 2; id >= 0; --id) am->PlayAmbient(kMaster, id, 0.4f);
  for (int id = 0; id < 3; ++id) {
    EXPECT_EQ(am->Ambient_AudioSourceArray[id]->clip()->name(), "c" + std::to_string(id));
    EXPECT_TRUE(am->Ambient_AudioSourceArray[id]->isPlaying());
  }
  am->SetAmibientVolume(kMaster, "c1", 0.9f);
  EXPECT_FLOAT_EQ(am->Ambient_AudioSourceArray[1]->volume, 0.9f);
  am->SetAmibientVolume(kMaster, 3, 0.9f);  // no source holds it: nothing happens
  am->PauseAmbient();
  EXPECT_FALSE(am->Ambient_AudioSourceArray[0]->isPlaying());
  am->ReStartAmbient();
  EXPECT_TRUE(am->Ambient_AudioSourceArray[0]->isPlaying());
}

// A stopped loop keeps its source for its clip only while that clip can still be asked for:
// once no loaded container holds it (its scene has gone), the source is free again. The
// tutorial's wind must not keep the cup race's crowd silent.
TEST_F(AudioManagerTest, AStoppedLoopOfAnEarlierSceneLeavesItsSourceToTheNextScene) {
  EnterMaster(ISMS_SceneType::MS_Tutorial_ja_JP, SC_SceneType::SC_Tutorial_00);
  am->PlayAmbient(kMaster, "SE_1PRace_FlyingWind_Mid", 0.5f);
  // Leaves one source stopped but still holding a clip of the tutorial's container.
  am->StopAmbient(kMaster, "SE_1PRace_FlyingWind_Mid");

  EnterMaster(ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP, SC_SceneType::SC_SinglePlayer_Map_01);
  // These two loops belong to the new scene and keep two of the three sources. The crowd fits in
  // only if the source held since the tutorial has been released.
  for (const char* loop : {"SE_1PRace_FlyingWind_Mid", "SE_1PRace_CourseOut"}) {
    am->PlayAmbient(kMaster, loop, 0.5f);
    am->StopAmbient(kMaster, loop);
  }
  am->PlayAmbient(kMaster, "SE_1PRace_Cheers1", 0.5f);
  EXPECT_FALSE(log.ContainsSubstring("余っているAmbient用のAudioSourceは有りません"));
  AudioSource* cheers = nullptr;
  for (auto& s : am->Ambient_AudioSourceArray)
    if (s->clip() && s->clip()->name() == "SE_1PRace_Cheers1") cheers = s.get();
  // The crowd's source is searched for by clip name, as the test does not depend on which of the
  // three was freed.
  ASSERT_NE(cheers, nullptr);
  EXPECT_TRUE(cheers->isPlaying());
  // The loops of this scene keep theirs.
  int reserved = 0;
  for (auto& s : am->Ambient_AudioSourceArray)
    if (s->clip() && s->clip()->name() != "SE_1PRace_Cheers1") ++reserved;
  EXPECT_EQ(reserved, 2);
}

TEST_F(AudioManagerTest, VoiceSlotsDriveTheSpeakersFace) {
  UseClips(4, 1.0f);
  auto* face = GameObject::Create("Face")->AddComponent<SkinnedMeshRenderer>();
  face->SetBlendShapeCount(16);
  AudioManager::VoiceData voice;
  voice.voiceName = "c0";
  voice.volume = 0.7f;
  voice.position = Vector3(1, 1, 1);
  voice.faceMesh = face;
  // Maps each of the 15 visemes to the blend shape with the same index.
  for (int v = 0; v < 15; ++v) voice.visemeToBlendTargets.push_back(v);
  AudioSource* s0 = am->PlayVoice_3D(kMaster, voice);
  ASSERT_TRUE(s0);
  EXPECT_TRUE(s0->isPlaying());
  EXPECT_EQ(s0->outputAudioMixerGroup(), am->voiceGroup);
  EXPECT_EQ(s0->transform()->position(), Vector3(1, 1, 1));
  EXPECT_EQ(am->VoiceMorphTargetArray[0]->face(), face);
  float moved = 0;
  // The weights are summed over many frames, since a single frame may show no movement. Shape 0 is
  // left out of the sum.
  for (int i = 0; i < 30; ++i) {
    RunFrames(1);
    for (int b = 1; b < 15; ++b) moved += face->GetBlendShapeWeight(b);
  }
  EXPECT_GT(moved, 0.0f);

  voice.voiceName = "c1";
  voice.faceMesh = nullptr;  // a voice without a face
  AudioSource* s1 = am->PlayVoice_3D(kMaster, voice);
  voice.voiceName = "c2";
  AudioSource* s2 = am->PlayVoice_3D(kMaster, voice);
  EXPECT_NE(s1, s0);
  EXPECT_NE(s2, s1);
  // This query has a side effect. With three voices busy it stops the one in slot 0 and takes its
  // clip, so that the slot it returns is ready for use.
  EXPECT_EQ(am->GetLipSyincEmptyNum(), 0);  // all busy: slot 0 is cut off
  EXPECT_FALSE(s0->isPlaying());
  EXPECT_FALSE(s0->clip());
  am->AllVoiceStop();
  EXPECT_FALSE(s1->isPlaying());
  EXPECT_FALSE(s1->clip());
}

TEST_F(AudioManagerTest, VoicesResumeAfterAPauseOnlyInTheStory) {
  UseClips(1, 5.0f);
  AudioManager::VoiceData voice;
  voice.voiceName = "c0";
  gm->currentMasterSceneType = ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP;
  AudioSource* s = am->PlayVoice_3D(kMaster, voice);
  am->OnApplicationFocus(false);
  // Outside the story the loss of focus pauses the voice but leaves the time scale alone.
  EXPECT_EQ(Time::timeScale(), 1.0f);
  am->OnApplicationFocus(true);
  EXPECT_FALSE(s->isPlaying());  // stays paused outside the story
  EXPECT_TRUE(am->isVoicePlayed[0]);

  gm->currentMasterSceneType = ISMS_SceneType::MS_Adventure_en_US;
  // The first half left the voice paused with its flag set, so both are put back by hand before
  // the story case.
  s->Play();
  am->isVoicePlayed[0] = false;
  am->OnApplicationFocus(false);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  am->OnApplicationFocus(true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(AudioManagerTest, VoicesOnTheCallersSource) {
  UseClips(2, 1.0f);
  auto* own = GameObject::Create("Commentator")->AddComponent<AudioSource>();
  own->volume = 0.3f;
  am->PlayVoice_3D(kMaster, MS_InGame_AC_Enum(1), own);
  // Playing at once, with no frame run: a source given by the caller does not go through the
  // effect queue. The caller's volume stays, while the clip and the mixer group are replaced.
  EXPECT_TRUE(own->isPlaying());
  EXPECT_EQ(own->clip()->name(), "c1");
  EXPECT_EQ(own->volume, 0.3f);
  EXPECT_EQ(own->outputAudioMixerGroup(), am->voiceGroup);
  am->PlaySE_2D(kMaster, "c0", own);
  EXPECT_EQ(own->clip()->name(), "c0");
}

TEST_F(AudioManagerTest, MuteSetsTheMasterVolumeToSilenceAndUnmuteBackToTheSavedOne) {
  am->Mute();
  EXPECT_EQ(MasterDb(), -80.0f);
  EXPECT_TRUE(am->IsMuted());
  am->Unmute();
  EXPECT_EQ(MasterDb(), 0.0f);  // a new record's volume
  EXPECT_FALSE(am->IsMuted());
}

TEST_F(AudioManagerTest, GameplayClipsPlayFromTheRealContainer) {
  lm->currentVoiceLanguage = 10;
  EnterMaster(ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP);
  am->PlaySE_2D(kMaster, MS_InGame_AC_Enum::SE_1PRace_PassLeyRing_A, 0.5f);
  // A loop at volume 0 still takes a source and counts as playing.
  am->PlayAmbient(kMaster, MS_InGame_AC_Enum::SE_1PRace_FlyingWind_Mid, 0.0f);
  am->PlaySE_2D(kMaster, "VOD_1PRace_Start_Quib", 0.5f);
  RunFrames(1);
  // The first effect asked for gets the first source. The lookup by enum works only if the enum's
  // value matches the clip's place in the real container.
  EXPECT_EQ(am->GetSE_AS(kMaster, MS_InGame_AC_Enum::SE_1PRace_PassLeyRing_A), am->SE_AudioSourceArray[0].get());
  EXPECT_TRUE(am->GetSE_AS(kMaster, "VOD_1PRace_Start_Quib"));
  EXPECT_TRUE(am->Ambient_AudioSourceArray[0]->isPlaying());
  // A clip that could not be found by id or by name would have logged an error.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
