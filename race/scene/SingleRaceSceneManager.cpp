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
#include "race/scene/SingleRaceMapManager.h"
#include "race/voice/InGameVoiceManager.h"

ENGINE_REGISTER_COMPONENT(SingleRaceSceneManager)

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

namespace {

constexpr const char* kLog = "SingleRaceSceneManager: ";

void Warn(const std::string& text) { Debug::LogWarning(kLog + text); }
void Error(const std::string& text) { Debug::LogError(kLog + text); }

GameManager* GM() { return GameInstance::GameManager(); }
AudioManager* Audio() { return GameInstance::AudioManager(); }

SC_SceneType CurrentChild() {
  GameManager* gm = GM();
  return gm ? gm->currentChildSceneType : SC_SceneType::None;
}
std::string CurrentChildName() { return engine::EnumName(CurrentChild()); }

// Every way out of the stage goes through these two, which say where to in the log.
void LoadScene(ISMS_SceneType master, SC_SceneType child, bool isWipeTypeFade) {
  Debug::Log(engine::Format("{0}to {1} with {2}", kLog, engine::EnumName(master), engine::EnumName(child)));
  if (GameManager* gm = GameInstance::GameManager()) gm->MasterSceneLoad(master, child, isWipeTypeFade);
}
void LoadMyRoom(bool isWipeTypeFade) {
  Debug::Log(std::string(kLog) + "to the private room");
  if (GameManager* gm = GameInstance::GameManager()) gm->MyRoomSceneLoad(isWipeTypeFade);
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> out;
  std::string piece;
  std::istringstream in(text);
  while (std::getline(in, piece, separator)) out.push_back(piece);
  if (!text.empty() && text.back() == separator) out.emplace_back();
  return out;
}

// The component on the active object of that name; a warning when the object or the
// component is missing.
template <class T>
T* FindOn(const std::string& objectName, const char* step) {
  GameObject* go = GameObject::Find(objectName);
  if (!go) {
    Warn(std::string(step) + ": no object \"" + objectName + "\"; the step is skipped");
    return nullptr;
  }
  T* c = go->GetComponent<T>();
  if (!c) Warn(std::string(step) + ": \"" + objectName + "\" has no " + engine::ComponentRegistry::NameOf(typeid(T)));
  return c;
}

// The first active component of that type in the loaded scenes; a warning when there is none.
template <class T>
T* FindType(const char* what, const char* step) {
  T* c = engine::FindObjectOfType<T>();
  if (!c) Warn(std::string(step) + ": the scene has no " + what + "; the step is skipped");
  return c;
}

// An object by a path of names ("PF_Wand/SM_Wand"): the first active object named like the
// first piece, then its descendants by the rest.
GameObject* FindByPath(const std::string& path) {
  const auto slash = path.find('/');
  if (slash == std::string::npos) return GameObject::Find(path);
  const std::string first = path.substr(0, slash);
  const std::string rest = path.substr(slash + 1);
  GameObject* found = nullptr;
  engine::ForEachObjectInScenes(false, [&](GameObject* go) {
    if (go->name() == first && !go->IsDestroyRequested())
      if (Transform* t = go->transform()->Find(rest)) found = t->gameObject();
    return found == nullptr;
  });
  return found;
}

GameObject* ParentOf(GameObject* go, int levels) {
  Transform* t = go ? go->transform() : nullptr;
  for (int i = 0; i < levels && t; ++i) t = t->parent();
  return t ? t->gameObject() : nullptr;
}
bool AncestorNamed(GameObject* hit, int levels, const char* name) {
  GameObject* a = ParentOf(hit, levels);
  return a && a->name() == name;
}

void SetActive(const Ref<GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}

// The template at index key - 1, or entry 0 with an error when the key lies outside.
engine::PrefabRef TemplateByKey(const std::vector<engine::PrefabRef>& list, int key, const char* what) {
  if (list.empty()) {
    Warn(std::string("no ") + what + " templates are set");
    return {};
  }
  if (key < 1 || key > static_cast<int>(list.size())) {
    Error(engine::Format("{0} {1} lies outside the {2} templates; the first is used", what, key, list.size()));
    return list[0];
  }
  // An empty slot falls back to the first template.
  return list[key - 1].path.empty() ? list[0] : list[key - 1];
}

// Cuts to hundredths and writes two decimals (41.237 gives "41.23").
std::string LapText(float seconds) {
  const double cut = std::floor(static_cast<double>(seconds) * 100.0) / 100.0;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", cut);
  return buffer;
}
// The general float text of seven significant digits.
std::string GeneralText(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  return buffer;
}

}  // namespace

SingleRaceSceneManager::SingleRaceSceneManager() = default;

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

bool SingleRaceSceneManager::UsingCupResultBoard() const { return isLumethCup || isDebugResultLumethCup; }

void SingleRaceSceneManager::SetResultHoverImages(bool next, bool retry) {
  if (UsingCupResultBoard()) {
    if (resultAtLumethCup) {
      SetActive(resultAtLumethCup->btnNextAdventureOnImage, next);
      SetActive(resultAtLumethCup->btnRetryOnImage, retry);
    }
  } else if (result) {
    SetActive(result->btnNextAdventureOnImage, next);
    SetActive(result->btnRetryOnImage, retry);
  }
}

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

void SingleRaceSceneManager::UpdateRank() {
  if (updateRankElapsedTime >= UPDATE_RANK_INTERVAL) {
    updateRankElapsedTime = 0.0f;
    if (CurrentSingleRaceType() == SingleRaceType::HUNT) UpdateRankAtHunt();
    else UpdateRankAtRace();
  } else {
    updateRankElapsedTime += Time::deltaTime();
  }
}

void SingleRaceSceneManager::RefreshRecords(bool racersToo) {
  PersonStruct me = GetCharacterStructByPersonKey(SingleRacePersonKey::PLAYER);
  me.name = "player";
  me.personKey = SingleRacePersonKey::PLAYER;
  me.distanceToGoal = DistanceToGoal(playerTargetPassPoint.get());
  me.distanceToTargetPassPoint =
      (player && playerTargetPassPoint)
          ? Vector3::Distance(player->transform()->position(), playerTargetPassPoint->transform()->position())
          : 0.0f;
  me.laps = playerLaps;
  me.point = 0;
  SetCharacterStructByName("player", me);
  if (!racersToo) return;
  for (size_t i = 0; i < CurrentRaceNPCList.size() && i < npcNameArray.size(); ++i) {
    SingleRaceCPU* cpu = CurrentRaceNPCList[i].get();
    if (!cpu) continue;
    PersonStruct r;
    r.name = npcNameArray[i];
    r.personKey = npcPersonKeyArray[i];
    r.distanceToGoal = DistanceToGoal(cpu->targetPassPoint.get());
    r.distanceToTargetPassPoint =
        cpu->targetPassPoint
            ? Vector3::Distance(cpu->transform()->position(), cpu->targetPassPoint->transform()->position())
            : 0.0f;
    r.laps = cpu->laps;
    r.point = 0;
    SetCharacterStructByName(npcNameArray[i], r);
  }
}

void SingleRaceSceneManager::UpdateRankAtHunt() { RefreshRecords(false); }

namespace {
// A bubble sort from the end of the list to the front that exchanges neighbours only when the
// later record is strictly better, so equal records keep their order.
template <class Better>
void StableBubble(std::vector<SingleRaceSceneManager::PersonStruct>& list, Better better) {
  const size_t n = list.size();
  for (size_t pass = 0; pass + 1 < n; ++pass)
    for (size_t j = n - 1; j > pass; --j)
      if (better(list[j], list[j - 1])) std::swap(list[j], list[j - 1]);
}
// Ranks with ties (equal keys share the rank of the first of them), adding step × (5 - rank)
// for ranks 1 to 4.
template <class Key>
void TiedPoints(std::vector<SingleRaceSceneManager::PersonStruct>& list, Key key, int step) {
  int rank = 1;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0 && key(list[i]) != key(list[i - 1])) rank = static_cast<int>(i) + 1;
    if (rank >= 1 && rank <= 4) list[i].point += step * (5 - rank);
  }
}
}  // namespace

void SingleRaceSceneManager::PointGetByLaps() {
  StableBubble(characterStructList, [](const PersonStruct& a, const PersonStruct& b) { return a.laps > b.laps; });
  for (auto& r : characterStructList) r.point = 0;
  TiedPoints(characterStructList, [](const PersonStruct& r) { return r.laps; }, 10000);
}

void SingleRaceSceneManager::PointGetByDistanceToGoal() {
  StableBubble(characterStructList,
               [](const PersonStruct& a, const PersonStruct& b) { return a.distanceToGoal < b.distanceToGoal; });
  TiedPoints(characterStructList, [](const PersonStruct& r) { return r.distanceToGoal; }, 1000);
}

void SingleRaceSceneManager::PointGetByDistanceToTargetPassPoint() {
  StableBubble(characterStructList, [](const PersonStruct& a, const PersonStruct& b) {
    return a.distanceToTargetPassPoint < b.distanceToTargetPassPoint;
  });
  TiedPoints(characterStructList, [](const PersonStruct& r) { return r.distanceToTargetPassPoint; }, 100);
}

void SingleRaceSceneManager::UpdateRankAtRace() {
  RefreshRecords(true);
  PointGetByLaps();
  PointGetByDistanceToGoal();
  PointGetByDistanceToTargetPassPoint();
  StableBubble(characterStructList, [](const PersonStruct& a, const PersonStruct& b) { return a.point > b.point; });
  rankList.clear();
  for (auto& r : characterStructList) rankList.push_back(r.name);
  for (size_t i = 0; i < rankList.size(); ++i)
    if (rankList[i] != "player") SetNPCRankByName(rankList[i], static_cast<int>(i) + 1);
  UpdateRankDictionary();

  const auto it = std::find(rankList.begin(), rankList.end(), "player");
  const int index = it == rankList.end() ? -1 : static_cast<int>(it - rankList.begin());
  if (index >= 0) {
    const int newRank = index + 1;
    if (playerRank == -1) {
      playerRank = newRank;
    } else if (newRank < playerRank) {
      playerRank = newRank;
      const std::string behind = index + 1 < static_cast<int>(rankList.size()) ? rankList[index + 1] : std::string();
      Debug::Log(engine::Format("{0}the player moves up to {1}", kLog, newRank));
      VoiceChangeRank(newRank, true, behind);
      if (rankDisplaySecondVer) rankDisplaySecondVer->UpdateRank(newRank, true);
    } else if (newRank > playerRank) {
      playerRank = newRank;
      const std::string ahead = index > 0 ? rankList[index - 1] : std::string();
      Debug::Log(engine::Format("{0}the player falls to {1}", kLog, newRank));
      VoiceChangeRank(newRank, false, ahead);
      if (rankDisplaySecondVer && rankDisplaySecondVer->rankNum) rankDisplaySecondVer->rankNum->RankSetting(newRank, false);
      PlayCpuLookBackAnimation(GetNPCByName(ahead));
    }
  }
  NPCApproachedPlayer();
  NPCOvertakesPlayer();
}

void SingleRaceSceneManager::SetCharacterStructByName(const std::string& name, const PersonStruct& record) {
  for (auto& r : characterStructList)
    if (r.name == name) r = record;
}

void SingleRaceSceneManager::SetNPCRankByName(const std::string& name, int rank) {
  if (SingleRaceCPU* cpu = GetNPCByName(name)) {
    cpu->SetRank(rank);
    cpu->ChangeCPULevelByRank();
  }
}

void SingleRaceSceneManager::UpdateRankDictionary() {
  for (size_t k = 1; k <= rankList.size(); ++k) rankDictionary[static_cast<int>(k)] = GetCharacter(rankList[k - 1]);
}

void SingleRaceSceneManager::PlayCpuLookBackAnimation(SingleRaceCPU* racer) {
  if (!racer || !player || !ingameAM) return;
  const Vector3 local = racer->transform()->InverseTransformPoint(player->transform()->position());
  ingameAM->PartnerAnimate(racer->npcID, local.x > 0.0f ? InGameAnimationManager::ANIM_TYPE::LOOK_BACK_R
                                                        : InGameAnimationManager::ANIM_TYPE::LOOK_BACK_L);
}

void SingleRaceSceneManager::NPCApproachedPlayer() {
  const PersonStruct me = GetCharacterStructByPersonKey(SingleRacePersonKey::PLAYER);
  const float mine = me.distanceToGoal + me.distanceToTargetPassPoint;
  for (const PersonStruct& r : characterStructList) {
    if (r.personKey == SingleRacePersonKey::PLAYER || r.laps != me.laps) continue;
    SingleRaceCPU* cpu = GetNPCByName(r.name);
    if (!cpu) continue;
    const float gap = (r.distanceToGoal + r.distanceToTargetPassPoint) - mine;
    if (gap < 0.0f) continue;
    if (!cpu->targetPassPoint || !playerTargetPassPoint ||
        cpu->targetPassPoint->sectionInfoID != playerTargetPassPoint->sectionInfoID)
      continue;
    if (gap >= EXIT_RANGE_OF_APPROACHED_DECISION) cpu->isApproachedPlayer = false;
    if (gap <= ENTRANCE_RANGE_OF_APPROACHED_DECISION && !cpu->isApproachedPlayer) {
      cpu->isApproachedPlayer = true;
      VoiceCPUApproachedPlayer(GetPartnerCharacterIDByNPCID(cpu->npcID), cpu->npcID);
      if (partnerOfPlayer) partnerOfPlayer->SetAnimation(SingleRacePartner::AnimationState::LOOK_BACK_LEFT);
    }
  }
}

void SingleRaceSceneManager::NPCOvertakesPlayer() {
  const PersonStruct me = GetCharacterStructByPersonKey(SingleRacePersonKey::PLAYER);
  const float mine = me.distanceToGoal + me.distanceToTargetPassPoint;
  for (const PersonStruct& r : characterStructList) {
    if (r.personKey == SingleRacePersonKey::PLAYER || r.laps != me.laps) continue;
    SingleRaceCPU* cpu = GetNPCByName(r.name);
    if (!cpu) continue;
    if (!cpu->targetPassPoint || !playerTargetPassPoint ||
        cpu->targetPassPoint->sectionInfoID != playerTargetPassPoint->sectionInfoID)
      continue;
    const float gap = (r.distanceToGoal + r.distanceToTargetPassPoint) - mine;
    if (gap >= EXIT_RANGE_OF_APPROACHED_DECISION) cpu->isOvertakesPlayer = false;
    if (gap < 0.0f && !cpu->isOvertakesPlayer) {
      cpu->isOvertakesPlayer = true;
      VoiceCPUOverTakePlayer(cpu->npcID);
    }
  }
}

SingleRaceSceneManager::PersonStruct SingleRaceSceneManager::GetCharacterStructByPersonKey(SingleRacePersonKey key) const {
  for (const auto& r : characterStructList)
    if (r.personKey == key) return r;
  return PersonStruct{};
}

float SingleRaceSceneManager::GetDistanceToGoalByPersonKey(SingleRacePersonKey key) const {
  for (const auto& r : characterStructList)
    if (r.personKey == key) return r.distanceToGoal + r.distanceToTargetPassPoint;
  return 9999.0f;
}

GameObject* SingleRaceSceneManager::GetCharacter(const std::string& name) const {
  if (name == "player") return player.get();
  SingleRaceCPU* cpu = GetNPCByName(name);
  return cpu ? cpu->gameObject() : nullptr;
}

SingleRaceCPU* SingleRaceSceneManager::GetNPCByName(const std::string& name) const {
  for (size_t i = 0; i < CurrentRaceNPCList.size() && i < npcNameArray.size(); ++i)
    if (npcNameArray[i] == name) return CurrentRaceNPCList[i].get();
  return nullptr;
}

int SingleRaceSceneManager::GetPartnerCharacterIDByNPCID(int npcID) const {
  switch (npcID) {
    case 1: return cpu1PartnerID;
    case 2: return cpu2PartnerID;
    case 3: return cpu3PartnerID;
    default: return 1;
  }
}

// ===========================================================================================
// Warps, fields and the tutorial's free flight
// ===========================================================================================

void SingleRaceSceneManager::InitWarpEffect() {
  warpCamera = GameObject::Find("PT_WarpRenderCamera");
  warpTexture = GameObject::Find("PT_WarpRenderTexture");
  isWarpExistsInThisCourse = static_cast<bool>(warpCamera);
  if (!isWarpExistsInThisCourse) return;
  const std::string first = playerTargetPassPoint ? playerTargetPassPoint->sectionInfoID : std::string();
  if (IsWarpExistsInSection(first)) {
    MoveWarpCameraAndWarpTexture(first);
  } else {
    const Vector3 parked(9999.0f, 9999.0f, 9999.0f);
    warpCamera->transform()->SetPosition(parked);
    if (warpTexture) warpTexture->transform()->SetPosition(parked);
  }
}

bool SingleRaceSceneManager::IsWarpExistsInSection(const std::string& sectionID) const {
  for (auto& p : allPassPointList)
    if (p && p->sectionInfoID == sectionID && p->isWarpEntrance) return true;
  return false;
}

void SingleRaceSceneManager::MoveWarpCameraAndWarpTexture(const std::string& sectionID) {
  if (warpCamera)
    if (GameObject* exit = GetWarpExitPassPoint(GetNextSectionIDInWarpEntrance(sectionID))) {
      warpCamera->transform()->SetPosition(exit->transform()->position());
      warpCamera->transform()->SetRotation(exit->transform()->rotation());
    }
  if (warpTexture)
    if (GameObject* entrance = GetWarpEntrancePassPoint(sectionID)) {
      warpTexture->transform()->SetPosition(entrance->transform()->position());
      warpTexture->transform()->SetRotation(entrance->transform()->rotation());
    }
}

std::string SingleRaceSceneManager::GetNextSectionIDInWarpEntrance(const std::string& sectionID) const {
  if (!passPointManager) return {};
  for (auto& p : allPassPointList) {
    if (!p || p->sectionInfoID != sectionID || p->sectionInfoType != "end") continue;
    auto links = passPointManager->GetLinkPassPointListInSectionEnd(p.get());
    if (!links.empty() && links[0]) return links[0]->sectionInfoID;
    return {};
  }
  return {};
}

GameObject* SingleRaceSceneManager::GetWarpExitPassPoint(const std::string& sectionID) const {
  for (auto& p : allPassPointList)
    if (p && p->sectionInfoID == sectionID && p->isWarpExit) return p->gameObject();
  return nullptr;
}

GameObject* SingleRaceSceneManager::GetWarpEntrancePassPoint(const std::string& sectionID) const {
  for (auto& p : allPassPointList)
    if (p && p->sectionInfoID == sectionID && p->isWarpEntrance) return p->gameObject();
  return nullptr;
}

void SingleRaceSceneManager::InitSwitchField() {
  for (auto& p : allPassPointList) {
    if (!p) continue;
    // A course without fields leaves every field name empty.
    if (p->fieldName.empty()) return;
    if (isCheckExistFieldNameInDictionary(p->fieldName)) continue;
    GameObject* field = GameObject::Find(p->fieldName);
    if (!field) {
      Error("the field \"" + p->fieldName + "\" has no object; it is skipped");
      continue;
    }
    allFieldDictionary[p->fieldName] = field;
  }
  if (playerTargetPassPoint) SwitchField(playerTargetPassPoint->fieldName);
}

void SingleRaceSceneManager::SwitchField(const std::string& fieldName) {
  for (auto& [name, field] : allFieldDictionary)
    if (field) field->SetActive(name == fieldName);
}

bool SingleRaceSceneManager::isCheckExistFieldNameInDictionary(const std::string& fieldName) const {
  return allFieldDictionary.count(fieldName) > 0;
}

void SingleRaceSceneManager::StartWarp() {
  SetPlayerNextTargetPassPoint();
  if (magicBroomMove && playerTargetPassPoint) magicBroomMove->WarpInSingleRace_HighSpeed(playerTargetPassPoint->gameObject());
  if (!isTutorial) {
    if (player) {
      Transform* p = player->transform();
      if (raceUITop) uiRelativePosition = p->InverseTransformPoint(raceUITop->transform()->position());
      if (partnerOfPlayer) partnerRelativePosition = p->InverseTransformPoint(partnerOfPlayer->transform()->position());
    }
    if (battleManager) battleManager->PlayerWarpStart();
  }
  isPausePossible = false;
}

void SingleRaceSceneManager::EndWarp() {
  PassPoint* target = playerTargetPassPoint.get();
  if (target) SwitchField(target->fieldName);
  if (isTutorial) {
    if (target && !allPassPointList.empty() && allPassPointList.back() &&
        target->sectionInfoID == allPassPointList.back()->sectionInfoID) {
      ToFreeFlight();
      return;
    }
    if (flightStatusManager) flightStatusManager->baseMaxSpeed = kTutorialWarpMaxSpeed;
  } else {
    if (player) {
      Transform* p = player->transform();
      if (raceUITop) raceUITop->transform()->SetPosition(p->TransformPoint(uiRelativePosition));
      // The partner comes through the warp with the player, at the same place beside them.
      if (partnerOfPlayer) partnerOfPlayer->transform()->SetPosition(p->TransformPoint(partnerRelativePosition));
    }
    if (battleManager) battleManager->PlayerWarpEnd();
  }
  isPausePossible = true;
}

void SingleRaceSceneManager::InitTittleLogo() {
  LocalizeManager* texts = GameInstance::LocalizeManager();
  const bool japanese = !texts || texts->IsJapaneseText();
  GameObject* logo = GameObject::Find(japanese ? "TittleLogo_JP" : "TittleLogo_EN");
  tittleLogo = logo ? logo->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (!tittleLogo) {
    Warn("InitTittleLogo: no title logo sprite");
    return;
  }
  tittleLogoAlphaNum = 0.0f;
  SetTitleLogoAlpha();
}

void SingleRaceSceneManager::InitVelmarune() {
  GameObject* go = GameObject::Find(VelmaruneController::kObjectName);
  velmarune = go ? go->GetComponent<VelmaruneController>() : nullptr;
}

void SingleRaceSceneManager::ToFreeFlight() {
  isFreeMode = true;
  if (flightStatusManager) flightStatusManager->baseMaxSpeed = kFreeFlightMaxSpeed;
  ToDisableObject("StandardLeyRing");
  ToDisableObject("InActiveLeyRing");
  PlayVelmarune();
  Tweens::DelayedCall(kFreeFlightLogoDelay, [this] { ShowTittleLogo(); }, true)->SetLink(this);
  Tweens::DelayedCall(
      kFreeFlightReturnDelay,
      [] {
        LoadScene(ISMS_SceneType::MS_Adventure_ja_JP, SC_SceneType::SC_Tutorial_00_ReturnScene, true);
        if (AudioManager* audio = Audio()) audio->StopAmbient(AudioContainerType::MasterScene, kWindAmbient);
      },
      true)
      ->SetLink(this);
  if (AudioManager* audio = Audio()) audio->PlayBGM(AudioContainerType::Scene, 1, 0.5f, 1.0f);
  Debug::Log(std::string(kLog) + "free flight");
}

void SingleRaceSceneManager::PlayVelmarune() {
  if (velmarune) velmarune->DelayedPlay();
  else Debug::LogError("Velmaruneが見つかりません");
}

void SingleRaceSceneManager::ShowTittleLogo() {
  SendFinishFlag();
  Tweens::To([this] { return tittleLogoAlphaNum; },
             [this](float v) {
               tittleLogoAlphaNum = v;
               SetTitleLogoAlpha();
             },
             1.0f, tittleLogoAlphaAnimationTime)
      ->SetLink(this);
}

void SingleRaceSceneManager::SetTitleLogoAlpha() {
  if (tittleLogo) tittleLogo->SetAlpha(tittleLogoAlphaNum);
}

// ===========================================================================================
// Race end and the run after the goal
// ===========================================================================================

void SingleRaceSceneManager::RaceEnd() {
  if (isRaceEnd) return;
  isRaceEnd = true;
  Debug::Log(std::string(kLog) + "the race ends");
  // How far the field is behind at the player's finish, for tuning the racers.
  const float lap = passPointManager ? passPointManager->GetTotalDistanceOfThisCourse() : 0.0f;
  for (auto& ref : CurrentRaceNPCList) {
    SingleRaceCPU* cpu = ref.get();
    if (!cpu) continue;
    if (cpu->isGoal) {
      Debug::Log(engine::Format("{0}racer {1} had finished", kLog, cpu->npcID));
      continue;
    }
    PassPoint* target = cpu->targetPassPoint.get();
    const float left = static_cast<float>(std::max(0, totalLapNum - cpu->laps - 1)) * lap + DistanceToGoal(target) +
                       (target ? Vector3::Distance(cpu->transform()->position(), target->transform()->position()) : 0.0f);
    Debug::Log(engine::Format("{0}racer {1} has {2} m to fly", kLog, cpu->npcID, static_cast<int>(std::lround(left))));
  }
  if (stageIDNum == 14) StopNPC();
  BroadcastEndOfRaceToNPC();
  if (magicBroomMove) magicBroomMove->isRaceFinish = true;
  RemoveLeyRoad();
  SendFinishFlag();
  AudioManager* audio = Audio();
  if (audio) audio->StopBGM(1.0f);
  if (finishUI) finishUI->Show();
  if (audio) audio->PlaySE_2D(AudioContainerType::MasterScene, kFinishSound, 0.5f);
  engine::Rigidbody* body = player ? player->GetComponent<engine::Rigidbody>() : nullptr;
  if (IsDebugRaceEnd()) {
    Tweens::DelayedCall(kDebugRaceEndResultDelay, [this] { EndRunningAfterTheGoal(); }, true)->SetLink(this);
  } else {
    RunningAfterTheGoal(body ? body->velocity : Vector3::zero());
  }
  if (body) body->velocity = Vector3::zero();
  if (playerStatus) playerStatus->isForcedStop = true;
  if (battleManager) battleManager->GameEnd();
  if (raceUITop) raceUITop->GameEnd();
  isPausePossible = false;
  UpdateRankChangeVoice(false);
}

void SingleRaceSceneManager::StopNPC() {
  for (auto& cpu : CurrentRaceNPCList)
    if (cpu) cpu->ChangeState(SingleRaceCPUState::STAND);
}

void SingleRaceSceneManager::BroadcastEndOfRaceToNPC() {
  for (auto& cpu : CurrentRaceNPCList)
    if (cpu) cpu->isRaceEnd = true;
}

void SingleRaceSceneManager::SendFinishFlag() {
  RingFinishRace();
  if (decelerationDetection) decelerationDetection->isRaceFinish = true;
  else if (player)
    if (auto* d = player->GetComponent<DecelerationDetection>()) d->isRaceFinish = true;
  CourseOutRaceFinishAction();
}

GameObject* SingleRaceSceneManager::GetLeyRoadObjectParent() const {
  for (const char* name : {"LeyRoadObject_Low", "LeyRoadObject_HQ", "LeyRoadObject_High",
                           "LeyRoadObject-TriangleSample_Low", "LeyRoadObject-TriangleSample_HQ",
                           "LeyRoadObject-TriangleSample_High"})
    if (GameObject* go = GameObject::Find(name)) return go;
  return nullptr;
}

void SingleRaceSceneManager::RemoveLeyRoad() {
  leyRoadObjectParent = GetLeyRoadObjectParent();
  if (!leyRoadObjectParent) return;
  removeLeyRoadAlphaBaseNum = 0.6f;
  removeLeyRoadUVBaseNum = 0.35f;
  removeLeyRoadTintBaseNum = 5.0f;
  removeLeyRoadBGColorAlphaBaseNum = 0.75f;
  Tweens::To([this] { return removeLeyRoadChangeNum; },
             [this](float v) { removeLeyRoadChangeNum = v; }, 0.0f, removeLeyRoadAnimationTime)
      ->OnUpdate([this] { RemoveLeyRoadAnimationUpdate(); })
      .OnComplete([this] { RemoveLeyRoadAnimationComplete(); })
      .SetLink(this);
}

void SingleRaceSceneManager::RemoveLeyRoadAnimationUpdate() {
  if (!leyRoadObjectParent) return;
  const float c = removeLeyRoadChangeNum;
  for (Transform* child : leyRoadObjectParent->transform()->children()) {
    auto* renderer = child->gameObject()->GetComponent<engine::Renderer>();
    if (!renderer) continue;
    engine::MaterialPtr m = renderer->material();
    if (!m) continue;
    const float a = removeLeyRoadAlphaBaseNum;
    m->SetColorMain(engine::Color(a, a, a, a * c));
    m->SetFloat("_UV", c * removeLeyRoadUVBaseNum);
    m->SetFloat("_Tint", c * removeLeyRoadTintBaseNum);
    m->SetFloat("_BGColor_Alpha", c * removeLeyRoadBGColorAlphaBaseNum);
  }
}

void SingleRaceSceneManager::RemoveLeyRoadAnimationComplete() {
  if (leyRoadObjectParent) leyRoadObjectParent->SetActive(false);
}

GameObject* SingleRaceSceneManager::MakeTargetObjectOfRunningAfterTheGoal(float speed) {
  GameObject* target = GameObject::Create("TargetObjectOfRunningAfterTheGoal");
  PassPoint* goal = nullptr;
  for (auto& p : allPassPointList)
    if (p && p->IsGoalPassPoint) {
      goal = p.get();
      break;
    }
  const float distance = std::min(distanceOfRunAfterGoalMax, 1.5f * std::max(speed, 10.0f));
  if (goal) {
    Transform* g = goal->transform();
    target->transform()->SetPosition(g->position() + g->forward() * distance);
  } else if (player) {
    Error("the course has no goal pass point; the pull goes straight ahead");
    target->transform()->SetPosition(player->transform()->position() + player->transform()->forward() * distance);
  }
  return target;
}

void SingleRaceSceneManager::RunningAfterTheGoal(Vector3 velocity) {
  GameObject* target = MakeTargetObjectOfRunningAfterTheGoal(velocity.magnitude());
  runningAfterTheGoal_ = std::make_unique<::RunningAfterTheGoal>();
  runningAfterTheGoal_->Init(player.get(), target, velocity);
}

void SingleRaceSceneManager::EndRunningAfterTheGoal() {
  if (CurrentChild() == SC_SceneType::SC_SinglePlayer_Map_14) {
    LoadScene(ISMS_SceneType::MS_Adventure_ja_JP, SC_SceneType::SC_Episode_14_ReturnScene, false);
    return;
  }
  ShowResult();
  StartButtonSelectWithWandMode();
}

void SingleRaceSceneManager::StopPlayer() {
  if (magicBroomMove) magicBroomMove->isRaceFinish = true;
}

void SingleRaceSceneManager::PartnerActionAtResult() {
  ShowResult();
  StartButtonSelectWithWandMode();
}

// ===========================================================================================
// Results and rewards
// ===========================================================================================

namespace {
int RewardInt(const std::vector<std::int32_t>& column, int stage) {
  const int i = stage - 1;
  return (i >= 0 && i < static_cast<int>(column.size())) ? column[i] : 0;
}
float RewardFloat(const std::vector<float>& column, int stage, float fallback) {
  const int i = stage - 1;
  return (i >= 0 && i < static_cast<int>(column.size())) ? column[i] : fallback;
}
}  // namespace

SingleRaceSceneManager::GetRewardByStageClearStruct SingleRaceSceneManager::CheckStageClear(float totalTime, int rank) {
  const auto& judge = MasterData::Instance().stageClearJudge;
  const int i = stageIDNum - 1;
  if (i < 0 || i >= static_cast<int>(judge.clear_rankArray.size()) || i >= static_cast<int>(judge.clear_timeArray.size())) {
    Error(engine::Format("stage {0} has no StageClearJudge row; the stage is not cleared", stageIDNum));
    return {false, 0};
  }
  const bool clear = rank <= judge.clear_rankArray[i] || totalTime <= judge.clear_timeArray[i];
  if (!clear) return {false, 0};
  SaveDataManager* save = GameInstance::SaveDataManager();
  const bool first = save && save->AddStageClearCount_checkThatIsFirstTime(stageIDNum);
  return {true, first ? calcOmbraFirstTimeTicket(rank) : 0};
}

int SingleRaceSceneManager::calcOmbrahavenPointByRank(int rank) const {
  const auto& r = MasterData::Instance().rewardData;
  const int basic = RewardInt(r.basicOmbrahavenPoint_Array, stageIDNum);
  float m = 1.0f;
  switch (rank) {
    case 1: m = RewardFloat(r.rank1_Array, stageIDNum, 1.0f); break;
    case 2: m = RewardFloat(r.rank2_Array, stageIDNum, 1.0f); break;
    case 3: m = RewardFloat(r.rank3_Array, stageIDNum, 1.0f); break;
    case 4: m = RewardFloat(r.rank4_Array, stageIDNum, 1.0f); break;
    default: break;
  }
  return static_cast<int>(std::floor(static_cast<double>(basic) * m));
}

int SingleRaceSceneManager::calcOmbraFirstTimeTicket(int) const {
  return RewardInt(MasterData::Instance().rewardData.firstTimeMagicStone_Array, stageIDNum);
}

SingleRaceSceneManager::GetRewardByChallengeClearStruct SingleRaceSceneManager::CheckChallengeClear(
    float totalTime, int rank, float ringPassedRate, float ghostKills) {
  const auto& c = MasterData::Instance().stageChallenge;
  int base = 0;
  for (size_t i = 0; i < c.stageIDArray.size(); ++i)
    if (c.stageIDArray[i] == stageIDNum) {
      base = static_cast<int>(i);
      break;
    }
  SaveDataManager* save = GameInstance::SaveDataManager();
  std::array<bool, 3> previous{false, false, false};
  if (save) previous = save->CheckStageChallengeClearFlag(stageIDNum);
  std::vector<bool> previousVector(previous.begin(), previous.end());
  if (UsingCupResultBoard()) {
    if (resultAtLumethCup) resultAtLumethCup->challengeClearInPreviousRaceArray = previousVector;
  } else if (result) {
    result->challengeClearInPreviousRaceArray = previousVector;
  }
  int point = 0, ticket = 0;
  for (int n = 0; n < 3; ++n) {
    if (previous[n]) continue;
    const size_t row = static_cast<size_t>(base + n);
    if (row >= c.stageIDArray.size()) {
      Error(engine::Format("stage {0} has no challenge row {1}", stageIDNum, n + 1));
      continue;
    }
    const auto at = [&](const auto& column, auto fallback) { return row < column.size() ? column[row] : fallback; };
    const float time = at(c.object_TimeArray, -1.0f);
    const int rankLimit = at(c.object_RankArray, -1);
    const float ring = at(c.object_RingSecureRatioArray, -1.0f);
    const float ghosts = at(c.object_ghostCountArray, -1.0f);
    const bool met = (time == -1.0f || totalTime <= time) && (rankLimit == -1 || rank <= rankLimit) &&
                     (ring == -1.0f || ringPassedRate >= ring) && (ghosts == -1.0f || ghostKills >= ghosts);
    if (met) {
      challengeClearInThisRaceArray[n] = true;
      point += at(c.ombrapointArray, 0);
      ticket += at(c.magicStoneArray, 0);
      if (save) save->AddStageChallengeClearFlag(stageIDNum, n);
      Debug::Log("*****ステージ" + std::to_string(stageIDNum) + " のチャレンジ項目" + std::to_string(n + 1) +
                 "番 をクリアしました。*****");
    } else {
      Debug::Log("*****ステージ" + std::to_string(stageIDNum) + " のチャレンジ項目" + std::to_string(n + 1) +
                 "番 はクリアできませんでした。*****");
    }
  }
  Debug::Log("報酬: OP + " + std::to_string(point) + " チケット + " + std::to_string(ticket));
  return {point, ticket};
}

void SingleRaceSceneManager::CheckStageRecords(float totalTime, int rank, int, float ringPassedRate,
                                               int normalGhostKills, int rareGhostKills) {
  SaveDataManager* save = GameInstance::SaveDataManager();
  if (!save) return;
  const bool bestTime = save->CheckBestRecord(stageIDNum, totalTime);
  if (bestTime) Debug::Log(engine::Format("**ベストレコードを更新しました. {0}秒**", totalTime));
  if (save->CheckBestRank(stageIDNum, rank)) Debug::Log(engine::Format("**ベスト順位を更新しました. {0}位**", rank));
  bool bestRing = false;
  if (HasRingManager()) {
    bestRing = save->CheckBestRingPassageRate(stageIDNum, static_cast<int>(ringPassedRate));
    if (bestRing)
      Debug::Log(engine::Format("**リング通過率の最大数を更新しました. {0}%**", static_cast<int>(ringPassedRate)));
  }
  if (save->CheckBestNormalGhostKillsCount(stageIDNum, normalGhostKills))
    Debug::Log(engine::Format("**ベストノーマルゴースト浄化数を更新しました. {0}**", normalGhostKills));
  if (save->CheckBestRareGhostKillsCount(stageIDNum, rareGhostKills))
    Debug::Log(engine::Format("**ベストレアゴースト浄化数を更新しました. {0}**", rareGhostKills));
  if (UsingCupResultBoard()) {
    if (resultAtLumethCup) resultAtLumethCup->SetStageScoreViewNewRecord(bestTime, bestRing);
  } else if (result) {
    result->SetStageScoreViewNewRecord(bestTime, bestRing);
  }
}

void SingleRaceSceneManager::ShowResult() {
  // 1. Lap times cut to hundredths; the total is the sum of what the texts say.
  std::vector<std::string> lapTexts;
  float sum = 0.0f;
  for (float t : playerLapTimeArray) {
    lapTexts.push_back(LapText(t));
    sum += std::stof(lapTexts.back());
  }
  const std::string totalText = GeneralText(sum);
  const float totalTime = std::stof(totalText);
  // 2. Rank.
  const auto it = std::find(rankList.begin(), rankList.end(), "player");
  const int rank = it == rankList.end() ? 0 : static_cast<int>(it - rankList.begin()) + 1;
  const bool race = CurrentSingleRaceType() == SingleRaceType::RACE;
  // 3. Ring pass rate; 4. kills.
  const int ringRate = (race && HasRingManager()) ? RingPassedRate() : 0;
  const int normal = battleManager ? battleManager->NumOfKillForNormalGhost() : 0;
  const int rare = battleManager ? battleManager->NumOfKillForSeekerGhost() : 0;
  // 5. Clear and first-clear stones; 6. rank points; 7. ring and combo points.
  const GetRewardByStageClearStruct clear = CheckStageClear(totalTime, rank);
  const int rankPoint = calcOmbrahavenPointByRank(rank);
  const auto& reward = MasterData::Instance().rewardData;
  const int rings = RingsPassed();
  const int combo = RingMaxCombo();
  const int ringPoint = RewardInt(reward.ringBaseOmbrapoint_Array, stageIDNum) * rings;
  const int comboPoint = RewardInt(reward.ringBonusOmbrapoint_Array, stageIDNum) * combo;
  // 8. Challenges.
  challengeClearInThisRaceArray = {false, false, false};
  const GetRewardByChallengeClearStruct challenge =
      CheckChallengeClear(totalTime, rank, static_cast<float>(ringRate), static_cast<float>(normal + rare));
  // 9. Ghost points; 10. the shown total.
  const int normalPoint = race ? 0 : normal * RewardInt(reward.normalGhostBonus_Array, stageIDNum);
  const int rarePoint = race ? 0 : rare * RewardInt(reward.rareGhostBonus_Array, stageIDNum);
  const int shownTotal = race ? rankPoint + ringPoint + comboPoint : normalPoint + rarePoint;
  // 11. Pay: a hunt pays the rank, ring and combo points too, though its shown total leaves them out.
  if (GameManager* gm = GM()) {
    gm->SaveOmbrahavenPoint(rankPoint + ringPoint + comboPoint + normalPoint + rarePoint + challenge.getOmbraPoint);
    gm->SaveMagicStone(clear.getOmbraTicket + challenge.getOmbraTicket);
  }
  // 12. Records; 13. partnership; 14. cup flags; 15. save.
  CheckStageRecords(totalTime, rank, 0, static_cast<float>(ringRate), normal, rare);
  SaveDataManager* save = GameInstance::SaveDataManager();
  if (save) {
    save->AddPartnershipLevel(playerPartnerID);
    if (isLumethCup) {
      if (save->IsPartnersJoinedInLumethCup(playerPartnerID) && save->GetLumethCupADVPlayFlag(playerPartnerID))
        lumethCupADVPlayed = true;
      else save->SetPartnersJoinedInLumethCup(playerPartnerID, true);
    }
    save->Save();
  }
  // The record stays in memory, so the next save (every scene change saves) still writes it.
  const bool saved = save && save->LastSaveSucceeded();
  if (!saved) Error("ShowResult: the result could not be saved");
  Debug::Log(engine::Format("{0}result: time {1}, rank {2}, rings {3}%, kills {4} + {5}, points {6}, stones {7}",
                            kLog, totalText, rank, ringRate, normal, rare, shownTotal,
                            clear.getOmbraTicket + challenge.getOmbraTicket));
  // 16. The board.
  ResultSinglePlayerUIController::Params params;
  params.lapTimes = lapTexts;
  params.totalTime = totalText;
  params.rankDictionary = rankDictionary;
  params.missionClear = true;
  RewardInThisTimePanel::Params panel;
  panel.isRace = race;
  panel.rankNum = rank;
  panel.rankGetOmbraPointNum = rankPoint;
  panel.getRingNum = rings;
  panel.getRingGetOmbraPointNum = ringPoint;
  panel.ringMaxComboNum = combo;
  panel.ringMaxComboGetOmbraPointNum = comboPoint;
  panel.normalGhostKillNum = normal;
  panel.normalGhostKillGetOmbraPointNum = normalPoint;
  panel.rareGhostKillNum = rare;
  panel.rareGhostKillGetOmbraPointNum = rarePoint;
  for (int i = 0; i < 3; ++i) panel.challengeClearInThisRaceArray[i] = challengeClearInThisRaceArray[i] ? i + 1 : 0;
  panel.challengeClearInThisRaceGetOmbraPointNum = challenge.getOmbraPoint;
  panel.challengeClearInThisRaceGetOmbraTicketNum = challenge.getOmbraTicket;
  panel.totalOmbraPointNum = shownTotal;
  RewardInFirstTime::Params first;
  first.firstTimeGetOmbraTicketNum = clear.getOmbraTicket;
  if (UsingCupResultBoard()) {
    if (resultAtLumethCup) {
      resultAtLumethCup->challengeClearInThisRaceArray = challengeClearInThisRaceArray;
      resultAtLumethCup->SetParams(params);
      resultAtLumethCup->InitRewardInThisTimePanel(panel);
      resultAtLumethCup->InitRewardInFirstTimePanel(first);
      resultAtLumethCup->Show();
      if (!saved) resultAtLumethCup->ShowSaveFailedNotice();
    } else {
      Warn("ShowResult: the cup result board is not set");
    }
  } else if (result) {
    result->challengeClearInThisRaceArray = challengeClearInThisRaceArray;
    if (race) {
      result->SetParams(params);
    } else {
      result->SetGhostKills(normal, rare);
      result->SetTotalTime(totalTime);
    }
    result->InitRewardInThisTimePanel(panel);
    result->InitRewardInFirstTimePanel(first);
    result->Show();
    if (!saved) result->ShowSaveFailedNotice();
  } else {
    Warn("ShowResult: the result board is not set");
  }
  SetResultUIPositionAndAngle();
}

void SingleRaceSceneManager::SetResultUIPositionAndAngle() {
  engine::Component* board = UsingCupResultBoard() ? static_cast<engine::Component*>(resultAtLumethCup.get())
                                                   : static_cast<engine::Component*>(result.get());
  engine::Camera* camera = engine::Camera::main();
  if (!board || !camera || allPassPointList.size() < 2) return;
  PassPoint* a = nullptr;
  PassPoint* b = nullptr;
  const size_t n = allPassPointList.size();
  if (playerLaps == totalLapNum) {
    a = allPassPointList[n - 2].get();
    b = allPassPointList[n - 1].get();
  } else if (playerPassPointListCurrentIndex > 0 && playerPassPointListCurrentIndex < static_cast<int>(n)) {
    a = allPassPointList[playerPassPointListCurrentIndex - 1].get();
    b = allPassPointList[playerPassPointListCurrentIndex].get();
  } else {
    a = allPassPointList[0].get();
    b = allPassPointList[1].get();
  }
  if (!a || !b) return;
  const Vector3 d = (b->transform()->position() - a->transform()->position()).normalized();
  const float speed = magicBroomMove ? magicBroomMove->nowSpeed : 0.0f;
  const Vector3 c = camera->transform()->position();
  Vector3 p = c + d * (speed * Time::deltaTime() + 2.0f);
  p.y = c.y;
  board->transform()->SetPosition(p);
  board->transform()->SetRotation(Quaternion::LookRotation(d));
}

// ===========================================================================================
// Leaving the stage
// ===========================================================================================

void SingleRaceSceneManager::OnWandRaycastEnter(GameObject* hit) {
  GameObject* parent = ParentOf(hit, 1);
  if (!parent) return;
  const std::string& name = parent->name();
  if (name == "NextAdventureButton") SetResultHoverImages(true, false);
  else if (name == "RetryButton") SetResultHoverImages(false, true);
  else if (!pauseUI) return;
  else if (name == "RetryButtonInPause") SetActive(pauseUI->retryButtonOnImage, true);
  else if (name == "ToMyRoomButtonInPause") SetActive(pauseUI->toMyRoomButtonOnImage, true);
  else if (name == "PF_UI_ToManualButton") {
    SetActive(pauseUI->toManualButtonOnImage, true);
    pauseUI->ToManualButtonTextOn();
  }
}

void SingleRaceSceneManager::OnWandRaycastExit(GameObject* hit) {
  GameObject* parent = ParentOf(hit, 1);
  if (!parent) return;
  const std::string& name = parent->name();
  if (name == "NextAdventureButton" || name == "RetryButton") SetResultHoverImages(false, false);
  else if (!pauseUI) return;
  else if (name == "RetryButtonInPause") SetActive(pauseUI->retryButtonOnImage, false);
  else if (name == "ToMyRoomButtonInPause") SetActive(pauseUI->toMyRoomButtonOnImage, false);
  else if (name == "PF_UI_ToManualButton") {
    SetActive(pauseUI->toManualButtonOnImage, false);
    pauseUI->ToManualButtonTextOff();
  }
}

void SingleRaceSceneManager::OnWandTriggerDown(GameObject* hit) {
  if (!hit) return;
  if (AncestorNamed(hit, 1, "NextAdventureButton")) {
    if (isLumethCup) NextSceneLoadAtLumethCup();
    else NextSceneLoad();
  } else if (AncestorNamed(hit, 1, "RetryButton")) {
    RaceRetry();
  } else if (AncestorNamed(hit, 1, "RetryButtonInPause")) {
    Time::SetTimeScale(1.0f);
    RaceRetry();
  } else if (AncestorNamed(hit, 1, "ToMyRoomButtonInPause")) {
    Time::SetTimeScale(1.0f);
    LoadMyRoom(false);
  } else if (AncestorNamed(hit, 3, "PF_RewardInThisTimePanel")) {
    if (UsingCupResultBoard()) {
      if (resultAtLumethCup) resultAtLumethCup->OnClickBtnOKInRewardInThisTimePanel();
    } else if (result) {
      result->OnClickBtnOKInRewardInThisTimePanel();
    }
  } else if (AncestorNamed(hit, 3, "PF_RewardInFirstTime")) {
    if (UsingCupResultBoard()) {
      if (resultAtLumethCup) resultAtLumethCup->OnClickBtnOKInRewardInFirstTimePanel();
    } else if (result) {
      result->OnClickBtnOKInRewardInFirstTimePanel();
    }
  } else if (AncestorNamed(hit, 1, "BoxColliderScoreAndTaskList")) {
    if (UsingCupResultBoard()) {
      if (resultAtLumethCup) resultAtLumethCup->SwapScoreAndTaskList();
    } else if (result) {
      result->SwapScoreAndTaskList();
    }
  } else if (AncestorNamed(hit, 1, "PF_UI_ToManualButton")) {
    if (pauseUI) pauseUI->ShowManual();
  } else if (AncestorNamed(hit, 2, "CancelButtonInManual")) {
    if (pauseUI) pauseUI->HideManual();
  }
}

void SingleRaceSceneManager::NextSceneLoad() {
  SC_SceneType next = SC_SceneType::None;
  if (stageIDNum >= 1 && stageIDNum <= 12)
    next = static_cast<SC_SceneType>(static_cast<int>(SC_SceneType::SC_Episode_01_ReturnScene) + 2 * (stageIDNum - 1));
  else if (stageIDNum == 14)
    next = SC_SceneType::SC_Episode_14_ReturnScene;
  // No story scene follows this stage: back to the private room rather than a dead button.
  if (next == SC_SceneType::None) LoadMyRoom(false);
  else LoadScene(ISMS_SceneType::MS_Adventure_ja_JP, next, false);
}

void SingleRaceSceneManager::NextSceneLoadAtLumethCup() {
  SaveDataManager* save = GameInstance::SaveDataManager();
  if (!lumethCupADVPlayed) {
    if (playerPartnerID < 1 || playerPartnerID > 7) {
      Error(engine::Format("the cup partner {0} has no story scene", playerPartnerID));
      return;
    }
    if (save) save->SetLumethCupADVPlayFlag(playerPartnerID);
    LoadScene(ISMS_SceneType::MS_Adventure_ja_JP,
              static_cast<SC_SceneType>(static_cast<int>(SC_SceneType::SC_Episode_14_ReturnScene) + playerPartnerID),
              false);
  } else if (save && save->IsAllPartnersJoinedInLumethCup()) {
    LoadScene(ISMS_SceneType::MS_Adventure_ja_JP, SC_SceneType::SC_Episode_14_GoScene, true);
  } else {
    LoadMyRoom(false);
  }
}

void SingleRaceSceneManager::RaceRetry() {
  isRetry = true;
  LoadScene(ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP, CurrentChild(), false);
}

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
