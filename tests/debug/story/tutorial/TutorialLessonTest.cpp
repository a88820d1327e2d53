// The tutorial in the shipped lesson scenes, with the player's input given through the
// simulated controllers: the step cycle, the detectors, an item cast, the practice shooting,
// the wind, the start pose, the voice while the game is away, the refresh service and the skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/audio/AudioManager.h"
#include "core/audio/clips/MS_Tutorial_AC_Enum.h"
#include "core/dialog/DialogManager.h"
#include "core/masterdata/RuntimeStatusUpdateFromSpreadSheetsService.h"
#include "core/save/SaveDataManager.h"
#include "engine/Find.h"
#include "engine/Prefab.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vr/VRRuntime.h"
#include "flight/magic/PlayerMagicManager.h"
#include "flight/move/MagicBroomMove.h"
#include "story/tutorial/TutorialBulletFireManager.h"
#include "story/tutorial/TutorialBulletManager.h"
#include "story/tutorial/TutorialData.h"
#include "story/tutorial/TutorialDialogResourceManager.h"
#include "story/tutorial/TutorialGhostManager.h"
#include "story/tutorial/TutorialMagicBroomMove.h"
#include "story/tutorial/TutorialManager.h"
#include "story/tutorial/TutorialPlayerMonitoringManager.h"
#include "story/tutorial/TutorialProgressManager.h"
#include "support/debug/GameFixture.h"

namespace {

using engine::VRButton;
using engine::VRHand;
using engine::VRRuntime;

// The game's default hands: the wand (dominant) in the right, the broom in the left.
constexpr VRHand kWand = VRHand::Right;
constexpr VRHand kBroom = VRHand::Left;

struct TestStep {
  int proceed;
  const char* picture;
  const char* video;
};

TutorialData TableOf(int stage, const std::vector<TestStep>& steps) {
  TutorialData d;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    d.stage_idArray.push_back(stage);
    d.dialog_textArray.push_back("TUTORIAL_STAGE01_0" + n);
    d.retry_dialog_textArray.push_back(d.dialog_textArray.back());
    d.dialog_voiceArray.push_back("VOD_TUTORIAL01_0" + n);
    d.retry_dialog_voiceArray.push_back(d.dialog_voiceArray.back());
    d.dialog_positionArray.push_back(0);
    d.dialog_textureArray.push_back(steps[i].picture);
    d.dialog_movieArray.push_back(steps[i].video);
    d.active_objectArray.push_back("-1");
    d.proceed_idArray.push_back(steps[i].proceed);
  }
  d.numberOfRow = static_cast<int>(steps.size());
  return d;
}

class TutorialLessonTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartGame();
    ASSERT_TRUE(RunUntilLoaded());
    Stand();
  }
  void TearDown() override {
    VRRuntime::ReleaseAll();
    GameFixture::TearDown();
  }
  static void Stand() {
    VRRuntime::SetHeadPose({0.0f, 1.6f, 0.0f}, engine::Quaternion::identity());
    VRRuntime::SetControllerPose(kBroom, {-0.15f, 1.0f, 0.35f}, engine::Quaternion::identity());
    VRRuntime::SetControllerPose(kWand, {0.2f, 1.05f, 0.3f}, engine::Quaternion::identity());
  }
  // Loads a lesson; with a table given, its steps replace the shipped ones before they load.
  void Load(SC_SceneType lesson, const TutorialData* table = nullptr) {
    gm()->MasterSceneLoad(ISMS_SceneType::MS_Tutorial_ja_JP, lesson, true);
    ASSERT_TRUE(RunUntil([] { return engine::FindObjectOfType<TutorialProgressManager>() != nullptr; }));
    progress = engine::FindObjectOfType<TutorialProgressManager>();
    ASSERT_FALSE(progress->isInitEnd);
    if (table) progress->tutorialData = const_cast<TutorialData*>(table);
    ASSERT_TRUE(RunUntil([&] { return progress->isInitEnd; }));
    ASSERT_TRUE(RunUntilLoaded());
    resources = engine::FindObjectOfType<TutorialDialogResourceManager>();
    monitor = engine::FindObjectOfType<TutorialPlayerMonitoringManager>();
    fire = engine::FindObjectOfType<TutorialBulletFireManager>();
    manager = engine::FindObjectOfType<TutorialManager>();
  }
  bool DialogOpen() const {
    const DialogManager* d = progress->dialogManager.get();
    return d && d->IsDialogTransformComplete();
  }
  // Waits for the open dialog and the end of the settle time after the last step change.
  void WaitReady() {
    ASSERT_TRUE(RunUntil([&] { return DialogOpen() && progress->isDelayEnd; }, 72 * 10));
  }
  static void Press(VRButton button, VRHand hand, bool down) { VRRuntime::SetButton(button, hand, down); }
  void Tap(VRHand hand) {
    Press(VRButton::IndexTrigger, hand, true);
    RunFrames(1);
    Press(VRButton::IndexTrigger, hand, false);
    RunFrames(1);
  }
  bool ProceedSoundPlays() const {
    AudioManager* audio = GameInstance::AudioManager();
    engine::AudioSource* s =
        audio ? audio->GetSE_AS(AudioContainerType::MasterScene, static_cast<int>(MS_Tutorial_AC_Enum::SE_TitleButton2))
              : nullptr;
    return s && s->isPlaying();
  }
  // The detector for `id`, asked once a frame for `seconds` while the lesson's own cycle is
  // stopped; true once it succeeded.
  bool CheckFor(int id, double seconds, int* successFrame = nullptr) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int f = 0; f < frames; ++f) {
      RunFrames(1);
      if (monitor->ProceedIDCheck(id)) {
        if (successFrame) *successFrame = f;
        return true;
      }
    }
    return false;
  }
  int Bullets() const { return static_cast<int>(engine::FindObjectsOfType<TutorialBulletManager>().size()); }

  TutorialProgressManager* progress = nullptr;
  TutorialDialogResourceManager* resources = nullptr;
  TutorialPlayerMonitoringManager* monitor = nullptr;
  TutorialBulletFireManager* fire = nullptr;
  TutorialManager* manager = nullptr;
};

TEST_F(TutorialLessonTest, AFourStepLessonShowsItsStepsAndLeadsToItsStage) {
  const TutorialData table = TableOf(1, {{0, "SP_Tutorial_Trigger", "Movie_Tutorial_Goal"},
                                         {3, "SP_NoSuchPicture", "Movie_Tutorial_Goal"},
                                         {-1, "", ""},
                                         {0, "", "Movie_Tutorial_Warp"}});
  Load(SC_SceneType::SC_Tutorial_01, &table);
  ASSERT_EQ(progress->stepValue, 4);

  WaitReady();
  // A success while the dialog is not open, or still opening, does not count.
  resources->CloseDialog();
  ASSERT_TRUE(RunUntil([&] { return !DialogOpen(); }, 72 * 3));
  Tap(kWand);
  EXPECT_EQ(progress->nowSteopNo, 0);
  progress->TextureMovieCheck();
  RunFrames(1);
  ASSERT_FALSE(DialogOpen());
  Tap(kWand);
  EXPECT_EQ(progress->nowSteopNo, 0);
  WaitReady();
  // The picture wins over the video.
  ASSERT_NE(resources->dialogData, nullptr);
  ASSERT_NE(resources->dialogData->spriteImage, nullptr);
  EXPECT_EQ(resources->dialogData->spriteImage->name, "SP_Tutorial_Trigger");
  EXPECT_EQ(resources->dialogData->videoClip, nullptr);

  // Proceed id 0 passes without the proceed sound.
  Tap(kWand);
  EXPECT_EQ(progress->nowSteopNo, 1);
  EXPECT_FALSE(ProceedSoundPlays());
  // A missing picture shows nothing new, and the video is not tried instead.
  const auto shown = resources->dialogData;
  RunFrames(2);
  EXPECT_EQ(resources->dialogData, shown);
  EXPECT_TRUE(log.ContainsSubstring("TutorialProgressManager: step 2 of 4, proceed 3"));

  // Holding the brake passes with the proceed sound.
  WaitReady();
  Press(VRButton::IndexTrigger, kBroom, true);
  ASSERT_TRUE(RunUntil([&] { return progress->nowSteopNo == 2; }, 72 * 3));
  EXPECT_TRUE(ProceedSoundPlays());
  Press(VRButton::IndexTrigger, kBroom, false);

  // The choice: the other trigger goes back a step, both at once go on.
  WaitReady();
  ASSERT_TRUE(RunUntil([&] { return !ProceedSoundPlays(); }, 72 * 3));
  Tap(kBroom);
  EXPECT_EQ(progress->nowSteopNo, 1);
  EXPECT_FALSE(ProceedSoundPlays());
  WaitReady();
  Press(VRButton::IndexTrigger, kBroom, true);
  ASSERT_TRUE(RunUntil([&] { return progress->nowSteopNo == 2; }, 72 * 3));
  Press(VRButton::IndexTrigger, kBroom, false);
  WaitReady();
  Press(VRButton::IndexTrigger, kWand, true);
  Press(VRButton::IndexTrigger, kBroom, true);
  RunFrames(1);
  EXPECT_EQ(progress->nowSteopNo, 3);
  Press(VRButton::IndexTrigger, kWand, false);
  Press(VRButton::IndexTrigger, kBroom, false);
  RunFrames(1);

  // The video step loops its video in the voice language.
  ASSERT_NE(resources->dialogData->videoClip, nullptr);
  EXPECT_EQ(resources->dialogData->videoClip->name, "Movie_Tutorial_Warp_en_US");
  EXPECT_TRUE(resources->dialogData->isVideoLoop);
  EXPECT_FALSE(resources->dialogData->isAutoCloseVideoEnd);

  // After the last step the cycle stops at once and the stage loads.
  WaitReady();
  Tap(kWand);
  EXPECT_TRUE(progress->isProgressEnd);
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_TRUE(log.ContainsSubstring("MS_Tutorial_en_US => MS_SinglePlayer_Gameplay_en_US"));
  EXPECT_TRUE(log.ContainsSubstring("SC_Tutorial_01 => SC_SinglePlayer_Map_01"));
}

TEST_F(TutorialLessonTest, GoingBackFromTheFirstStepStaysOnIt) {
  const TutorialData table = TableOf(3, {{-1, "", ""}, {0, "", ""}});
  Load(SC_SceneType::SC_Tutorial_03, &table);
  EXPECT_TRUE(log.ContainsSubstring("step 1 (proceed -1) is a choice as the first step"));
  WaitReady();
  Tap(kBroom);
  EXPECT_EQ(progress->nowSteopNo, 0);
  WaitReady();
  Tap(kWand);
  EXPECT_EQ(progress->nowSteopNo, 1);
}

TEST_F(TutorialLessonTest, ALessonWithoutStepsGoesOnToItsStage) {
  const TutorialData table = TableOf(0, {{0, "", ""}});
  Load(SC_SceneType::SC_Tutorial_04, &table);
  EXPECT_TRUE(log.ContainsSubstring("the step table has no rows for stage 4"));
  ASSERT_TRUE(RunUntil([&] { return log.ContainsSubstring("SC_Tutorial_04 => SC_SinglePlayer_Map_04_Hunt"); }));
}

TEST_F(TutorialLessonTest, AVoiceIsNotSpokenForAStepAlreadyLeft) {
  Load(SC_SceneType::SC_Tutorial_01);
  WaitReady();
  RunSeconds(1.1);
  progress->NextStep();
  RunSeconds(0.5);
  progress->NextStep();
  RunSeconds(1.5);
  EXPECT_FALSE(log.ContainsSubstring("voice VOD_TUTORIAL01_02"));
  EXPECT_TRUE(log.ContainsSubstring("voice VOD_TUTORIAL01_03"));
}

TEST_F(TutorialLessonTest, TheBroomCallIsAHoldThatMeasuresTheHead) {
  Load(SC_SceneType::SC_Tutorial_00);
  progress->SetEnabled(false);
  SaveDataManager* save = GameInstance::SaveDataManager();
  ASSERT_NE(save, nullptr);
  const float before = save->GetStartHeadHight();

  // Let go at 1.9 s: no success, the counting voice stops, the next hold starts from 0.
  Press(VRButton::IndexTrigger, kWand, true);
  EXPECT_FALSE(CheckFor(1, 1.9));
  EXPECT_TRUE(monitor->isPlayVoice);
  EXPECT_NEAR(monitor->elapsedTime, 1.9f, 0.02f);
  AudioManager* audio = GameInstance::AudioManager();
  engine::AudioSource* counting =
      audio->GetSE_AS(AudioContainerType::MasterScene, static_cast<int>(MS_Tutorial_AC_Enum::VOD_Tutorial_321));
  ASSERT_NE(counting, nullptr);
  EXPECT_TRUE(counting->isPlaying());
  Press(VRButton::IndexTrigger, kWand, false);
  EXPECT_FALSE(CheckFor(1, 1.0 / 72));
  EXPECT_FALSE(counting->isPlaying());
  EXPECT_FALSE(monitor->isPlayVoice);
  EXPECT_EQ(monitor->elapsedTime, 0.0f);
  EXPECT_EQ(save->GetStartHeadHight(), before);

  // A hold past 2 s succeeds and stores the head height less 0.08.
  VRRuntime::SetHeadPose({0.0f, 1.62f, 0.0f}, engine::Quaternion::identity());
  Press(VRButton::IndexTrigger, kWand, true);
  int frame = -1;
  ASSERT_TRUE(CheckFor(1, 2.1, &frame));
  EXPECT_NEAR((frame + 1) * kFrame, 2.01, 0.015);
  const float head = GameInstance::InputManager()->cameraTransform->localPosition().y;
  EXPECT_NEAR(monitor->startHeadHight, head - 0.08f, 1e-5f);
  EXPECT_NEAR(save->GetStartHeadHight(), head - 0.08f, 1e-5f);
  auto* move = engine::GameObject::FindWithTag("Player")->GetComponent<MagicBroomMove>();
  EXPECT_NEAR(move->startHeadHight, head - 0.08f, 1e-5f);
  EXPECT_EQ(monitor->elapsedTime, 0.0f);
}

TEST_F(TutorialLessonTest, AnItemUsedBeforeItsStepPassesItAtOnce) {
  Load(SC_SceneType::SC_Tutorial_03);
  progress->SetEnabled(false);
  // The player's magic manager tells the monitor of a cast item through this interface.
  ItemUseMonitor* told = monitor;
  told->SetUseItem();
  RunSeconds(3);
  EXPECT_TRUE(CheckFor(10, 1.0 / 72));
  EXPECT_FALSE(CheckFor(10, 0.5)) << "the item is used up";
}

TEST_F(TutorialLessonTest, ShotsStartAtTheGhostStepAtMostOneASecondAndTheShotCheckPassesDuringTheCoolDown) {
  Load(SC_SceneType::SC_Tutorial_02);
  // Aimed high, past the ghost.
  VRRuntime::SetControllerPose(kWand, {0.2f, 1.05f, 0.3f}, engine::Quaternion::Euler(-50.0f, 0.0f, 0.0f));
  WaitReady();
  auto hammer = [&](double seconds) {
    for (int f = 0; f < static_cast<int>(seconds * 72); ++f) {
      Press(VRButton::IndexTrigger, kWand, f % 2 == 0);
      RunFrames(1);
    }
    Press(VRButton::IndexTrigger, kWand, false);
  };
  // The first step (a tap) passes; nothing is fired before the ghost step.
  EXPECT_FALSE(fire->isCanFire);
  Tap(kWand);
  ASSERT_EQ(progress->nowSteopNo, 1);
  EXPECT_TRUE(fire->isCanFire);
  EXPECT_EQ(Bullets(), 0);
  progress->SetEnabled(false);
  hammer(3.0);
  // One at once (the cool-down after Init is long over), then one after each second.
  EXPECT_GE(Bullets(), 2);
  EXPECT_LE(Bullets(), 3);

  // A fresh shot: the shot check passes in every frame of its cool-down.
  RunSeconds(1.2);
  ASSERT_FALSE(monitor->ProceedIDCheck(11));
  Tap(kWand);
  int passing = 0;
  for (int f = 0; f < 80; ++f) {
    RunFrames(1);
    if (monitor->ProceedIDCheck(11)) ++passing;
  }
  EXPECT_GE(passing, 70);
  EXPECT_LE(passing, 72);
}

TEST_F(TutorialLessonTest, ABulletDefeatsTheGhostOnce) {
  Load(SC_SceneType::SC_Tutorial_04);
  WaitReady();
  Tap(kWand);
  ASSERT_EQ(progress->nowSteopNo, 1);
  auto* ghost = monitor->ghostManager.get();
  ASSERT_NE(ghost, nullptr);
  ASSERT_TRUE(ghost->gameObject()->activeInHierarchy()) << "the ghost shows at its step";
  progress->SetEnabled(false);
  auto shoot = [&] {
    engine::GameObject* b = engine::Instantiate(*fire->bulletTemplate.get(),
                                                ghost->transform()->position() - engine::Vector3{0, 0, 4},
                                                engine::Quaternion::identity());
    b->GetComponent<TutorialBulletManager>()->init(0, 0, 1);
    return engine::Ref<engine::GameObject>(b);
  };
  auto first = shoot();
  RunSeconds(0.5);
  EXPECT_FALSE(first) << "the bullet ends at the ghost";
  EXPECT_TRUE(ghost->isDefeatedGhost);
  EXPECT_FALSE(ghost->ghostModel->activeSelf());
  engine::ParticleSystem* effect = ghost->defeatEffect.get();
  ASSERT_TRUE(effect->gameObject()->activeSelf());
  EXPECT_TRUE(effect->isPlaying());
  EXPECT_TRUE(monitor->ProceedIDCheck(12));
  effect->Stop();
  auto second = shoot();
  RunSeconds(0.5);
  EXPECT_FALSE(second);
  EXPECT_FALSE(effect->isPlaying()) << "a defeated ghost plays its effect no more";
}

TEST_F(TutorialLessonTest, TheWindFollowsTheBroomOnceFlyingIsTaughtAndFadesWhileBraking) {
  Load(SC_SceneType::SC_Tutorial_00);
  ASSERT_EQ(manager->tutorialProgressManager.get(), progress);
  // The first steps (up to the broom's directions) keep the wind silent.
  for (int i = 0; i < 5; ++i) progress->NextStep();
  RunSeconds(1.0);
  EXPECT_FALSE(manager->isFlyingSE);
  EXPECT_EQ(manager->windVolume, 0.0f);
  // Step 14 teaches speeding up: the forced stop ends there; crouching flies.
  while (progress->nowSteopNo < 13) progress->NextStep();
  progress->SetEnabled(false);
  auto* move = engine::GameObject::FindWithTag("Player")->GetComponent<MagicBroomMove>();
  VRRuntime::SetHeadPose({0.0f, move->startHeadHight - 0.3f, 0.0f}, engine::Quaternion::identity());
  RunSeconds(3.0);
  EXPECT_TRUE(manager->isFlyingSE);
  ASSERT_GT(move->speedCoef, 0.0f);
  // The flight steps at the end of the frame: the wind follows it a frame behind.
  EXPECT_NEAR(manager->windVolume, move->speedCoef, 0.01f);
  // Braking: down by the frame time, not below 0.
  const float before = manager->windVolume;
  Press(VRButton::IndexTrigger, kBroom, true);
  RunSeconds(0.25);
  EXPECT_NEAR(manager->windVolume, std::max(before - 0.25f, 0.0f), 0.03f);
  RunSeconds(before + 1.0);
  EXPECT_EQ(manager->windVolume, 0.0f);
}

TEST_F(TutorialLessonTest, TheLaterLessonsHaveNoWind) {
  Load(SC_SceneType::SC_Tutorial_01);
  WaitReady();
  Tap(kWand);
  RunSeconds(2.0);
  EXPECT_EQ(manager->tutorialProgressManager.get(), nullptr);
  EXPECT_FALSE(manager->isFlyingSE);
  EXPECT_EQ(manager->windVolume, 0.0f);
}


class TutorialStartPoseTest : public TutorialLessonTest {};

TEST_F(TutorialStartPoseTest, TheHeadStandsOverTheStartPoint) {
  // A player who stands off the middle of the play area.
  VRRuntime::SetHeadPose({0.3f, 1.6f, -0.25f}, engine::Quaternion::identity());
  Load(SC_SceneType::SC_Tutorial_01);
  RunSeconds(1.5);
  engine::GameObject* start = engine::GameObject::Find("PF_PlayerStartPosition");
  ASSERT_NE(start, nullptr);
  const engine::Vector3 head = GameInstance::InputManager()->cameraTransform->position();
  const engine::Vector3 at = start->transform()->position();
  EXPECT_NEAR(head.x, at.x, 1e-3f);
  EXPECT_NEAR(head.z, at.z, 1e-3f);
}


class TutorialSceneManagerTest : public TutorialLessonTest {};

TEST_F(TutorialSceneManagerTest, TheStepTableJoinsTheRefreshServiceOnce) {
  // A designer's refresh service that stays loaded across scenes (on the instance scene's rig).
  engine::GameObject* debug = engine::GameObject::Create(RuntimeStatusUpdateFromSpreadSheetsService::kObjectName,
                                                         gm()->PlayerObject->transform());
  engine::Ref<RuntimeStatusUpdateFromSpreadSheetsService> service(
      debug->AddComponent<RuntimeStatusUpdateFromSpreadSheetsService>());
  RunFrames(1);
  Load(SC_SceneType::SC_Tutorial_01);
  gm()->MasterSceneLoad(ISMS_SceneType::MS_Tutorial_ja_JP, SC_SceneType::SC_Tutorial_02, true);
  ASSERT_TRUE(RunUntilLoaded());
  ASSERT_TRUE(service);
  EXPECT_EQ(service->tutorialDataArray, (std::vector<MasterDataTable*>{&TutorialData::Instance()}));
}

TEST_F(TutorialSceneManagerTest, SkippingLeavesForTheLessonsStage) {
  Load(SC_SceneType::SC_Tutorial_02);
  manager->SkipTutorial();
  EXPECT_FALSE(progress->isProgressEnd) << "the step cycle goes on until the scene unloads";
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_TRUE(log.ContainsSubstring("SC_Tutorial_02 => SC_SinglePlayer_Map_02"));
}


class TutorialVoiceTest : public TutorialLessonTest {};

TEST_F(TutorialVoiceTest, AVoiceWaitsWhileTheGameIsAwayAndPlaysOn) {
  Load(SC_SceneType::SC_Tutorial_01);
  engine::AudioSource* voice = progress->tutorialAudioSource.get();
  ASSERT_NE(voice, nullptr);
  ASSERT_TRUE(RunUntil([&] { return voice->isPlaying(); }, 72 * 3));
  for (bool focus : {true, false}) {
    SCOPED_TRACE(focus ? "focus" : "pause");
    if (focus) engine::Engine::SetApplicationFocus(false);
    else engine::Engine::SetApplicationPaused(true);
    RunFrames(1);
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_TRUE(progress->isVoicePlayed);
    if (focus) engine::Engine::SetApplicationFocus(true);
    else engine::Engine::SetApplicationPaused(false);
    RunFrames(1);
    EXPECT_TRUE(voice->isPlaying());
    EXPECT_FALSE(progress->isVoicePlayed);
  }
}


class TutorialItemTest : public TutorialLessonTest {};

TEST_F(TutorialItemTest, ASwingThatCastsAHeldItemTellsTheMonitor) {
  Load(SC_SceneType::SC_Tutorial_03);
  progress->SetEnabled(false);
  auto* magic = engine::GameObject::FindWithTag("Player")->GetComponent<PlayerMagicManager>();
  ASSERT_NE(magic, nullptr);
  magic->isIhaveItem = true;
  magic->hasItemID = 4;
  // Grip and turn the wand hand; again the other way.
  bool told = false;
  for (int frame = 0; frame < 72 * 3 && !told; ++frame) {
    const int phase = frame % 16;
    const bool back = (frame / 16) % 2 == 1;
    const float t = std::clamp((phase - 2) / 6.0f, 0.0f, 1.0f);
    const float pitch = back ? -40.0f + 40.0f * t : -40.0f * t;
    VRRuntime::SetControllerPose(kWand, {0.2f, 1.05f, 0.3f + (back ? 0.3f - 0.3f * t : 0.3f * t)},
                                 engine::Quaternion::Euler(pitch, 0.0f, 0.0f));
    Press(VRButton::HandTrigger, kWand, phase >= 1 && phase <= 10);
    RunFrames(1);
    told = monitor->isUseItem;
  }
  ASSERT_TRUE(told);
  EXPECT_FALSE(magic->isIhaveItem);
  EXPECT_TRUE(monitor->ProceedIDCheck(10));
}

class TutorialBroomMoverTest : public TutorialLessonTest {};

TEST_F(TutorialBroomMoverTest, TheGripPushesAlongTheHeldBroomUpToTopSpeedAndItSlowsByItself) {
  Load(SC_SceneType::SC_Tutorial_00);
  progress->SetEnabled(false);
  engine::GameObject* holder = engine::GameObject::Create("PracticeMover");
  auto* mover = holder->AddComponent<TutorialMagicBroomMove>();
  mover->Init();
  ASSERT_TRUE(mover->broomTransform);
  // Not movable yet: the grip does nothing.
  Press(VRButton::HandTrigger, kBroom, true);
  RunSeconds(0.5);
  EXPECT_EQ(holder->transform()->localPosition(), engine::Vector3{});
  // The broom held pointing up and to the right: the push has no forward part.
  VRRuntime::SetControllerPose(kBroom, {-0.15f, 1.0f, 0.35f}, engine::Quaternion::Euler(-30.0f, 30.0f, 0.0f));
  mover->ToMovable();
  RunSeconds(1.0);
  const engine::Vector3 moved = holder->transform()->localPosition();
  EXPECT_GT(moved.x, 0.0f);
  EXPECT_GT(moved.y, 0.0f);
  EXPECT_NEAR(moved.z, 0.0f, 1e-4f);
  EXPECT_GT(mover->speed, 0.0f);
  RunSeconds(20.0);
  EXPECT_LE(mover->speed, mover->moveSpeedMax + mover->moveSpeedAcceleration / 72.0f);
  // Let go: it slows by its deceleration each second.
  Press(VRButton::HandTrigger, kBroom, false);
  RunFrames(1);
  const float before = mover->speed;
  RunSeconds(1.0);
  EXPECT_NEAR(mover->speed, before * std::pow(1.0f - mover->moveSpeedDeceleration / 72.0f, 72.0f), 0.05f);
  mover->ToImmovable();
  const engine::Vector3 stopped = holder->transform()->localPosition();
  RunSeconds(0.5);
  EXPECT_EQ(holder->transform()->localPosition(), stopped);
}

}  // namespace
