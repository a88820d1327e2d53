/*
 * Drives the race frame by frame. InitReferenceToUpdateObject first collects the driven components
 * into two lists: Update steps one of them, and EndOfFrameLoop steps the broom's list once the
 * frame is done. Update also waits for the countdown, starts the race, handles the pause, and
 * keeps rank and time until the race ends. There are two separate pauses, one from the menu button
 * and one from the headset, and time runs again only when neither holds. Most state lives in the
 * scene manager and is shared with the other race helpers.
 */
#include "race/scene/RaceFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include "core/audio/AudioManager.h"
#include "core/localize/LocalizeManager.h"
#include "core/masterdata/MasterData.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/sceneflow/PlayerScreenWipe.h"
#include "core/state/InputManager.h"
#include "core/ui/UIRaycastManager.h"
#include "core/ui/UIRaycaster.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/vr/VRRuntime.h"
#include "flight/camera/CameraSwitch.h"
#include "flight/effects/AnimatorUpdateController.h"
#include "flight/effects/BroomTrailController.h"
#include "flight/magic/DealMagicEffectManager.h"
#include "flight/move/MagicBroomMove.h"
#include "flight/respawn/DecelerationDetection.h"
#include "flight/respawn/PlayerStatus.h"
#include "flight/status/FlightStatusManager.h"
#include "race/boards/SinglePlayFinishUI.h"
#include "race/boards/SinglePlayPauseUI.h"
#include "race/boards/SingleRaceMiniMapCurveLine.h"
#include "race/boards/SingleRaceRankDisplaySecondVer.h"
#include "race/course/PassPoint.h"
#include "race/course/PassPointManager.h"
#include "race/hud/PlayerStatusUIManager.h"
#include "race/hud/SingleRaceTimeDisplaySecondVer.h"
#include "race/hud/SingleRaceTimeDisplaySecondVerAtHunt.h"
#include "race/hud/SingleRaceUITop.h"
#include "race/opening/PreRaceDirectionManager.h"
#include "race/opening/SingleRaceStartManager.h"
#include "race/opening/VelmaruneController.h"
#include "race/courseout/CourseOutManager.h"
#include "race/courseout/CourseOutUIManager.h"
#include "race/items/ItemGenerateManager.h"
#include "race/items/ShowItemUIService.h"
#include "race/items/SinglePlayObstacleManager.h"
#include "race/racers/InGameAnimationManager.h"
#include "race/racers/NPCTandrilLineManager.h"
#include "race/racers/RaceBroomChanger.h"
#include "race/racers/SingleRaceCPU.h"
#include "race/racers/SingleRacePartner.h"
#include "race/racers/TandrilLineConnecter.h"
#include "race/result/ResultSinglePlayerUIController.h"
#include "race/result/ResultSinglePlayerUIControllerAtLumethCup.h"
#include "race/scene/RaceBattleLayer.h"
#include "race/scene/RaceObserveCamera.h"
#include "race/scene/RunningAfterTheGoal.h"
#include "race/rings/LeyRIngComboUIManager.h"
#include "race/rings/LeyRingManager.h"
#include "race/scene/RaceSceneSupport.h"
#include "race/scene/RaceSetUp.h"
#include "race/scene/RaceProgress.h"
#include "race/scene/RaceEnding.h"
#include "race/scene/RaceWarps.h"
#include "race/scene/RaceLeaving.h"
#include "race/scene/RaceRanking.h"
#include "race/scene/RaceResults.h"
#include "race/scene/SingleRaceMapManager.h"
#include "race/voice/InGameVoiceManager.h"
#include "race/scene/RaceSceneSupport.h"

using namespace race_scene;
using engine::Debug;
using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Time;
using engine::Transform;
using engine::Tweens;
using engine::Vector3;

// Rebuilds both lists from scratch, so calling it again does not step an object twice. Components
// created afterwards are not stepped until the next call.
void RaceFrame::InitReferenceToUpdateObject() {
  scene_.updateObjectList.clear();
  scene_.lateUpdateObjectList.clear();
  engine::ForEachObjectInScenes(false, [&](GameObject* go) {
    for (auto& c : go->components()) {
      // A component already marked for destruction would otherwise enter the list and be gone soon
      // after.
      if (c->IsDestroyRequested()) continue;
      // The driven interface is separate from the component base class, so a dynamic cast finds
      // it; components without it are skipped.
      auto* driven = dynamic_cast<SingleRaceUpdateObject*>(c.get());
      if (!driven) continue;
      // The text form of a component: its object's name and its type in parentheses.
      const std::string text = go->name() + " (" + c->TypeName() + ")";
      // The match is made on the combined text, so the object's name counts as well as the type.
      // Any driven component on an object with MagicBroomMove in its name is also stepped at the
      // end of the frame.
      if (text.find("MagicBroomMove") != std::string::npos) scene_.lateUpdateObjectList.emplace_back(c.get(), driven);
      else scene_.updateObjectList.emplace_back(c.get(), driven);
    }
    return true;
  });
}

// The order matters: the start is checked before the pause, the pause before the driven objects,
// and those before rank and time, which therefore see this frame's movement. The broom is the
// exception, as it moves at the end of the frame.
void RaceFrame::Update() {
  if (!scene_.isInit) return;
  UpdateWindNoise();
  if (scene_.animatorUpdateController) scene_.animatorUpdateController->Update();

  // The flag keeps this log to a single line, since isCharged can hold for many frames.
  if (scene_.magicBroomMove && scene_.magicBroomMove->isCharged && !chargeLogged_) {
    chargeLogged_ = true;
    Debug::Log(std::string(kLog) + "the broom is charged");
  }
  // The tutorial has no opening to wait for, and its broom charges on a timer that can run out
  // behind the loading screen: the countdown must not start before the player sees it.
  GameManager* gm = GameInstance::GameManager();
  const bool loading = gm && gm->IsLoading;
  // isChargedMagicBroomMove latches here, so the countdown is shown once, in the first frame in
  // which the broom is charged, the opening is over and nothing is loading.
  if (scene_.magicBroomMove && scene_.magicBroomMove->isCharged && !scene_.isChargedMagicBroomMove && scene_.isFinishedDirection && !loading) {
    scene_.isChargedMagicBroomMove = true;
    Debug::Log(std::string(kLog) + "the countdown begins");
    if (scene_.startManager) scene_.startManager->Show();
    else Warn("no countdown board to show");
    if (scene_.CurrentSingleRaceType() == SingleRaceSceneManager::SingleRaceType::HUNT && scene_.battleManager)
      if (GameObject* hud = scene_.battleManager->HuntUIObject()) hud->SetActive(true);
  }
  // RaceStart sets isRaceStart, which keeps this from firing again. The countdown board's flag is
  // the trigger, so without a board the race does not start from here.
  if (scene_.startManager && scene_.startManager->isEndCountdown && !scene_.isRaceStart) RaceStart();
  // Comes before the pause test, so a press that closes the menu lets the driven objects move in
  // this same frame. A press that opens it takes effect later, when the delayed call sets isPause.
  CheckPause();
  if (scene_.isPause || scene_.isPauseByDeviceOperation) {
    PauseUpdate();
    return;
  }
  size_t stepped = 0;
  // Entries are reached by index and the size is read anew each time, so the loop stays valid if a
  // step adds to the list. Entries whose object is gone give null and are skipped.
  for (size_t i = 0; i < scene_.updateObjectList.size(); ++i)
    if (SingleRaceUpdateObject* o = scene_.updateObjectList[i].get()) {
      o->RaceSceneUpdate();
      ++stepped;
    }
  if (scene_.isRaceStart && !drivingLogged_) {
    drivingLogged_ = true;
    Debug::Log(engine::Format("{0}stepping {1} driven objects each frame, {2} at its end", kLog, stepped,
                              scene_.lateUpdateObjectList.size()));
  }

  // Placed ahead of the isRaceEnd return because the run beyond the goal takes place after the
  // race has ended. The end flag is set before the call, so the result is opened once.
  if (scene_.runningAfterTheGoal_ && !scene_.isEndRunningAfterTheGoal) {
    scene_.runningAfterTheGoal_->PlayerMove();
    if (scene_.runningAfterTheGoal_->isEnd) {
      scene_.isEndRunningAfterTheGoal = true;
      scene_.EndRunningAfterTheGoal();
    }
  }
  // Everything below belongs to a race still being flown; pass points, rank and clock stay frozen
  // after the finish.
  if (scene_.isRaceEnd) return;
  // Free mode follows no pass points at all; otherwise exactly one of the two ways of tracking
  // them runs.
  if (!scene_.isFreeMode) {
    if (scene_.isPlayerNoTargetPassPointMode) scene_.SetTargetPassPointInNoTargetPassPointMode();
    else scene_.UpdatePlayerMonitorPassPoint();
  }
  scene_.UpdateRank();
  // Rank is refreshed even before the start, but the clock runs only between start and end, and
  // not in the tutorial. The end flag is read again in case a call above has just ended the race.
  if (scene_.isRaceStart && !scene_.isRaceEnd && !scene_.isTutorial) {
    scene_.totalTimeNum += Time::deltaTime();
    scene_.SetLapTime();
  }
  if (scene_.isRaceStart && !scene_.isTutorial && scene_.miniMapCurveLine) scene_.miniMapCurveLine->MiniMapCurveLineUpdate();
  if (scene_.IsDebugRaceEnd() && !scene_.isRaceEnd) scene_.RaceEnd();
}

// Steps the end-of-frame list for as long as its generation is the current one. A loop started as
// generation 1 returns at its next wake-up once the counter reads 2, so an old loop does not step
// the broom alongside a new one.
engine::Task<> RaceFrame::EndOfFrameLoop(int generation) {
  while (true) {
    co_await engine::EndOfFrame{};
    if (generation != endOfFrameGeneration_) co_return;
    // Going back to the top waits for the next frame's end, so a paused or disabled scene costs
    // one check per frame.
    if (!scene_.isInit || scene_.isPause || scene_.isPauseByDeviceOperation || !scene_.isActiveAndEnabled()) continue;
    for (size_t i = 0; i < scene_.lateUpdateObjectList.size(); ++i)
      if (SingleRaceUpdateObject* o = scene_.lateUpdateObjectList[i].get()) o->RaceSceneUpdate();
  }
}

// Stands in for the broom's normal step, which EndOfFrameLoop leaves out while either pause holds.
void RaceFrame::PauseUpdate() {
  if (scene_.magicBroomMove) scene_.magicBroomMove->RaceSceneUpdateAtPause();
}

// Releases everything held back during the countdown. The tutorial gets only its own music in
// place of the partner, the battle layer and the hunt camera; the racers, the pause and the start
// flags are handled for every race type.
void RaceFrame::RaceStart() {
  if (scene_.playerStatus) scene_.playerStatus->isForcedStop = false;
  if (scene_.isTutorial) {
    PlayTutorialBGM();
  } else {
    if (scene_.partnerOfPlayer) {
      // The partner's stored target position is refreshed before the state changes; the racers'
      // partners below follow the same order.
      scene_.partnerOfPlayer->UpdatePositionOfPreviousFrameOfTargetObjectParent();
      scene_.partnerOfPlayer->ChangeState(SingleRacePartnerState::SUCK_TO_TARGET_POSITION);
    }
    if (scene_.battleManager) scene_.battleManager->GameStart();
    PlayNormalBGM();
    if (scene_.CurrentSingleRaceType() == SingleRaceSceneManager::SingleRaceType::HUNT && scene_.frontDisplayCamera) {
      scene_.frontDisplayCamera->gameObject()->SetActive(true);
      if (engine::Camera* main = engine::Camera::main()) {
        Transform* t = scene_.frontDisplayCamera->transform();
        // Parented to the main camera with a zero offset and no rotation, the front camera shares
        // its exact viewpoint. Without a main camera it is switched on but stays where it is.
        t->SetParent(main->transform(), false);
        t->SetLocalPosition(Vector3::zero());
        t->SetLocalRotation(Quaternion::identity());
      }
    }
  }
  scene_.UpdateRankChangeVoice(true);
  for (size_t i = 0; i < scene_.CurrentRaceNPCList.size(); ++i) {
    if (!scene_.CurrentRaceNPCList[i]) continue;
    scene_.CurrentRaceNPCList[i]->isMove = true;
    // Partners match racers by index. The list may be shorter or have gaps, and a missing racer
    // also skips its partner.
    if (i < scene_.npcPartnerList.size() && scene_.npcPartnerList[i]) {
      scene_.npcPartnerList[i]->UpdatePositionOfPreviousFrameOfTargetObjectParent();
      scene_.npcPartnerList[i]->ChangeState(SingleRacePartnerState::SUCK_TO_TARGET_POSITION);
    }
  }
  scene_.isPausePossible = true;
  // Ends the start condition in Update and lets the clock and the minimap run.
  scene_.isRaceStart = true;
  if (scene_.magicBroomMove) scene_.magicBroomMove->isRaceStart = true;
  if (scene_.player)
    if (auto* d = scene_.player->GetComponent<DecelerationDetection>()) d->isRaceStart = true;
  Debug::Log(std::string(kLog) + "the race starts");
}

// The wind's volume is the broom's speedCoef while it is positive and the brake trigger is up.
// Otherwise it falls by 1 per second and stops at 0: from 0.8 it reaches 0.5 after 0.3 seconds.
void RaceFrame::UpdateWindNoise() {
  InputManager* input = scene_.inputManager ? scene_.inputManager.get() : GameInstance::InputManager();
  const bool braking = input && input->nonDominantTriggerPress;
  AudioManager* audio = Audio();
  if (!braking && scene_.magicBroomMove && scene_.magicBroomMove->speedCoef > 0.0f) {
    scene_.playerSpeed = scene_.magicBroomMove->speedCoef;
  } else {
    scene_.playerSpeed = std::max(0.0f, scene_.playerSpeed - Time::deltaTime());
  }
  if (audio) audio->SetAmibientVolume(AudioContainerType::MasterScene, SingleRaceSceneManager::kWindAmbient, scene_.playerSpeed);
}

// One button both opens and closes the menu. Presses are ignored in the tutorial and during a
// respawn, and that holds for closing too.
void RaceFrame::CheckPause() {
  InputManager* input = scene_.inputManager ? scene_.inputManager.get() : GameInstance::InputManager();
  if (!input || !input->menuButtonDown) return;
  if (CurrentChild() == SC_SceneType::SC_Tutorial_00_GamePlay) return;
  DecelerationDetection* respawn = scene_.decelerationDetection ? scene_.decelerationDetection.get()
                                   : scene_.player ? scene_.player->GetComponent<DecelerationDetection>()
                                            : nullptr;
  if (respawn && respawn->isRespawnProcess) return;
  if (scene_.isPause) PauseEnd();
  // A press while the board is about to open is the same press.
  else if (scene_.isPausePossible && !pauseStartTween_) PauseStart();
}

// Time stops at once, but isPause and the board follow after kPauseDelay. Until then
// pauseStartTween_ marks the opening as under way, and CheckPause ignores further presses.
void RaceFrame::PauseStart() {
  pauseStartTween_ = Tweens::DelayedCall(
      SingleRaceSceneManager::kPauseDelay,
      [this] {
        // Clearing the handle lets a later press open the menu again; left set, it would block
        // every further pause.
        pauseStartTween_.reset();
        scene_.isPause = true;
        if (scene_.pauseUI) scene_.pauseUI->Show();
        StartButtonSelectWithWandMode();
        // The ring rate belongs to plain races; PauseEnd hides it under the same condition.
        if (scene_.CurrentSingleRaceType() == SingleRaceSceneManager::SingleRaceType::RACE) scene_.ShowRingPassedRate();
      },
      true);
  pauseStartTween_->SetLink(&scene_);
  if (AudioManager* audio = Audio()) audio->PauseAmbient();
  Time::SetTimeScale(0.0f);
}

// Undoes PauseStart: the ambient sound resumes, the board and ring rate go, and the wand stops
// selecting buttons.
void RaceFrame::PauseEnd() {
  scene_.isPause = false;
  if (AudioManager* audio = Audio()) audio->ReStartAmbient();
  // A device pause that still holds keeps the time stopped.
  Time::SetTimeScale(scene_.isPauseByDeviceOperation ? 0.0f : 1.0f);
  if (scene_.CurrentSingleRaceType() == SingleRaceSceneManager::SingleRaceType::RACE) scene_.HideRingPassedRate();
  if (scene_.pauseUI) scene_.pauseUI->Hide();
  EndButtonSelectWithWandMode();
}

// Old handlers are dropped first, so a repeated set-up does not make one headset event fire twice.
void RaceFrame::InitDeviceOperationEvent() {
  RemoveDeviceOperationEvent();
  deviceHandlers_.Add(engine::VRRuntime::OnHMDMounted([this] { HMDMounted(); }).AddTo(*&scene_));
  deviceHandlers_.Add(engine::VRRuntime::OnHMDUnmounted([this] { HMDUnmounted(); }).AddTo(*&scene_));
  deviceHandlers_.Add(engine::VRRuntime::OnInputFocusAcquired([this] { InputFocusAcquired(); }).AddTo(*&scene_));
  deviceHandlers_.Add(engine::VRRuntime::OnInputFocusLost([this] { InputFocusLost(); }).AddTo(*&scene_));
}

void RaceFrame::RemoveDeviceOperationEvent() { deviceHandlers_.Dispose(); }

void RaceFrame::HMDMounted() {
  // Putting the headset on is not enough without input focus; the resume then waits for
  // InputFocusAcquired. When both events arrive, the first schedules the resume and the second
  // finds the tween and does nothing.
  if (engine::VRRuntime::HasInputFocus() && !scene_.pauseEndTween) ScheduleDeviceResume(SingleRaceSceneManager::kResumeAfterMount);
}

void RaceFrame::HMDUnmounted() { PauseStartByDeviceOperation(); }

void RaceFrame::InputFocusAcquired() {
  if (engine::VRRuntime::HasInputFocus() && !scene_.pauseEndTween) ScheduleDeviceResume(SingleRaceSceneManager::kResumeAfterFocus);
}

void RaceFrame::InputFocusLost() { PauseStartByDeviceOperation(); }

// A resume still waiting is cancelled first, or it would lift this new pause when its delay ran
// out. Time stops immediately, while the flag that halts the driven objects follows after
// kPauseDelay.
void RaceFrame::PauseStartByDeviceOperation() {
  if (scene_.pauseEndTween) {
    scene_.pauseEndTween->Kill();
    scene_.pauseEndTween.reset();
  }
  Tweens::DelayedCall(SingleRaceSceneManager::kPauseDelay, [this] { scene_.isPauseByDeviceOperation = true; }, true)->SetLink(&scene_);
  if (!scene_.isPause) Time::SetTimeScale(0.0f);
}

// The handle is kept so that a new device pause can cancel the resume and a second event does not
// schedule another.
void RaceFrame::ScheduleDeviceResume(float seconds) {
  scene_.pauseEndTween = Tweens::DelayedCall(seconds, [this] { PauseEndByDeviceOperation(); }, true);
  scene_.pauseEndTween->SetLink(&scene_);
}

// Time restarts only if the menu is closed. With the menu open, taking the headset off and on
// clears the device flag but leaves time at 0 until PauseEnd.
void RaceFrame::PauseEndByDeviceOperation() {
  scene_.pauseEndTween.reset();
  scene_.isPauseByDeviceOperation = false;
  if (!scene_.isPause) Time::SetTimeScale(1.0f);
}

// Puts out the hover images first, so no button looks chosen before the wand points at one. Then
// the raycaster is switched on and given the wand as the origin of its ray.
void RaceFrame::StartButtonSelectWithWandMode() {
  scene_.SetResultHoverImages(false, false);
  if (scene_.pauseUI) {
    SetActive(scene_.pauseUI->retryButtonOnImage, false);
    SetActive(scene_.pauseUI->toMyRoomButtonOnImage, false);
    SetActive(scene_.pauseUI->toManualButtonOnImage, false);
  }
  if (scene_.wandUIRaycaster) {
    scene_.wandUIRaycaster->EnableUpdateRaycasting(true);
    if (scene_.wand) scene_.wandUIRaycaster->RayCreater(scene_.wand->transform());
  }
}

void RaceFrame::EndButtonSelectWithWandMode() {
  if (scene_.wandUIRaycaster) scene_.wandUIRaycaster->EnableUpdateRaycasting(false);
}

// Without an input manager this and the held-trigger query below answer false.
bool RaceFrame::CheckTriggerButtonDown() const {
  InputManager* input = GameInstance::InputManager();
  return input && input->dominantTriggerDown;
}

bool RaceFrame::CheckTriggerButtonPress() const {
  InputManager* input = GameInstance::InputManager();
  return input && input->dominantTriggerPress;
}

// The first entry for the current scene wins; a scene with no entry gives an empty name.
std::string RaceFrame::GetNormalBGMName() const {
  const std::string scene = CurrentChildName();
  for (const SingleRaceSceneManager::RaceBGM& b : scene_.raceBGMArray)
    if (b.sceneName == scene) return b.normalBGMName;
  return {};
}

// Same lookup as GetNormalBGMName, but it takes the entry's final-lap track.
std::string RaceFrame::GetFinalLapBGMName() const {
  const std::string scene = CurrentChildName();
  for (const SingleRaceSceneManager::RaceBGM& b : scene_.raceBGMArray)
    if (b.sceneName == scene) return b.finalLapBGMName;
  return {};
}

void RaceFrame::PlayNormalBGM() {
  if (AudioManager* audio = Audio()) audio->PlayBGM(AudioContainerType::Scene, GetNormalBGMName(), 0.5f, 1.0f);
}

void RaceFrame::PlayTutorialBGM() {
  if (AudioManager* audio = Audio()) audio->PlayBGM(AudioContainerType::Scene, SingleRaceSceneManager::kTutorialBGM, 0.5f, 1.0f);
}
