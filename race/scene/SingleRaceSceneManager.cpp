#include "race/scene/SingleRaceSceneManager.h"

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
#include "race/scene/RaceEnding.h"
#include "race/scene/RaceWarps.h"
#include "race/scene/RaceLeaving.h"
#include "race/scene/RaceRanking.h"
#include "race/scene/RaceResults.h"
#include "race/scene/SingleRaceMapManager.h"
#include "race/voice/InGameVoiceManager.h"

ENGINE_REGISTER_COMPONENT(SingleRaceSceneManager)

using namespace race_scene;

using engine::Debug;
using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Time;
using engine::Transform;
using engine::Tweens;
using engine::Vector3;

void to_json(engine::Json& j, const SingleRaceSceneManager::RaceBGM& b) {
  j = engine::Json{{"sceneName", b.sceneName}, {"normalBGMName", b.normalBGMName}, {"finalLapBGMName", b.finalLapBGMName}};
}
void from_json(const engine::Json& j, SingleRaceSceneManager::RaceBGM& b) {
  b.sceneName = j.value("sceneName", std::string());
  b.normalBGMName = j.value("normalBGMName", std::string());
  b.finalLapBGMName = j.value("finalLapBGMName", std::string());
}

const std::vector<std::string> SingleRaceSceneManager::alphabetArray = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};

// Each concern of the stage lives in a class of its own; the manager holds the shared state.
SingleRaceSceneManager::SingleRaceSceneManager()
    : ending_(std::make_unique<RaceEnding>(*this)),
      warps_(std::make_unique<RaceWarps>(*this)),
      leaving_(std::make_unique<RaceLeaving>(*this)),
      ranking_(std::make_unique<RaceRanking>(*this)),
      results_(std::make_unique<RaceResults>(*this)) {}

SingleRaceSceneManager::~SingleRaceSceneManager() { RemoveDeviceOperationEvent(); }

void SingleRaceSceneManager::Fields(engine::Archive& ar) {
  LoadingObjectControl.Fields(ar);
  ar("raceBGMArray", raceBGMArray);
  ar("isDebugRaceEnd", isDebugRaceEnd);
  ar("isDebugLumethCup", isDebugLumethCup);
  ar("isDebugResultLumethCup", isDebugResultLumethCup);
  ar("isActiveDebugPanel", isActiveDebugPanel);
  ar("isNPCObserveMode", isNPCObserveMode);
  ar("characterModelArray", characterModelArray);
  ar("broomTemplateArray", broomTemplateArray);
  ar("result", result);
  ar("resultAtLumethCup", resultAtLumethCup);
  ar("pauseUI", pauseUI);
  ar("finishUI", finishUI);
  ar("raceUITop", raceUITop);
  ar("frontDisplayCamera", frontDisplayCamera);
  ar("confetti", confetti);
  ar("playerPartnerBroomTrail", playerPartnerBroomTrail);
  ar("npcDebugCamera", npcDebugCamera);
  ar("debugFont", debugFont);
  ar("CPU1_InitPosition", CPU1_InitPosition);
  ar("CPU2_InitPosition", CPU2_InitPosition);
  ar("CPU3_InitPosition", CPU3_InitPosition);
  ar("npcLevelAddedByRank1", npcLevelAddedByRank1);
  ar("npcLevelAddedByRank2", npcLevelAddedByRank2);
  ar("npcLevelAddedByRank3", npcLevelAddedByRank3);
  ar("npcLevelAddedByRank4", npcLevelAddedByRank4);
  ar("tittleLogoAlphaAnimationTime", tittleLogoAlphaAnimationTime);
  ar("removeLeyRoadAnimationTime", removeLeyRoadAnimationTime);
  ar("buffEffectManagerArray", buffEffectManagerArray);
}

// ===========================================================================================
// Scene flow
// ===========================================================================================

void SingleRaceSceneManager::Awake() { ToDisableObject("PF_SingleRaceCPUPassPoint_Origin"); }

void SingleRaceSceneManager::OnEnable() { StartRoutine(EndOfFrameLoop(++endOfFrameGeneration_)); }

void SingleRaceSceneManager::OnDestroy() {
  RemoveDeviceOperationEvent();
  Tweens::KillLinked(this);
  if (animatorUpdateController) animatorUpdateController->Dispose();
}

engine::Task<> SingleRaceSceneManager::SceneInit() {
  // The map loads after this object is created, so its origin marker is looked for again now.
  ToDisableObject("PF_SingleRaceCPUPassPoint_Origin");
  SetUpCameraForMap();
  InitDeviceOperationEvent();
  isTutorial = CheckIsTutorial();
  if (isTutorial) {
    totalLapNum = 1;
    currentSingleRaceType = SingleRaceType::RACE;
    InitAtTutorial();
  } else {
    isLumethCup = CheckThisRaceIsLumethCup();
    stageIDNum = GetStageIDNum();
    GetStageSettingParameter();
    CheckTheTypeOfThisScene();
    if (CurrentSingleRaceType() == SingleRaceType::HUNT) InitAtHunt();
    else InitAtRace();
    if (isNPCObserveMode) InitNPCObserveMode();
  }
  InitReferenceToUpdateObject();

  if (playerPartnerBroomTrail) playerPartnerBroomTrail->gameObject()->SetActive(false);
  if (raceUITop) raceUITop->gameObject()->SetActive(false);
  if (!isTutorial && battleManager)
    if (GameObject* hud = battleManager->HuntUIObject()) hud->SetActive(false);
  if (isActiveDebugPanel) InitDebugPanel();
  if (AudioManager* audio = Audio()) audio->PlayAmbient(AudioContainerType::MasterScene, kWindAmbient, 0.0f);

  if (UIRaycastManager* pointers = GameInstance::UIRaycastManager()) wandUIRaycaster = pointers->DominantHandRaycaster;
  if (wandUIRaycaster) {
    wandUIRaycaster->AddOnRaycastEnterEvent([this](GameObject* hit) { OnWandRaycastEnter(hit); }, this);
    wandUIRaycaster->AddOnRaycastExitEvent([this](GameObject* hit) { OnWandRaycastExit(hit); }, this);
    wandUIRaycaster->AddOnTriggerDownEvent([this](GameObject* hit) { OnWandTriggerDown(hit); }, this);
  } else {
    Warn("no dominant-hand pointer; the result and pause boards cannot be pressed");
  }

  if (!isTutorial) {
    std::vector<Ref<engine::Animator>> animators;
    auto take = [&](SingleRacePartner* partner) {
      if (!partner) return;
      if (engine::Animator* a = partner->gameObject()->GetComponentInChildren<engine::Animator>()) {
        a->SetEnabled(false);
        animators.emplace_back(a);
      }
    };
    take(partnerOfPlayer.get());
    for (auto& p : npcPartnerList) take(p.get());
    animatorUpdateController = std::make_unique<AnimatorUpdateController>(std::move(animators));
  }
  Debug::Log(engine::Format("{0}set-up done: {1}, stage {2}, {3} laps, {4} racers, {5} driven objects, {6} late",
                            kLog, engine::EnumName(currentSingleRaceType), stageIDNum, totalLapNum,
                            numOfNPCInThisRace, updateObjectList.size(), lateUpdateObjectList.size()));
  co_return;
}

void SingleRaceSceneManager::SceneStart() {
  if (isTutorial) return;
  if (preRaceDM) preRaceDM->StartDirection();
  else Warn("SceneStart: no pre-race sequence to start");
  playerScreenWipe = engine::FindObjectOfType<PlayerScreenWipe>(true);
}

void SingleRaceSceneManager::Dispose() {
  if (AudioManager* audio = Audio()) audio->StopAmbient(AudioContainerType::MasterScene, kWindAmbient);
  StopCourseOutAlarm();
  if (GameManager* gm = GM(); gm && gm->PlayerObject) {
    Transform* rig = gm->PlayerObject->transform();
    if (!rig->children().empty()) rig->children()[0]->SetLocalRotation(Quaternion::identity());
  }
  if (frontDisplayCamera) engine::Object::Destroy(frontDisplayCamera.get());
  if (!isRetry) isFromLumethCupPartnerSelect = false;
  if (animatorUpdateController) {
    animatorUpdateController->Dispose();
    animatorUpdateController.reset();
  }
  RemoveDeviceOperationEvent();
}

SingleRaceSceneManager::SingleRaceType SingleRaceSceneManager::CurrentSingleRaceType() {
  if (currentSingleRaceType == SingleRaceType::NONE)
    currentSingleRaceType =
        CurrentChildName().find("_Hunt") != std::string::npos ? SingleRaceType::HUNT : SingleRaceType::RACE;
  return currentSingleRaceType;
}

void SingleRaceSceneManager::SetUpCameraForMap() {
  CameraSwitch* cameraSwitch = nullptr;
  if (GameManager* gm = GM(); gm && gm->PlayerObject)
    cameraSwitch = gm->PlayerObject->GetComponentInChildren<CameraSwitch>(true);
  engine::Camera* mainCamera = (cameraSwitch && cameraSwitch->mainCameara) ? cameraSwitch->mainCameara.get()
                                                                           : engine::Camera::main();
  float farClip = 5000.0f;
  auto clear = engine::CameraClearFlags::SolidColor;
  auto mode = CameraSwitch::CameraMode::SingleCamera;
  bool multi = false;
  switch (CurrentChild()) {
    case SC_SceneType::SC_SinglePlayer_Map_03:
    case SC_SceneType::SC_SinglePlayer_Map_04_Hunt:
    case SC_SceneType::SC_SinglePlayer_Map_08_Hunt:
    case SC_SceneType::SC_SinglePlayer_Map_09:
    case SC_SceneType::SC_SinglePlayer_Map_11:
      farClip = 6000.0f;
      break;
    case SC_SceneType::SC_SinglePlayer_Map_05:
    case SC_SceneType::SC_SinglePlayer_Map_06_Hunt:
    case SC_SceneType::SC_SinglePlayer_Map_07:
    case SC_SceneType::SC_SinglePlayer_Map_12:
    case SC_SceneType::SC_SinglePlayer_Map_14:
      farClip = 6000.0f;
      clear = engine::CameraClearFlags::Skybox;
      mode = CameraSwitch::CameraMode::MultiCamera;
      multi = true;
      break;
    default:
      break;
  }
  // The camera switch sets the rig cameras' clip planes after the main camera, so the order holds.
  if (mainCamera) {
    mainCamera->farClipPlane = farClip;
    mainCamera->clearFlags = clear;
  } else {
    Warn("no main camera to set up");
  }
  if (cameraSwitch) cameraSwitch->SetCameraMode(mode);
  else Warn("the player rig has no CameraSwitch");
  isMultiCameraMode = multi;
}

// ===========================================================================================
// Frame
// ===========================================================================================

void SingleRaceSceneManager::InitReferenceToUpdateObject() {
  updateObjectList.clear();
  lateUpdateObjectList.clear();
  engine::ForEachObjectInScenes(false, [&](GameObject* go) {
    for (auto& c : go->components()) {
      if (c->IsDestroyRequested()) continue;
      auto* driven = dynamic_cast<SingleRaceUpdateObject*>(c.get());
      if (!driven) continue;
      // The text form of a component: its object's name and its type in parentheses.
      const std::string text = go->name() + " (" + c->TypeName() + ")";
      if (text.find("MagicBroomMove") != std::string::npos) lateUpdateObjectList.emplace_back(c.get(), driven);
      else updateObjectList.emplace_back(c.get(), driven);
    }
    return true;
  });
}

void SingleRaceSceneManager::Update() {
  if (!isInit) return;
  UpdateWindNoise();
  if (animatorUpdateController) animatorUpdateController->Update();

  if (magicBroomMove && magicBroomMove->isCharged && !chargeLogged_) {
    chargeLogged_ = true;
    Debug::Log(std::string(kLog) + "the broom is charged");
  }
  // The tutorial has no opening to wait for, and its broom charges on a timer that can run out
  // behind the loading screen: the countdown must not start before the player sees it.
  GameManager* gm = GameInstance::GameManager();
  const bool loading = gm && gm->IsLoading;
  if (magicBroomMove && magicBroomMove->isCharged && !isChargedMagicBroomMove && isFinishedDirection && !loading) {
    isChargedMagicBroomMove = true;
    Debug::Log(std::string(kLog) + "the countdown begins");
    if (startManager) startManager->Show();
    else Warn("no countdown board to show");
    if (CurrentSingleRaceType() == SingleRaceType::HUNT && battleManager)
      if (GameObject* hud = battleManager->HuntUIObject()) hud->SetActive(true);
  }
  if (startManager && startManager->isEndCountdown && !isRaceStart) RaceStart();
  CheckPause();
  if (isPause || isPauseByDeviceOperation) {
    PauseUpdate();
    return;
  }
  size_t stepped = 0;
  for (size_t i = 0; i < updateObjectList.size(); ++i)
    if (SingleRaceUpdateObject* o = updateObjectList[i].get()) {
      o->RaceSceneUpdate();
      ++stepped;
    }
  if (isRaceStart && !drivingLogged_) {
    drivingLogged_ = true;
    Debug::Log(engine::Format("{0}stepping {1} driven objects each frame, {2} at its end", kLog, stepped,
                              lateUpdateObjectList.size()));
  }

  if (runningAfterTheGoal_ && !isEndRunningAfterTheGoal) {
    runningAfterTheGoal_->PlayerMove();
    if (runningAfterTheGoal_->isEnd) {
      isEndRunningAfterTheGoal = true;
      EndRunningAfterTheGoal();
    }
  }
  if (isRaceEnd) return;
  if (!isFreeMode) {
    if (isPlayerNoTargetPassPointMode) SetTargetPassPointInNoTargetPassPointMode();
    else UpdatePlayerMonitorPassPoint();
  }
  UpdateRank();
  if (isRaceStart && !isRaceEnd && !isTutorial) {
    totalTimeNum += Time::deltaTime();
    SetLapTime();
  }
  if (isRaceStart && !isTutorial && miniMapCurveLine) miniMapCurveLine->MiniMapCurveLineUpdate();
  if (IsDebugRaceEnd() && !isRaceEnd) RaceEnd();
}

engine::Task<> SingleRaceSceneManager::EndOfFrameLoop(int generation) {
  while (true) {
    co_await engine::EndOfFrame{};
    if (generation != endOfFrameGeneration_) co_return;
    if (!isInit || isPause || isPauseByDeviceOperation || !isActiveAndEnabled()) continue;
    for (size_t i = 0; i < lateUpdateObjectList.size(); ++i)
      if (SingleRaceUpdateObject* o = lateUpdateObjectList[i].get()) o->RaceSceneUpdate();
  }
}

void SingleRaceSceneManager::PauseUpdate() {
  if (magicBroomMove) magicBroomMove->RaceSceneUpdateAtPause();
}

void SingleRaceSceneManager::RaceStart() {
  if (playerStatus) playerStatus->isForcedStop = false;
  if (isTutorial) {
    PlayTutorialBGM();
  } else {
    if (partnerOfPlayer) {
      partnerOfPlayer->UpdatePositionOfPreviousFrameOfTargetObjectParent();
      partnerOfPlayer->ChangeState(SingleRacePartnerState::SUCK_TO_TARGET_POSITION);
    }
    if (battleManager) battleManager->GameStart();
    PlayNormalBGM();
    if (CurrentSingleRaceType() == SingleRaceType::HUNT && frontDisplayCamera) {
      frontDisplayCamera->gameObject()->SetActive(true);
      if (engine::Camera* main = engine::Camera::main()) {
        Transform* t = frontDisplayCamera->transform();
        t->SetParent(main->transform(), false);
        t->SetLocalPosition(Vector3::zero());
        t->SetLocalRotation(Quaternion::identity());
      }
    }
  }
  UpdateRankChangeVoice(true);
  for (size_t i = 0; i < CurrentRaceNPCList.size(); ++i) {
    if (!CurrentRaceNPCList[i]) continue;
    CurrentRaceNPCList[i]->isMove = true;
    if (i < npcPartnerList.size() && npcPartnerList[i]) {
      npcPartnerList[i]->UpdatePositionOfPreviousFrameOfTargetObjectParent();
      npcPartnerList[i]->ChangeState(SingleRacePartnerState::SUCK_TO_TARGET_POSITION);
    }
  }
  isPausePossible = true;
  isRaceStart = true;
  if (magicBroomMove) magicBroomMove->isRaceStart = true;
  if (player)
    if (auto* d = player->GetComponent<DecelerationDetection>()) d->isRaceStart = true;
  Debug::Log(std::string(kLog) + "the race starts");
}

void SingleRaceSceneManager::UpdateWindNoise() {
  InputManager* input = inputManager ? inputManager.get() : GameInstance::InputManager();
  const bool braking = input && input->nonDominantTriggerPress;
  AudioManager* audio = Audio();
  if (!braking && magicBroomMove && magicBroomMove->speedCoef > 0.0f) {
    playerSpeed = magicBroomMove->speedCoef;
  } else {
    playerSpeed = std::max(0.0f, playerSpeed - Time::deltaTime());
  }
  if (audio) audio->SetAmibientVolume(AudioContainerType::MasterScene, kWindAmbient, playerSpeed);
}

// ---- Pause ----------------------------------------------------------------------------------

void SingleRaceSceneManager::CheckPause() {
  InputManager* input = inputManager ? inputManager.get() : GameInstance::InputManager();
  if (!input || !input->menuButtonDown) return;
  if (CurrentChild() == SC_SceneType::SC_Tutorial_00_GamePlay) return;
  DecelerationDetection* respawn = decelerationDetection ? decelerationDetection.get()
                                   : player ? player->GetComponent<DecelerationDetection>()
                                            : nullptr;
  if (respawn && respawn->isRespawnProcess) return;
  if (isPause) PauseEnd();
  // A press while the board is about to open is the same press.
  else if (isPausePossible && !pauseStartTween) PauseStart();
}

void SingleRaceSceneManager::PauseStart() {
  pauseStartTween = Tweens::DelayedCall(
      kPauseDelay,
      [this] {
        pauseStartTween.reset();
        isPause = true;
        if (pauseUI) pauseUI->Show();
        StartButtonSelectWithWandMode();
        if (CurrentSingleRaceType() == SingleRaceType::RACE) ShowRingPassedRate();
      },
      true);
  pauseStartTween->SetLink(this);
  if (AudioManager* audio = Audio()) audio->PauseAmbient();
  Time::SetTimeScale(0.0f);
}

void SingleRaceSceneManager::PauseEnd() {
  isPause = false;
  if (AudioManager* audio = Audio()) audio->ReStartAmbient();
  // A device pause that still holds keeps the time stopped.
  Time::SetTimeScale(isPauseByDeviceOperation ? 0.0f : 1.0f);
  if (CurrentSingleRaceType() == SingleRaceType::RACE) HideRingPassedRate();
  if (pauseUI) pauseUI->Hide();
  EndButtonSelectWithWandMode();
}

void SingleRaceSceneManager::InitDeviceOperationEvent() {
  RemoveDeviceOperationEvent();
  deviceHandlers_.Add(engine::VRRuntime::OnHMDMounted([this] { HMDMounted(); }).AddTo(*this));
  deviceHandlers_.Add(engine::VRRuntime::OnHMDUnmounted([this] { HMDUnmounted(); }).AddTo(*this));
  deviceHandlers_.Add(engine::VRRuntime::OnInputFocusAcquired([this] { InputFocusAcquired(); }).AddTo(*this));
  deviceHandlers_.Add(engine::VRRuntime::OnInputFocusLost([this] { InputFocusLost(); }).AddTo(*this));
}

void SingleRaceSceneManager::RemoveDeviceOperationEvent() { deviceHandlers_.Dispose(); }

void SingleRaceSceneManager::HMDMounted() {
  if (engine::VRRuntime::HasInputFocus() && !pauseEndTween) ScheduleDeviceResume(kResumeAfterMount);
}
void SingleRaceSceneManager::HMDUnmounted() { PauseStartByDeviceOperation(); }
void SingleRaceSceneManager::InputFocusAcquired() {
  if (engine::VRRuntime::HasInputFocus() && !pauseEndTween) ScheduleDeviceResume(kResumeAfterFocus);
}
void SingleRaceSceneManager::InputFocusLost() { PauseStartByDeviceOperation(); }

void SingleRaceSceneManager::PauseStartByDeviceOperation() {
  if (pauseEndTween) {
    pauseEndTween->Kill();
    pauseEndTween.reset();
  }
  Tweens::DelayedCall(kPauseDelay, [this] { isPauseByDeviceOperation = true; }, true)->SetLink(this);
  if (!isPause) Time::SetTimeScale(0.0f);
}

void SingleRaceSceneManager::ScheduleDeviceResume(float seconds) {
  pauseEndTween = Tweens::DelayedCall(seconds, [this] { PauseEndByDeviceOperation(); }, true);
  pauseEndTween->SetLink(this);
}

void SingleRaceSceneManager::PauseEndByDeviceOperation() {
  pauseEndTween.reset();
  isPauseByDeviceOperation = false;
  if (!isPause) Time::SetTimeScale(1.0f);
}

// ---- Wand pointer ---------------------------------------------------------------------------

bool SingleRaceSceneManager::UsingCupResultBoard() const { return results_->UsingCupResultBoard(); }

void SingleRaceSceneManager::SetResultHoverImages(bool next, bool retry) { results_->SetResultHoverImages(next, retry); }

void SingleRaceSceneManager::StartButtonSelectWithWandMode() {
  SetResultHoverImages(false, false);
  if (pauseUI) {
    SetActive(pauseUI->retryButtonOnImage, false);
    SetActive(pauseUI->toMyRoomButtonOnImage, false);
    SetActive(pauseUI->toManualButtonOnImage, false);
  }
  if (wandUIRaycaster) {
    wandUIRaycaster->EnableUpdateRaycasting(true);
    if (wand) wandUIRaycaster->RayCreater(wand->transform());
  }
}

void SingleRaceSceneManager::EndButtonSelectWithWandMode() {
  if (wandUIRaycaster) wandUIRaycaster->EnableUpdateRaycasting(false);
}

bool SingleRaceSceneManager::CheckTriggerButtonDown() const {
  InputManager* input = GameInstance::InputManager();
  return input && input->dominantTriggerDown;
}
bool SingleRaceSceneManager::CheckTriggerButtonPress() const {
  InputManager* input = GameInstance::InputManager();
  return input && input->dominantTriggerPress;
}

// ---- Music ----------------------------------------------------------------------------------

std::string SingleRaceSceneManager::GetNormalBGMName() const {
  const std::string scene = CurrentChildName();
  for (const RaceBGM& b : raceBGMArray)
    if (b.sceneName == scene) return b.normalBGMName;
  return {};
}

std::string SingleRaceSceneManager::GetFinalLapBGMName() const {
  const std::string scene = CurrentChildName();
  for (const RaceBGM& b : raceBGMArray)
    if (b.sceneName == scene) return b.finalLapBGMName;
  return {};
}

void SingleRaceSceneManager::PlayNormalBGM() {
  if (AudioManager* audio = Audio()) audio->PlayBGM(AudioContainerType::Scene, GetNormalBGMName(), 0.5f, 1.0f);
}
void SingleRaceSceneManager::PlayTutorialBGM() {
  if (AudioManager* audio = Audio()) audio->PlayBGM(AudioContainerType::Scene, kTutorialBGM, 0.5f, 1.0f);
}

// ===========================================================================================
// Stage parameters
// ===========================================================================================

int SingleRaceSceneManager::GetStageIDNumInMapDependent() const {
  const std::vector<std::string> pieces = Split(CurrentChildName(), '_');
  if (pieces.size() < 4) {
    Error("the child scene \"" + CurrentChildName() + "\" carries no stage number");
    return 0;
  }
  try {
    size_t used = 0;
    const int n = std::stoi(pieces[3], &used);
    if (used == pieces[3].size()) return n;
  } catch (const std::exception&) {
  }
  Error("the child scene \"" + CurrentChildName() + "\" carries no stage number");
  return 0;
}

int SingleRaceSceneManager::GetStageIDNum() const {
  const int id = GetStageIDNumInMapDependent();
  return isLumethCup ? 13 : id;
}

bool SingleRaceSceneManager::CheckThisRaceIsLumethCup() const {
  return isFromLumethCupPartnerSelect || isDebugLumethCup;
}

void SingleRaceSceneManager::CheckTheTypeOfThisScene() {
  const std::vector<std::string> pieces = Split(CurrentChildName(), '_');
  if (pieces.size() <= 4) return;
  if (pieces[4] == "Hunt") {
    currentSingleRaceType = SingleRaceType::HUNT;
    if (auto* respawn = engine::FindObjectOfType<DecelerationDetection>()) respawn->isHunt = true;
  } else {
    currentSingleRaceType = SingleRaceType::RACE;
  }
}

int SingleRaceSceneManager::GetAdjustTotalNumOfRings() const {
  const auto& s = MasterData::Instance().stageSetting;
  const int map = GetStageIDNumInMapDependent();
  for (size_t i = 0; i < s.stage_id.size(); ++i)
    if (s.stage_id[i] == map) return i < s.adjust_total_num_of_rings.size() ? s.adjust_total_num_of_rings[i] : 0;
  return 0;
}

float SingleRaceSceneManager::GetDistanceOfRunAfterGoalMax() const {
  const auto& s = MasterData::Instance().stageSetting;
  const int map = GetStageIDNumInMapDependent();
  for (size_t i = 0; i < s.stage_id.size(); ++i)
    if (s.stage_id[i] == map)
      return i < s.distance_of_run_after_goal_max.size() ? s.distance_of_run_after_goal_max[i] : 0.0f;
  return 0.0f;
}

void SingleRaceSceneManager::GetStageSettingParameter() {
  const auto& s = MasterData::Instance().stageSetting;
  int i = s.FindRow(stageIDNum);
  if (i < 0) {
    // Without a row the racer arrays would stay empty and the set-up would index before them;
    // stage 1's row keeps the stage playable.
    Error(engine::Format("stage {0} has no StageSetting row; the row of stage 1 is used", stageIDNum));
    i = s.FindRow(1);
    if (i < 0) {
      Error("StageSetting has no row of stage 1 either; the stage runs without racers");
      npcIDArray = npcPartnerIDArray = npcPartnerBroomIDArray = npcLevelArray = {0, 0, 0};
      numOfNPCInThisRace = 0;
      if (totalLapNum == 0) totalLapNum = 1;
      return;
    }
  }
  auto at = [&](const auto& column) {
    using T = typename std::decay_t<decltype(column)>::value_type;
    return static_cast<size_t>(i) < column.size() ? column[i] : T{};
  };
  totalLapNum = at(s.rap);
  courseoutRange = at(s.courseout_range);
  playerPartnerID = at(s.player_partner_id);
  cpuNum = at(s.cpu_num);
  cpu1ID = at(s.cpu1_id);
  cpu1PartnerID = at(s.cpu1_partner_id);
  cpu1PartnerBroomID = at(s.cpu1_partner_broom_id);
  cpu2ID = at(s.cpu2_id);
  cpu2PartnerID = at(s.cpu2_partner_id);
  cpu2PartnerBroomID = at(s.cpu2_partner_broom_id);
  cpu3ID = at(s.cpu3_id);
  cpu3PartnerID = at(s.cpu3_partner_id);
  cpu3PartnerBroomID = at(s.cpu3_partner_broom_id);
  cpuAttackIntervalMin = at(s.cpu_attack_interval_min);
  cpuAttackIntervalMax = at(s.cpu_attack_interval_max);
  cpuAttackDistanceMin = at(s.cpu_attack_distance_min);
  cpuAttackDistanceMax = at(s.cpu_attack_distance_max);
  cpuAttackBulletSpeed = at(s.cpu_attack_bullet_speed);
  cpuAttackBulletSize = at(s.cpu_attack_bullet_size);
  numForAdjustTotalNumOfRings = GetAdjustTotalNumOfRings();
  distanceOfRunAfterGoalMax = GetDistanceOfRunAfterGoalMax();

  int difficulty = 0;
  if (SaveDataManager* save = GameInstance::SaveDataManager()) difficulty = static_cast<int>(save->GetDifficulty());
  if (difficulty == 1) {
    cpu1Level = at(s.cpu1_level_hard);
    cpu2Level = at(s.cpu2_level_hard);
    cpu3Level = at(s.cpu3_level_hard);
  } else if (difficulty == 2) {
    cpu1Level = at(s.cpu1_level_very_hard);
    cpu2Level = at(s.cpu2_level_very_hard);
    cpu3Level = at(s.cpu3_level_very_hard);
  } else {
    cpu1Level = at(s.cpu1_level);
    cpu2Level = at(s.cpu2_level);
    cpu3Level = at(s.cpu3_level);
  }
  numOfNPCInThisRace = cpuNum;
  if (numOfNPCInThisRace < 0 || numOfNPCInThisRace > 3) {
    Error(engine::Format("stage {0}: cpu_num {1} lies outside 0 to 3", stageIDNum, numOfNPCInThisRace));
    numOfNPCInThisRace = std::clamp(numOfNPCInThisRace, 0, 3);
  }
  npcIDArray = {cpu1ID, cpu2ID, cpu3ID};
  if (isLumethCup) {
    int saved = 0;
    if (SaveDataManager* save = GameInstance::SaveDataManager()) saved = save->GetLumethCupPartner();
    playerPartnerID = (saved >= 1 && saved <= 7) ? saved : 1;
    SelectNPCPartnerInLumethCup();
  }
  npcPartnerIDArray = {cpu1PartnerID, cpu2PartnerID, cpu3PartnerID};
  npcPartnerBroomIDArray = {cpu1PartnerBroomID, cpu2PartnerBroomID, cpu3PartnerBroomID};
  npcLevelArray = {cpu1Level, cpu2Level, cpu3Level};
}

void SingleRaceSceneManager::SelectNPCPartnerInLumethCup() {
  std::vector<int> keys{1, 2, 3, 4, 5, 6, 7};
  keys.erase(std::remove(keys.begin(), keys.end(), playerPartnerID), keys.end());
  ListShuffle(keys);
  cpu1PartnerID = keys[0];
  cpu2PartnerID = keys[1];
  cpu3PartnerID = keys[2];
}

void SingleRaceSceneManager::ListShuffle(std::vector<int>& list) {
  const int n = static_cast<int>(list.size());
  for (int index = 0; index < n; ++index) {
    const int j = engine::Random::Range(index, n);
    std::swap(list[index], list[j]);
  }
}

// ===========================================================================================
// Set-up
// ===========================================================================================

bool SingleRaceSceneManager::CheckIsTutorial() const { return CurrentChild() == SC_SceneType::SC_Tutorial_00_GamePlay; }

void SingleRaceSceneManager::ToDisableObject(const std::string& objectName) {
  if (GameObject* go = GameObject::Find(objectName)) go->SetActive(false);
}

void SingleRaceSceneManager::InitAtRace() {
  InitPassPoint();
  InitNPC();
  InitItem();
  InitPlayer();
  InitRaceBroom();
  InitButtonSelectWithWand();
  InitPositionFlyer();
  InitPartner();
  InitStartManager();
  InitRank();
  InitRaceUITop();
  InitRankDisplay();
  InitTime();
  InitMiniMapCurveLine();
  InitPauseUI();
  InitFinishUI();
  InitRankDictionary();
  InitWarpEffect();
  inputManager = GameInstance::InputManager();
  InitChildSceneManager();
  InitSwitchField();
  DisableUnnecessaryObjectsInInitAtRace();
  InitBattle();
  InitPreRaceManager();
  InitDealMagicEffectManager();
  InitObstacleManager();
  InitAnimationManager();
  InitShowItemUIService();
  InitLeyRingManager();
  InitCourseOutManager();
  InitCourseOutUIManager();
  InitTandrilLineManager();
  InitLeyRIngComboUI();
  InitIngameVoiceManager();
  if (UsingCupResultBoard()) {
    InitResultAtLumethCup();
    ShowConfetti();
  } else {
    InitResultAtRace();
  }
  isInit = true;
}

void SingleRaceSceneManager::InitAtHunt() {
  numOfNPCInThisRace = 0;
  InitPassPoint();
  InitNPC();
  InitPlayer();
  InitRaceBroom();
  InitButtonSelectWithWand();
  InitPositionFlyerAtHunt();
  InitPartner();
  InitStartManager();
  InitRank();
  InitRaceUITop();
  InitTime();
  InitMiniMapCurveLine();
  InitPauseUI();
  InitFinishUI();
  InitRankDictionary();
  InitWarpEffect();
  inputManager = GameInstance::InputManager();
  InitChildSceneManager();
  InitSwitchField();
  DisableUnnecessaryObjectsInInitAtHunt();
  InitBattle();
  InitDealMagicEffectManager();
  InitObstacleManager();
  InitPreRaceManagerHunt();
  InitLeyRingManager();
  InitAnimationManagerHunt();
  InitCourseOutManager();
  InitCourseOutUIManager();
  InitIngameVoiceManager();
  InitResultAtHunt();
  isInit = true;
}

void SingleRaceSceneManager::InitAtTutorial() {
  numOfNPCInThisRace = 0;
  isFinishedDirection = true;
  InitPassPoint();
  InitNPC();
  InitPlayer();
  InitRaceBroom();
  InitButtonSelectWithWand();
  InitPositionFlyer();
  InitStartManager();
  InitRank();
  InitTime();
  InitPauseUI();
  InitRankDictionary();
  InitWarpEffect();
  inputManager = GameInstance::InputManager();
  InitChildSceneManager();
  InitTittleLogo();
  InitVelmarune();
  InitSwitchField();
  DisableUnnecessaryObjectsInInitAtTutorial();
  InitDealMagicEffectManager();
  InitAnimationManager();
  InitShowItemUIService();
  InitLeyRingManager();
  InitCourseOutManager();
  InitCourseOutUIManager();
  InitLeyRIngComboUI();
  InitIngameVoiceManager();
  isInit = true;
}

void SingleRaceSceneManager::InitPassPoint() {
  passPointManager = FindType<PassPointManager>("PassPointManager", "InitPassPoint");
  if (!passPointManager) return;
  if (isTutorial) passPointManager->InitInTutorial();
  else passPointManager->InitInRace();
  allPassPointList.clear();
  for (auto& p : passPointManager->allPassPointList)
    if (p) allPassPointList.push_back(p);
  if (allPassPointList.empty()) Warn("InitPassPoint: the course has no pass points");
}

void SingleRaceSceneManager::InitNPC() {
  allNPCList.clear();
  CurrentRaceNPCList.clear();
  npcPersonKeyArray = {SingleRacePersonKey::CPU1, SingleRacePersonKey::CPU2, SingleRacePersonKey::CPU3};
  npcBroomTemplateArray.assign(3, engine::PrefabRef{});
  npcPartnerBroomTemplateArray.assign(3, engine::PrefabRef{});
  for (int i = 0; i < 3; ++i) {
    SingleRaceCPU* cpu = FindOn<SingleRaceCPU>("PF_SingleRaceCPU_" + std::to_string(i + 1), "InitNPC");
    allNPCList.emplace_back(cpu);
  }
  if (!isTutorial)
    for (int i = 0; i < 3; ++i) {
      const int broomID = i < static_cast<int>(npcPartnerBroomIDArray.size()) ? npcPartnerBroomIDArray[i] : 0;
      // A racer and its partner fly the same broom kind.
      npcBroomTemplateArray[i] = TemplateByKey(broomTemplateArray, broomID, "broom");
      npcPartnerBroomTemplateArray[i] = npcBroomTemplateArray[i];
    }
  for (int i = 0; i < 3; ++i) {
    SingleRaceCPU* cpu = allNPCList[i].get();
    if (i + 1 > numOfNPCInThisRace) {
      if (cpu) cpu->gameObject()->SetActive(false);
      continue;
    }
    if (!cpu) continue;
    const int key = i < static_cast<int>(npcIDArray.size()) ? npcIDArray[i] : 0;
    const int level = i < static_cast<int>(npcLevelArray.size()) ? npcLevelArray[i] : 1;
    cpu->Init(level, i + 1, totalLapNum, passPointManager.get(), TemplateByKey(characterModelArray, key, "character"),
              npcBroomTemplateArray[i], npcPersonKeyArray[i], key);
    cpu->SetNPCStatusInStageSetting(cpuAttackIntervalMin, cpuAttackIntervalMax, cpuAttackDistanceMin,
                                    cpuAttackDistanceMax, cpuAttackBulletSpeed);
    CurrentRaceNPCList.emplace_back(cpu);
  }
}

void SingleRaceSceneManager::InitPlayer() {
  player = GameObject::FindWithTag("Player");
  if (!player) {
    Warn("InitPlayer: no object tagged \"Player\"; the stage has no player");
    return;
  }
  magicBroomMove = player->GetComponent<MagicBroomMove>();
  playerStatus = player->GetComponent<PlayerStatus>();
  if (playerStatus) playerStatus->isForcedStop = true;
  if (!magicBroomMove) Warn("InitPlayer: the player has no MagicBroomMove");
  playerStatusUIManager = FindOn<PlayerStatusUIManager>(PlayerStatusUIManager::kObjectName, "InitPlayer");
  if (auto* respawn = player->GetComponent<DecelerationDetection>()) respawn->Init();
  flightStatusManager = FindOn<FlightStatusManager>(FlightStatusManager::kObjectName, "InitPlayer");
  if (magicBroomMove) magicBroomMove->isSingleRace = true;
}

void SingleRaceSceneManager::InitRaceBroom() {
  if (!player) return;
  Transform* broom = player->transform()->Find("PF_RaceBroom");
  RaceBroomChanger* changer = broom ? broom->gameObject()->GetComponent<RaceBroomChanger>() : nullptr;
  if (!changer) {
    Warn("InitRaceBroom: the player's \"PF_RaceBroom\" has no RaceBroomChanger");
    return;
  }
  changer->Init(false, 0.0f, 0.0f, 0.0f);
}

void SingleRaceSceneManager::InitButtonSelectWithWand() {
  wand = FindByPath("PF_Wand/SM_Wand");
  if (!wand) Warn("InitButtonSelectWithWand: no \"PF_Wand/SM_Wand\"");
}

void SingleRaceSceneManager::InitPositionFlyer() {
  GameObject* start = GameObject::Find("PF_PlayerStartPosition");
  if (!start) {
    Warn("InitPositionFlyer: no \"PF_PlayerStartPosition\"");
    return;
  }
  Transform* s = start->transform();
  if (player) {
    player->transform()->SetPosition(s->position());
    player->transform()->SetRotation(s->rotation());
  }
  npcInitPositionArray = {CPU1_InitPosition, CPU2_InitPosition, CPU3_InitPosition};
  for (size_t i = 0; i < CurrentRaceNPCList.size() && i < npcInitPositionArray.size(); ++i) {
    if (!CurrentRaceNPCList[i]) continue;
    Transform* t = CurrentRaceNPCList[i]->transform();
    t->SetPosition(s->TransformPoint(npcInitPositionArray[i]));
    t->SetRotation(s->rotation());
  }
}

void SingleRaceSceneManager::InitPositionFlyerAtHunt() {
  GameObject* start = GameObject::Find("PF_PlayerStartPosition");
  if (!start) {
    Warn("InitPositionFlyerAtHunt: no \"PF_PlayerStartPosition\"");
    return;
  }
  if (player) {
    player->transform()->SetPosition(start->transform()->position());
    player->transform()->SetRotation(start->transform()->rotation());
  }
}

void SingleRaceSceneManager::InitPartner() {
  ingameAM = FindOn<InGameAnimationManager>(InGameAnimationManager::kObjectName, "InitPartner");
  npcPartnerList.clear();
  partnerOfPlayer = FindOn<SingleRacePartner>("PF_SingleRacePartner(player)", "InitPartner");
  if (partnerOfPlayer) {
    GameObject* target = GameObject::FindWithTag("Broom/DummyBroom");
    if (!target) {
      Warn("InitPartner: no object tagged \"Broom/DummyBroom\"; the player's partner follows the player");
      target = player.get();
    }
    partnerOfPlayer->Init(target, TemplateByKey(characterModelArray, playerPartnerID, "character"), engine::PrefabRef{},
                          static_cast<SingleRaceCharacterKey>(playerPartnerID), isMultiCameraMode);
    if (auto* connecter = engine::FindObjectOfType<TandrilLineConnecter>()) connecter->SetPartnerBroomObject(partnerOfPlayer.get());
    else Warn("InitPartner: the scene has no TandrilLineConnecter");
  }
  for (int j = 0; j < 3; ++j) {
    SingleRacePartner* partner =
        FindOn<SingleRacePartner>("PF_SingleRacePartner(cpu" + std::to_string(j + 1) + ")", "InitPartner");
    if (!partner) continue;
    if (j >= static_cast<int>(CurrentRaceNPCList.size()) || !CurrentRaceNPCList[j]) {
      partner->gameObject()->SetActive(false);
      continue;
    }
    const int key = j < static_cast<int>(npcPartnerIDArray.size()) ? npcPartnerIDArray[j] : 0;
    partner->Init(CurrentRaceNPCList[j]->gameObject(), TemplateByKey(characterModelArray, key, "character"),
                  npcPartnerBroomTemplateArray.size() > static_cast<size_t>(j) ? npcPartnerBroomTemplateArray[j]
                                                                               : engine::PrefabRef{},
                  static_cast<SingleRaceCharacterKey>(key), false);
    CurrentRaceNPCList[j]->partner = partner;
    npcPartnerList.emplace_back(partner);
  }
}

void SingleRaceSceneManager::InitStartManager() {
  startManager = FindOn<SingleRaceStartManager>(SingleRaceStartManager::kObjectName, "InitStartManager");
  if (startManager) startManager->Init(player.get(), CurrentSingleRaceType() == SingleRaceType::HUNT);
}

void SingleRaceSceneManager::InitRank() {
  playerTargetPassPoint = allPassPointList.empty() ? Ref<PassPoint>() : allPassPointList.front();
  characterStructList.clear();
  PersonStruct me;
  me.name = "player";
  me.personKey = SingleRacePersonKey::PLAYER;
  characterStructList.push_back(me);
  for (size_t i = 0; i < CurrentRaceNPCList.size() && i < npcNameArray.size(); ++i) {
    PersonStruct r;
    r.name = npcNameArray[i];
    r.personKey = npcPersonKeyArray[i];
    characterStructList.push_back(r);
  }
  raceUnitCount = 0;
  if (GameObject* course = GameObject::FindWithTag("RaceCourceObject")) {
    if (!course->transform()->children().empty()) raceUnitCount = static_cast<int>(course->transform()->children()[0]->children().size());
  } else {
    Warn("InitRank: no object tagged \"RaceCourceObject\"; the course has no ring units");
  }
}

void SingleRaceSceneManager::InitRaceUITop() {
  if (!raceUITop) {
    Warn("InitRaceUITop: the HUD anchor is not set");
    return;
  }
  raceUITop->gameObject()->SetActive(true);
  raceUITop->Init(this);
}

void SingleRaceSceneManager::InitRankDisplay() {
  rankDisplaySecondVer = FindType<SingleRaceRankDisplaySecondVer>("SingleRaceRankDisplaySecondVer", "InitRankDisplay");
  if (rankDisplaySecondVer) rankDisplaySecondVer->Init();
}

void SingleRaceSceneManager::InitTime() {
  playerLapTimeArray.assign(std::max(totalLapNum, 1), 0.0f);
  if (isTutorial) return;
  if (CurrentSingleRaceType() == SingleRaceType::RACE) {
    timeDisplaySecondVer = FindType<SingleRaceTimeDisplaySecondVer>("SingleRaceTimeDisplaySecondVer", "InitTime");
    if (timeDisplaySecondVer) {
      timeDisplaySecondVer->Init(this);
      timeDisplaySecondVer->UpdateDisplay(playerLapTimeArray);
      timeDisplaySecondVer->ChangeFormToMatchLap(playerLaps + 1);
    }
  } else {
    timeDisplaySecondVerAtHunt =
        FindType<SingleRaceTimeDisplaySecondVerAtHunt>("SingleRaceTimeDisplaySecondVerAtHunt", "InitTime");
    if (timeDisplaySecondVerAtHunt) timeDisplaySecondVerAtHunt->Init();
  }
}

void SingleRaceSceneManager::InitMiniMapCurveLine() {
  miniMapCurveLine = FindType<SingleRaceMiniMapCurveLine>("SingleRaceMiniMapCurveLine", "InitMiniMapCurveLine");
  if (!miniMapCurveLine) return;
  miniMapCurveLine->Init();
  const float length = passPointManager ? passPointManager->GetTotalDistanceOfThisCourse() : 0.0f;
  if (GameObject* me = GameObject::Find("PF_DefaultBroom"))
    miniMapCurveLine->AddIcon(me, SingleRacePersonKey::PLAYER, SingleRaceCharacterKey::PLAYER, length);
  else Warn("InitMiniMapCurveLine: no \"PF_DefaultBroom\" for the player's icon");
  for (size_t i = 0; i < CurrentRaceNPCList.size(); ++i) {
    if (!CurrentRaceNPCList[i]) continue;
    const int key = i < npcPartnerIDArray.size() ? npcPartnerIDArray[i] : 0;
    miniMapCurveLine->AddIcon(CurrentRaceNPCList[i]->gameObject(), npcPersonKeyArray[i],
                              static_cast<SingleRaceCharacterKey>(key), length);
  }
}

void SingleRaceSceneManager::InitPauseUI() {
  if (!pauseUI) {
    Warn("InitPauseUI: the pause board is not set");
    return;
  }
  pauseUI->Init(stageIDNum, this, player.get(), magicBroomMove.get());
}

void SingleRaceSceneManager::InitFinishUI() {
  if (!finishUI) {
    Warn("InitFinishUI: the finish board is not set");
    return;
  }
  finishUI->Init(this, CurrentSingleRaceType() == SingleRaceType::HUNT);
}

void SingleRaceSceneManager::InitRankDictionary() {
  rankDictionary[1] = player;
  for (size_t i = 0; i < CurrentRaceNPCList.size(); ++i)
    if (CurrentRaceNPCList[i]) rankDictionary[static_cast<int>(i) + 2] = CurrentRaceNPCList[i]->gameObject();
}

void SingleRaceSceneManager::InitChildSceneManager() {
  childSceneManager = engine::FindObjectOfType<SingleRaceMapManager>();
  // The hunt maps may carry the battle's own map manager instead.
  if (!childSceneManager && !engine::FindObjectOfType<BaseSCSceneManager>())
    Warn("InitChildSceneManager: the scene has no child-scene manager");
}

void SingleRaceSceneManager::DisableUnnecessaryObjectsInInitAtRace() { ToDisableObject("CurveLine"); }
void SingleRaceSceneManager::DisableUnnecessaryObjectsInInitAtHunt() { ToDisableObject("CurveLine"); }
void SingleRaceSceneManager::DisableUnnecessaryObjectsInInitAtTutorial() {
  ToDisableObject("CurveLine");
  ToDisableObject("LandmarkCube");
  ToDisableObject("PF_SinglePlayBattleWandBulletFireEffect");
  ToDisableObject("PF_SingleRaceLeylineManager");
}

void SingleRaceSceneManager::InitBattle() {
  battleManager = FindInterface<RaceBattleLayer>();
  if (!battleManager) {
    Warn("InitBattle: the scene has no battle layer; the step is skipped");
    return;
  }
  battleManager->SetNPCBulletParameter(cpuAttackBulletSpeed, cpuAttackBulletSize);
  battleManager->Init(CurrentSingleRaceType(), partnerOfPlayer.get());
  for (auto& cpu : CurrentRaceNPCList)
    if (cpu) cpu->SetNPCBulletManager(battleManager->GetNPCBulletManager());
}

void SingleRaceSceneManager::InitPreRaceManager() {
  preRaceDM = FindOn<PreRaceDirectionManager>(PreRaceDirectionManager::kObjectName, "InitPreRaceManager");
  if (preRaceDM) preRaceDM->Init(this, CurrentSingleRaceType(), numOfNPCInThisRace, isLumethCup, isMultiCameraMode);
}
void SingleRaceSceneManager::InitPreRaceManagerHunt() { InitPreRaceManager(); }

void SingleRaceSceneManager::InitDealMagicEffectManager() {
  dealMagicEffectManager = FindType<DealMagicEffectManager>("DealMagicEffectManager", "InitDealMagicEffectManager");
  if (dealMagicEffectManager) dealMagicEffectManager->Init(isTutorial);
}

void SingleRaceSceneManager::InitAnimationManager() {
  if (auto* am = FindOn<InGameAnimationManager>(InGameAnimationManager::kObjectName, "InitAnimationManager")) {
    ingameAM = am;
    am->Init(false);
  }
}
void SingleRaceSceneManager::InitAnimationManagerHunt() {
  if (auto* am = FindOn<InGameAnimationManager>(InGameAnimationManager::kObjectName, "InitAnimationManagerHunt")) {
    ingameAM = am;
    am->Init(true);
  }
}

void SingleRaceSceneManager::InitTandrilLineManager() {
  tandrilLineManager = FindType<NPCTandrilLineManager>("NPCTandrilLineManager", "InitTandrilLineManager");
  if (tandrilLineManager) tandrilLineManager->Init(numOfNPCInThisRace);
}

void SingleRaceSceneManager::InitResultAtRace() {
  if (!result) {
    Warn("InitResultAtRace: the result board is not set");
    return;
  }
  result->Init(stageIDNum, partnerOfPlayer.get(), ingameAM.get(), inGameVoiceManager.get(), true);
  result->InitAtRace();
}

void SingleRaceSceneManager::InitResultAtHunt() {
  if (!result) {
    Warn("InitResultAtHunt: the result board is not set");
    return;
  }
  result->Init(stageIDNum, partnerOfPlayer.get(), ingameAM.get(), inGameVoiceManager.get(), false);
  result->InitAtHunt();
}

void SingleRaceSceneManager::InitResultAtLumethCup() {
  if (!resultAtLumethCup) {
    Warn("InitResultAtLumethCup: the cup result board is not set");
    return;
  }
  resultAtLumethCup->Init(stageIDNum, partnerOfPlayer.get(), ingameAM.get(), inGameVoiceManager.get());
  resultAtLumethCup->Init(this, playerPartnerID, numOfNPCInThisRace);
}

void SingleRaceSceneManager::InitNPCObserveMode() {
  auto camera = npcDebugCamera ? InterfaceOn<RaceObserveCamera>(npcDebugCamera.get()) : InterfaceRef<RaceObserveCamera>();
  if (!camera) {
    Warn("InitNPCObserveMode: no observe camera on npcDebugCamera");
    return;
  }
  GameObject* target = nullptr;
  if (CurrentSingleRaceType() == SingleRaceType::HUNT) {
    if (battleManager) target = battleManager->GhostPacerObject();
  } else if (!CurrentRaceNPCList.empty() && CurrentRaceNPCList[0]) {
    target = CurrentRaceNPCList[0]->gameObject();
  }
  if (!target) {
    Warn("InitNPCObserveMode: nothing to observe");
    return;
  }
  camera->Init(target);
}

void SingleRaceSceneManager::InitDebugPanel() {
  GameObject* parentObject = (npcDebugCamera && npcDebugCamera->activeInHierarchy()) ? npcDebugCamera.get() : nullptr;
  if (!parentObject)
    if (engine::Camera* main = engine::Camera::main()) parentObject = main->gameObject();
  GameObject* panel = GameObject::Create("DebugPnael", parentObject ? parentObject->transform() : nullptr);
  panel->transform()->SetLocalPosition(Vector3::zero());
  debugPanel_ = panel;
  debugTexts_.clear();
  const char* names[] = {"DebugText1", "DebugText2", "DebugText3"};
  const char* texts[] = {"あいうえお", "かきくけこ", "さしすせそ"};
  const float heights[] = {0.4f, 0.3f, 0.2f};
  for (int i = 0; i < 3; ++i) {
    GameObject* line = GameObject::Create(names[i], panel->transform());
    line->transform()->SetLocalPosition(Vector3(-0.8f, heights[i], 2.0f));
    line->transform()->SetLocalScale(Vector3(0.002f, 0.002f, 0.002f));
    line->transform()->SetLocalRotation(Quaternion::identity());
    auto* text = line->AddComponent<engine::TextMesh>();
    text->fontSize = 35.0f;
    text->SetText(texts[i]);
    debugTexts_.emplace_back(text);
  }
}

void SingleRaceSceneManager::SetDebugText(int number, const std::string& text) {
  if (!debugPanel_ || !debugPanel_->activeInHierarchy()) return;
  if (number < 1 || number > static_cast<int>(debugTexts_.size())) return;
  if (debugTexts_[number - 1]) debugTexts_[number - 1]->SetText(text);
}

void SingleRaceSceneManager::ShowConfetti() {
  if (!confetti) {
    Warn("ShowConfetti: no confetti");
    return;
  }
  confetti->SetActive(false);
  confetti->SetActive(true);
  if (player) {
    confetti->transform()->SetPosition(player->transform()->position());
    confetti->transform()->SetRotation(player->transform()->rotation());
  }
}

// ===========================================================================================
// Pass points, laps and times
// ===========================================================================================

bool SingleRaceSceneManager::IsPlayerPassTargetPassPoint() {
  if (!player || !playerTargetPassPoint) return false;
  Transform* t = playerTargetPassPoint->transform();
  const Vector3 local = t->InverseTransformDirection(player->transform()->position() - t->position());
  return local.z > 0.0f;
}

bool SingleRaceSceneManager::IsPlayerPassTargetPassPointAtWarp() {
  if (!player || !playerTargetPassPoint) return false;
  Transform* t = playerTargetPassPoint->transform();
  const Vector3 local = t->InverseTransformDirection(player->transform()->position() - t->position());
  return local.z > -kWarpArrivalRange;
}

bool SingleRaceSceneManager::CheckArrivePassPoint() {
  if (!playerTargetPassPoint) return false;
  return playerTargetPassPoint->isWarpEntrance ? IsPlayerPassTargetPassPointAtWarp() : IsPlayerPassTargetPassPoint();
}

void SingleRaceSceneManager::UpdatePlayerMonitorPassPoint() {
  if (magicBroomMove && magicBroomMove->isWarp) return;
  if (CheckArrivePassPoint()) PlayerArrivePassPoint();
}

void SingleRaceSceneManager::PlayerArrivePassPoint() {
  PassPoint* target = playerTargetPassPoint.get();
  if (!target) return;
  currentSectionID = target->sectionInfoID;
  target->isPlayerPassed = true;
  ++playerPassPointListCurrentIndex;
  if (target->IsGoalPassPoint) {
    if (passPointManager) passPointManager->ClearIsPlayerPassedAllPassPoint();
    playerPassPointListCurrentIndex = 0;
    playerTargetPassPoint = allPassPointList.empty() ? Ref<PassPoint>() : allPassPointList.front();
    ++playerLaps;
    Debug::Log(engine::Format("{0}lap {1} of {2} done", kLog, playerLaps, totalLapNum));
    if (playerLaps == totalLapNum) {
      RaceEnd();
    } else {
      PlaySoundAtEachLap(playerLaps);
      if (CurrentSingleRaceType() == SingleRaceType::RACE) {
        if (timeDisplaySecondVer) timeDisplaySecondVer->ChangeFormToMatchLap(playerLaps + 1);
        if (totalLapNum - playerLaps == 1) PlayFastBGM();
      }
    }
  } else if (target->isWarpEntrance) {
    StartWarp();
  } else {
    SetPlayerNextTargetPassPoint();
  }
  PassPoint* next = playerTargetPassPoint.get();
  if (!next) return;
  CourseOutUpdatePassPoint(next);
  if (next->sectionInfoID != currentSectionID) {
    if (isWarpExistsInThisCourse && IsWarpExistsInSection(next->sectionInfoID))
      MoveWarpCameraAndWarpTexture(next->sectionInfoID);
    RingChangeUnitByOther(next, next->isWarpExit);
    CourseOutEnterNextUnit(next);
  }
}

void SingleRaceSceneManager::SetPlayerNextTargetPassPoint() {
  PassPoint* target = playerTargetPassPoint.get();
  if (!target) return;
  if (target->sectionInfoType != "end") {
    if (playerPassPointListCurrentIndex >= 0 && playerPassPointListCurrentIndex < static_cast<int>(allPassPointList.size()))
      playerTargetPassPoint = allPassPointList[playerPassPointListCurrentIndex];
    else Error(engine::Format("the pass point after index {0} does not exist", playerPassPointListCurrentIndex - 1));
    return;
  }
  if (!passPointManager) return;
  std::vector<Ref<PassPoint>> links = passPointManager->GetLinkPassPointListInSectionEnd(target);
  links.erase(std::remove_if(links.begin(), links.end(), [](const Ref<PassPoint>& p) { return !p; }), links.end());
  if (links.empty()) {
    // A section end that links nowhere would strand the player: the next point of the list
    // keeps the race going.
    Error("the section end \"" + target->gameObject()->name() + "\" has no link; the next pass point is taken");
    if (playerPassPointListCurrentIndex < static_cast<int>(allPassPointList.size()))
      playerTargetPassPoint = allPassPointList[playerPassPointListCurrentIndex];
    return;
  }
  if (links.size() == 1) {
    playerTargetPassPoint = links[0];
    playerPassPointListCurrentIndex =
        passPointManager->GetPassPointIndexBySectionIDAndSectionType(links[0]->sectionInfoID, "start");
    return;
  }
  targetPassPointInPlayerNoTargetPassPointModeList.clear();
  for (auto& link : links)
    if (PassPoint* start = passPointManager->GetPassPointBySectionIDAndSectionType(link->sectionInfoID, "start"))
      targetPassPointInPlayerNoTargetPassPointModeList.emplace_back(start);
  isPlayerNoTargetPassPointMode = true;
}

void SingleRaceSceneManager::SetTargetPassPointInNoTargetPassPointMode() {
  if (!player) return;
  PassPoint* chosen = nullptr;
  for (auto& candidate : targetPassPointInPlayerNoTargetPassPointModeList) {
    if (!candidate) continue;
    const Vector3 local = candidate->transform()->InverseTransformPoint(player->transform()->position());
    if (local.z <= 0.0f) continue;
    candidate->isPlayerPassed = true;
    RingChangeUnitByOther(candidate.get(), false);
    CourseOutEnterNextUnit(candidate.get());
    chosen = candidate.get();
  }
  if (!chosen) return;
  for (size_t i = 0; i < allPassPointList.size(); ++i) {
    if (allPassPointList[i] && allPassPointList[i]->id == chosen->id) {
      if (i + 1 < allPassPointList.size()) {
        playerTargetPassPoint = allPassPointList[i + 1];
        playerPassPointListCurrentIndex = static_cast<int>(i + 1);
      } else {
        Error("a branch's start is the last pass point of the course");
      }
      break;
    }
  }
  isPlayerNoTargetPassPointMode = false;
}

bool SingleRaceSceneManager::CheckAllCourceManagerCurrentSectioIDSame() const {
  if (!playerTargetPassPoint) return true;
  const std::string& mine = playerTargetPassPoint->sectionInfoID;
  const std::string ring = RingCurrentSectionID();
  const std::string courseOut = CourseOutCurrentSectionID();
  return (ring.empty() || ring == mine) && (courseOut.empty() || courseOut == mine);
}

void SingleRaceSceneManager::BranchRouteSelectionInLeyRingManager() {
  if (CheckAllCourceManagerCurrentSectioIDSame()) return;
  ResetPlayerTargetPassPoint();
}

void SingleRaceSceneManager::ResetPlayerTargetPassPoint() {
  if (!passPointManager) return;
  const std::string section = RingCurrentSectionID();
  PassPoint* start = passPointManager->GetStartPassPointOfSection(section);
  if (!start) {
    Error("no start pass point of section \"" + section + "\"");
    return;
  }
  playerTargetPassPoint = start;
  playerPassPointListCurrentIndex = passPointManager->GetPassPointIndexBySectionIDAndSectionType(section, "start") + 1;
}

void SingleRaceSceneManager::SetLapTime() {
  if (playerLapTimeArray.empty()) return;
  const int lap = std::clamp(playerLaps, 0, static_cast<int>(playerLapTimeArray.size()) - 1);
  float before = 0.0f;
  for (int i = 0; i < lap; ++i) before += playerLapTimeArray[i];
  playerLapTimeArray[lap] = totalTimeNum - before;
  UpdateTimeDisplay();
}

void SingleRaceSceneManager::UpdateTimeDisplay() {
  if (CurrentSingleRaceType() == SingleRaceType::RACE) {
    if (timeDisplaySecondVer) timeDisplaySecondVer->UpdateDisplay(playerLapTimeArray);
  } else if (timeDisplaySecondVerAtHunt) {
    timeDisplaySecondVerAtHunt->UpdateDisplay(playerLapTimeArray);
  }
}

void SingleRaceSceneManager::UpdateTotalTime() {
  totalTimeNum += Time::deltaTime();
  SetLapTime();
}

void SingleRaceSceneManager::PlaySoundAtEachLap(int lap) {
  Debug::Log("あと" + std::to_string(totalLapNum - lap) + "週");
  VoiceLapNo(totalLapNum - lap);
}

void SingleRaceSceneManager::PlayFastBGM() {
  if (AudioManager* audio = Audio()) audio->PlayBGM(AudioContainerType::Scene, GetFinalLapBGMName(), 0.5f, 1.0f);
}

PassPoint* SingleRaceSceneManager::GetTargetPassPoint() const { return playerTargetPassPoint.get(); }

bool SingleRaceSceneManager::IsCourseRound() const { return playerTargetPassPoint && playerTargetPassPoint->IsGoalPassPoint; }

PassPoint* SingleRaceSceneManager::GetPassPointByID(int id) const {
  for (auto& p : allPassPointList)
    if (p && p->id == id) return p.get();
  return nullptr;
}

int SingleRaceSceneManager::GetNextUnitNum() const {
  if (!playerTargetPassPoint) return -1;
  for (size_t i = 0; i < alphabetArray.size(); ++i)
    if (alphabetArray[i] == playerTargetPassPoint->sectionInfoID) return static_cast<int>(i);
  return -1;
}

float SingleRaceSceneManager::DistanceToGoal(const PassPoint* passPoint) {
  return passPoint ? passPoint->passFindingInfoDistanceToGoal : 0.0f;
}

// ===========================================================================================
// Ranking
// ===========================================================================================

void SingleRaceSceneManager::UpdateRank() { ranking_->UpdateRank(); }

void SingleRaceSceneManager::RefreshRecords(bool racersToo) { ranking_->RefreshRecords(racersToo); }

void SingleRaceSceneManager::UpdateRankAtHunt() { ranking_->UpdateRankAtHunt(); }

void SingleRaceSceneManager::PointGetByLaps() { ranking_->PointGetByLaps(); }

void SingleRaceSceneManager::PointGetByDistanceToGoal() { ranking_->PointGetByDistanceToGoal(); }

void SingleRaceSceneManager::PointGetByDistanceToTargetPassPoint() { ranking_->PointGetByDistanceToTargetPassPoint(); }

void SingleRaceSceneManager::UpdateRankAtRace() { ranking_->UpdateRankAtRace(); }

void SingleRaceSceneManager::SetCharacterStructByName(const std::string& name, const PersonStruct& record) { ranking_->SetCharacterStructByName(name, record); }

void SingleRaceSceneManager::SetNPCRankByName(const std::string& name, int rank) { ranking_->SetNPCRankByName(name, rank); }

void SingleRaceSceneManager::UpdateRankDictionary() { ranking_->UpdateRankDictionary(); }

void SingleRaceSceneManager::PlayCpuLookBackAnimation(SingleRaceCPU* racer) { ranking_->PlayCpuLookBackAnimation(racer); }

void SingleRaceSceneManager::NPCApproachedPlayer() { ranking_->NPCApproachedPlayer(); }

void SingleRaceSceneManager::NPCOvertakesPlayer() { ranking_->NPCOvertakesPlayer(); }

SingleRaceSceneManager::PersonStruct SingleRaceSceneManager::GetCharacterStructByPersonKey(SingleRacePersonKey key) const { return ranking_->GetCharacterStructByPersonKey(key); }

float SingleRaceSceneManager::GetDistanceToGoalByPersonKey(SingleRacePersonKey key) const { return ranking_->GetDistanceToGoalByPersonKey(key); }

GameObject* SingleRaceSceneManager::GetCharacter(const std::string& name) const { return ranking_->GetCharacter(name); }

SingleRaceCPU* SingleRaceSceneManager::GetNPCByName(const std::string& name) const { return ranking_->GetNPCByName(name); }

int SingleRaceSceneManager::GetPartnerCharacterIDByNPCID(int npcID) const { return ranking_->GetPartnerCharacterIDByNPCID(npcID); }

// ===========================================================================================
// Warps, fields and the tutorial's free flight
// ===========================================================================================

void SingleRaceSceneManager::InitWarpEffect() { warps_->InitWarpEffect(); }

bool SingleRaceSceneManager::IsWarpExistsInSection(const std::string& sectionID) const { return warps_->IsWarpExistsInSection(sectionID); }

void SingleRaceSceneManager::MoveWarpCameraAndWarpTexture(const std::string& sectionID) { warps_->MoveWarpCameraAndWarpTexture(sectionID); }

std::string SingleRaceSceneManager::GetNextSectionIDInWarpEntrance(const std::string& sectionID) const { return warps_->GetNextSectionIDInWarpEntrance(sectionID); }

GameObject* SingleRaceSceneManager::GetWarpExitPassPoint(const std::string& sectionID) const { return warps_->GetWarpExitPassPoint(sectionID); }

GameObject* SingleRaceSceneManager::GetWarpEntrancePassPoint(const std::string& sectionID) const { return warps_->GetWarpEntrancePassPoint(sectionID); }

void SingleRaceSceneManager::InitSwitchField() { warps_->InitSwitchField(); }

void SingleRaceSceneManager::SwitchField(const std::string& fieldName) { warps_->SwitchField(fieldName); }

bool SingleRaceSceneManager::isCheckExistFieldNameInDictionary(const std::string& fieldName) const { return warps_->isCheckExistFieldNameInDictionary(fieldName); }

void SingleRaceSceneManager::StartWarp() { warps_->StartWarp(); }

void SingleRaceSceneManager::EndWarp() { warps_->EndWarp(); }

void SingleRaceSceneManager::InitTittleLogo() { warps_->InitTittleLogo(); }

void SingleRaceSceneManager::InitVelmarune() { warps_->InitVelmarune(); }

void SingleRaceSceneManager::ToFreeFlight() { warps_->ToFreeFlight(); }

void SingleRaceSceneManager::PlayVelmarune() { warps_->PlayVelmarune(); }

void SingleRaceSceneManager::ShowTittleLogo() { warps_->ShowTittleLogo(); }

void SingleRaceSceneManager::SetTitleLogoAlpha() { warps_->SetTitleLogoAlpha(); }

// ===========================================================================================
// Race end and the run after the goal
// ===========================================================================================

void SingleRaceSceneManager::RaceEnd() { ending_->RaceEnd(); }

void SingleRaceSceneManager::StopNPC() { ending_->StopNPC(); }

void SingleRaceSceneManager::BroadcastEndOfRaceToNPC() { ending_->BroadcastEndOfRaceToNPC(); }

void SingleRaceSceneManager::SendFinishFlag() { ending_->SendFinishFlag(); }

GameObject* SingleRaceSceneManager::GetLeyRoadObjectParent() const { return ending_->GetLeyRoadObjectParent(); }

void SingleRaceSceneManager::RemoveLeyRoad() { ending_->RemoveLeyRoad(); }

void SingleRaceSceneManager::RemoveLeyRoadAnimationUpdate() { ending_->RemoveLeyRoadAnimationUpdate(); }

void SingleRaceSceneManager::RemoveLeyRoadAnimationComplete() { ending_->RemoveLeyRoadAnimationComplete(); }

GameObject* SingleRaceSceneManager::MakeTargetObjectOfRunningAfterTheGoal(float speed) { return ending_->MakeTargetObjectOfRunningAfterTheGoal(speed); }

void SingleRaceSceneManager::RunningAfterTheGoal(Vector3 velocity) { ending_->RunningAfterTheGoal(velocity); }

void SingleRaceSceneManager::EndRunningAfterTheGoal() { ending_->EndRunningAfterTheGoal(); }

void SingleRaceSceneManager::StopPlayer() { ending_->StopPlayer(); }

void SingleRaceSceneManager::PartnerActionAtResult() { ending_->PartnerActionAtResult(); }

// ===========================================================================================
// Results and rewards
// ===========================================================================================

SingleRaceSceneManager::GetRewardByStageClearStruct SingleRaceSceneManager::CheckStageClear(float totalTime, int rank) { return results_->CheckStageClear(totalTime, rank); }

int SingleRaceSceneManager::calcOmbrahavenPointByRank(int rank) const { return results_->calcOmbrahavenPointByRank(rank); }

int SingleRaceSceneManager::calcOmbraFirstTimeTicket(int unused0) const { return results_->calcOmbraFirstTimeTicket(unused0); }

SingleRaceSceneManager::GetRewardByChallengeClearStruct SingleRaceSceneManager::CheckChallengeClear(float totalTime, int rank, float ringPassedRate, float ghostKills) { return results_->CheckChallengeClear(totalTime, rank, ringPassedRate, ghostKills); }

void SingleRaceSceneManager::CheckStageRecords(float totalTime, int rank, int unused2, float ringPassedRate, int normalGhostKills, int rareGhostKills) { results_->CheckStageRecords(totalTime, rank, unused2, ringPassedRate, normalGhostKills, rareGhostKills); }

void SingleRaceSceneManager::ShowResult() { results_->ShowResult(); }

void SingleRaceSceneManager::SetResultUIPositionAndAngle() { results_->SetResultUIPositionAndAngle(); }

// ===========================================================================================
// Leaving the stage
// ===========================================================================================

void SingleRaceSceneManager::OnWandRaycastEnter(GameObject* hit) { leaving_->OnWandRaycastEnter(hit); }

void SingleRaceSceneManager::OnWandRaycastExit(GameObject* hit) { leaving_->OnWandRaycastExit(hit); }

void SingleRaceSceneManager::OnWandTriggerDown(GameObject* hit) { leaving_->OnWandTriggerDown(hit); }

void SingleRaceSceneManager::NextSceneLoad() { leaving_->NextSceneLoad(); }

void SingleRaceSceneManager::NextSceneLoadAtLumethCup() { leaving_->NextSceneLoadAtLumethCup(); }

void SingleRaceSceneManager::RaceRetry() { leaving_->RaceRetry(); }

// ===========================================================================================
// Rings, course-out and voices
// ===========================================================================================

void SingleRaceSceneManager::RingChangeUnitByOther(PassPoint* passPoint, bool isWarp) {
  if (leyRingManager && passPoint) leyRingManager->ChangeUnitByOther(passPoint, isWarp);
}
std::string SingleRaceSceneManager::RingCurrentSectionID() const {
  return leyRingManager ? leyRingManager->currentSectionID : std::string();
}
void SingleRaceSceneManager::RingFinishRace() {
  if (leyRingManager) leyRingManager->isFinishRace = true;
}
bool SingleRaceSceneManager::HasRingManager() const { return static_cast<bool>(leyRingManager); }
int SingleRaceSceneManager::RingPassedRate() const {
  return leyRingManager ? leyRingManager->GetRingPassedRate(numForAdjustTotalNumOfRings) : 0;
}
int SingleRaceSceneManager::RingsPassed() const { return leyRingManager ? leyRingManager->GetRingsPassedNum() : 0; }
int SingleRaceSceneManager::RingMaxCombo() const { return leyRingManager ? leyRingManager->maxComboCount : 0; }
void SingleRaceSceneManager::ShowRingPassedRate() {
  if (leyRIngComboUI) leyRIngComboUI->ShowRingPassedRate(RingPassedRate());
}
void SingleRaceSceneManager::HideRingPassedRate() {
  if (leyRIngComboUI) leyRIngComboUI->HideRingPassedRate();
}
void SingleRaceSceneManager::CourseOutUpdatePassPoint(PassPoint* passPoint) {
  if (courseOutManager && passPoint) courseOutManager->UpdatePassPoint(passPoint);
}
void SingleRaceSceneManager::CourseOutEnterNextUnit(PassPoint* passPoint) {
  if (courseOutManager && passPoint) courseOutManager->EnterNextUnit(passPoint);
}
std::string SingleRaceSceneManager::CourseOutCurrentSectionID() const {
  return courseOutManager ? courseOutManager->currentSectionID : std::string();
}
void SingleRaceSceneManager::CourseOutRaceFinishAction() {
  if (courseOutManager) courseOutManager->RaceFinishAction();
}
void SingleRaceSceneManager::StopCourseOutAlarm() {
  if (courseOutManager) courseOutManager->StopCourseOutAlart();
}
void SingleRaceSceneManager::UpdateRankChangeVoice(bool enabled) {
  if (inGameVoiceManager) inGameVoiceManager->UpdateRankChangeVoiceFlag(enabled);
}
void SingleRaceSceneManager::VoiceLapNo(int lapsLeft) {
  if (inGameVoiceManager) inGameVoiceManager->LapNo(lapsLeft, 0);
}
void SingleRaceSceneManager::VoiceChangeRank(int rank, bool up, const std::string& racerName) {
  if (inGameVoiceManager) inGameVoiceManager->ChangeRank(rank, up, racerName);
}
void SingleRaceSceneManager::VoiceCPUApproachedPlayer(int partnerCharacterKey, int npcID) {
  if (inGameVoiceManager) inGameVoiceManager->CPUApproachedPlayer(partnerCharacterKey, npcID);
}
void SingleRaceSceneManager::VoiceCPUOverTakePlayer(int npcID) {
  if (inGameVoiceManager) inGameVoiceManager->CPUOverTakePlayerVoice(npcID);
}

void SingleRaceSceneManager::InitItem() {
  itemGenerateManager = FindOn<ItemGenerateManager>(ItemGenerateManager::kObjectName, "InitItem");
  if (itemGenerateManager) {
    itemGenerateManager->Init(allPassPointList);
    itemGenerateManager->DeployItem();
  }
}

void SingleRaceSceneManager::InitObstacleManager() {
  obstacleManager = FindType<SinglePlayObstacleManager>("SinglePlayObstacleManager", "InitObstacleManager");
  if (obstacleManager) obstacleManager->Init(dealMagicEffectManager.get());
}

void SingleRaceSceneManager::InitShowItemUIService() {
  showItemUIService = FindType<ShowItemUIService>("ShowItemUIService", "InitShowItemUIService");
  if (showItemUIService) showItemUIService->Init(isMultiCameraMode ? 5 : 0);
}

void SingleRaceSceneManager::InitLeyRingManager() {
  leyRingManager = FindType<LeyRingManager>("LeyRingManager", "InitLeyRingManager");
  if (leyRingManager) leyRingManager->Init();
  decelerationDetection = engine::FindObjectOfType<DecelerationDetection>();
}

void SingleRaceSceneManager::InitCourseOutManager() {
  courseOutManager = FindType<CourseOutManager>("CourseOutManager", "InitCourseOutManager");
  if (courseOutManager) courseOutManager->Init();
}

void SingleRaceSceneManager::InitCourseOutUIManager() {
  courseOutUIManager = FindType<CourseOutUIManager>("CourseOutUIManager", "InitCourseOutUIManager");
  if (courseOutUIManager) courseOutUIManager->Init();
}

void SingleRaceSceneManager::InitLeyRIngComboUI() {
  leyRIngComboUI = FindType<LeyRIngComboUIManager>("LeyRIngComboUIManager", "InitLeyRIngComboUI");
}

void SingleRaceSceneManager::InitIngameVoiceManager() {
  inGameVoiceManager = FindOn<InGameVoiceManager>(InGameVoiceManager::kObjectName, "InitIngameVoiceManager");
  if (inGameVoiceManager) inGameVoiceManager->InitSingleRaceSceneManager(isLumethCup, isTutorial);
}
