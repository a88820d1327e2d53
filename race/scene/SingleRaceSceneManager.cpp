/*
 * Holds the shared state of a race, hunt or tutorial stage and passes most of the work to helper
 * objects that the constructor makes, each with a reference back to this manager. SceneInit
 * prepares the camera, the stage and the pointer, SceneStart begins the opening, Update runs the
 * frame, and Dispose and OnDestroy undo what was hooked up. Helpers reach one another through the
 * forwards here: RaceWarps calls SetPlayerNextTargetPassPoint, which lands in RaceProgress. Calls
 * for rings, course-out and voices are answered here and do nothing, or give an empty value, when
 * their manager is absent.
 */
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
#include "race/scene/RaceFrame.h"
#include "race/scene/RaceSetUp.h"
#include "race/scene/RaceProgress.h"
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

// The three keys must match those in from_json; a key renamed on one side only would be read back
// as an empty name.
void to_json(engine::Json& j, const SingleRaceSceneManager::RaceBGM& b) {
  j = engine::Json{{"sceneName", b.sceneName}, {"normalBGMName", b.normalBGMName}, {"finalLapBGMName", b.finalLapBGMName}};
}
// A missing key becomes an empty string instead of an error, so an entry may leave a name out. A
// key that is present with a value of another type still throws.
void from_json(const engine::Json& j, SingleRaceSceneManager::RaceBGM& b) {
  b.sceneName = j.value("sceneName", std::string());
  b.normalBGMName = j.value("normalBGMName", std::string());
  b.finalLapBGMName = j.value("finalLapBGMName", std::string());
}

// Valid indexes run from 0 for "a" to 25 for "z".
const std::vector<std::string> SingleRaceSceneManager::alphabetArray = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};

// Each concern of the stage lives in a class of its own; the manager holds the shared state.
SingleRaceSceneManager::SingleRaceSceneManager()
    : frame_(std::make_unique<RaceFrame>(*this)),
      setUp_(std::make_unique<RaceSetUp>(*this)),
      progress_(std::make_unique<RaceProgress>(*this)),
      ending_(std::make_unique<RaceEnding>(*this)),
      warps_(std::make_unique<RaceWarps>(*this)),
      leaving_(std::make_unique<RaceLeaving>(*this)),
      ranking_(std::make_unique<RaceRanking>(*this)),
      results_(std::make_unique<RaceResults>(*this)) {
  // Room for the starts a branching section offers, taken before the race flies.
  targetPassPointInPlayerNoTargetPassPointModeList.reserve(RaceProgress::kBranchRoom);
}

// The helpers are members, so they are still alive while this body runs and the call can reach
// RaceFrame.
SingleRaceSceneManager::~SingleRaceSceneManager() { RemoveDeviceOperationEvent(); }

// Lists the settings that come with the scene. The quoted names are the keys of the stored values,
// so renaming a member is harmless to the data only while its key stays the same. Objects found
// during set-up, such as the ring and course-out managers, are not listed.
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

// Each enabling starts a loop with a generation number of its own, by which it can be told from a
// loop that an earlier enabling started.
void SingleRaceSceneManager::OnEnable() { StartRoutine(EndOfFrameLoop(frame_->NextEndOfFrameGeneration())); }

// Killing the linked tweens matters most after the tutorial: the delayed logo and its fade hold a
// pointer to the RaceWarps object that this manager owns, and would otherwise run after it was
// deleted. The animator controller is still present here only if Dispose did not run before.
void SingleRaceSceneManager::OnDestroy() {
  RemoveDeviceOperationEvent();
  Tweens::KillLinked(this);
  if (animatorUpdateController) animatorUpdateController->Dispose();
}

// Runs the whole preparation of the stage in a fixed order: camera, kind of stage, stage
// parameters, the objects of that kind, and then the parts common to all kinds. Later steps read
// members that earlier ones set, so moving a line can leave a step with a default value.
engine::Task<> SingleRaceSceneManager::SceneInit() {
  // The map loads after this object is created, so its origin marker is looked for again now.
  ToDisableObject("PF_SingleRaceCPUPassPoint_Origin");
  // Sets isMultiCameraMode, which InitShowItemUIService reads, so it has to come before the set-up
  // of the race objects.
  SetUpCameraForMap();
  InitDeviceOperationEvent();
  // Settled before the branches because it decides which set-up runs and whether the partners'
  // animators are gathered below.
  isTutorial = CheckIsTutorial();
  if (isTutorial) {
    // The tutorial does not go through GetStageSettingParameter, so its single lap and its type
    // are set by hand. With the type already set, CurrentSingleRaceType does not look at the
    // scene's name.
    totalLapNum = 1;
    currentSingleRaceType = SingleRaceType::RACE;
    InitAtTutorial();
  } else {
    // The cup flag and the stage number are in their members before the stage's parameters are
    // fetched and before the objects are set up; InitIngameVoiceManager, for one, hands the cup
    // flag on.
    isLumethCup = CheckThisRaceIsLumethCup();
    stageIDNum = GetStageIDNum();
    GetStageSettingParameter();
    CheckTheTypeOfThisScene();
    // Whatever is not a hunt is set up as a race.
    if (CurrentSingleRaceType() == SingleRaceType::HUNT) InitAtHunt();
    else InitAtRace();
    if (isNPCObserveMode) InitNPCObserveMode();
  }
  // Comes after both branches, so that the objects found by the set-up are there to be referred
  // to.
  InitReferenceToUpdateObject();

  // The trail, the top display and the hunt display start hidden; they are switched off only now,
  // after the set-up has had them in the state the scene gave them.
  if (playerPartnerBroomTrail) playerPartnerBroomTrail->gameObject()->SetActive(false);
  if (raceUITop) raceUITop->gameObject()->SetActive(false);
  if (!isTutorial && battleManager)
    if (GameObject* hud = battleManager->HuntUIObject()) hud->SetActive(false);
  if (isActiveDebugPanel) InitDebugPanel();
  // Dispose stops this sound by the same container and clip, so the two calls must be changed
  // together.
  if (AudioManager* audio = Audio()) audio->PlayAmbient(AudioContainerType::MasterScene, kWindAmbient, 0.0f);

  // Looked up once, at set-up. Without a GameInstance pointer manager the member keeps its earlier
  // value, and the check below decides whether boards can be pressed.
  if (UIRaycastManager* pointers = GameInstance::UIRaycastManager()) wandUIRaycaster = pointers->DominantHandRaycaster;
  if (wandUIRaycaster) {
    // The lambdas hold a bare pointer to this manager, so they must not be called after it is
    // destroyed. Each one leads through a forward to RaceLeaving.
    wandUIRaycaster->AddOnRaycastEnterEvent([this](GameObject* hit) { OnWandRaycastEnter(hit); }, this);
    wandUIRaycaster->AddOnRaycastExitEvent([this](GameObject* hit) { OnWandRaycastExit(hit); }, this);
    wandUIRaycaster->AddOnTriggerDownEvent([this](GameObject* hit) { OnWandTriggerDown(hit); }, this);
  } else {
    Warn("no dominant-hand pointer; the result and pause boards cannot be pressed");
  }

  // In the tutorial no controller is made, which is why OnDestroy and Dispose test the pointer
  // before they use it.
  if (!isTutorial) {
    std::vector<Ref<engine::Animator>> animators;
    // Partners that are null or have no animator below them are passed over, so the list can be
    // shorter than the number of partners. Each animator is disabled before it is handed over,
    // which leaves its updating to the controller.
    auto take = [&](SingleRacePartner* partner) {
      if (!partner) return;
      if (engine::Animator* a = partner->gameObject()->GetComponentInChildren<engine::Animator>()) {
        a->SetEnabled(false);
        animators.emplace_back(a);
      }
    };
    // The player's partner goes in first, so its animator has index 0 when there is one; otherwise
    // index 0 belongs to the first NPC partner that has an animator.
    take(partnerOfPlayer.get());
    for (auto& p : npcPartnerList) take(p.get());
    // The list is moved into the controller and must not be used here afterwards. A controller is
    // made even when no animator was found.
    animatorUpdateController = std::make_unique<AnimatorUpdateController>(std::move(animators));
  }
  Debug::Log(engine::Format("{0}set-up done: {1}, stage {2}, {3} laps, {4} racers, {5} driven objects, {6} late",
                            kLog, engine::EnumName(currentSingleRaceType), stageIDNum, totalLapNum,
                            numOfNPCInThisRace, updateObjectList.size(), lateUpdateObjectList.size()));
  // Nothing above awaits, so once started the set-up runs through without a break between frames.
  // This statement is what makes the function a coroutine that returns a Task.
  co_return;
}

// The tutorial leaves at once, so it gets neither the pre-race sequence nor a playerScreenWipe
// from here. Outside the tutorial a missing sequence gives a warning and the method still goes on
// to find the wipe.
void SingleRaceSceneManager::SceneStart() {
  if (isTutorial) return;
  if (preRaceDM) preRaceDM->StartDirection();
  else Warn("SceneStart: no pre-race sequence to start");
  playerScreenWipe = engine::FindObjectOfType<PlayerScreenWipe>(true);
}

// Puts back what outlasts the stage, such as sounds in the master scene and the player's rig, and
// lets go of what the stage made. OnDestroy may follow, so what is released here must stand being
// released again or be cleared.
void SingleRaceSceneManager::Dispose() {
  if (AudioManager* audio = Audio()) audio->StopAmbient(AudioContainerType::MasterScene, kWindAmbient);
  StopCourseOutAlarm();
  // The rig belongs to the game manager and not to this scene, so a turn left on its first child
  // would carry over into the next scene. The child list is checked first because index 0 of an
  // empty list is invalid.
  if (GameManager* gm = GM(); gm && gm->PlayerObject) {
    Transform* rig = gm->PlayerObject->transform();
    if (!rig->children().empty()) rig->children()[0]->SetLocalRotation(Quaternion::identity());
  }
  if (frontDisplayCamera) engine::Object::Destroy(frontDisplayCamera.get());
  // On a retry the flag is kept, so the restarted stage still knows that it was entered from the
  // cup's partner selection; any other way out clears it.
  if (!isRetry) isFromLumethCupPartnerSelect = false;
  // Reset after disposing, so that the check in OnDestroy finds null and does not dispose the
  // controller a second time.
  if (animatorUpdateController) {
    animatorUpdateController->Dispose();
    animatorUpdateController.reset();
  }
  RemoveDeviceOperationEvent();
}

// Works the type out on the first call and remembers it, so later calls do not depend on the
// scene's name. SC_SinglePlayer_Map_04_Hunt contains "_Hunt" and gives HUNT, while
// SC_SinglePlayer_Map_03 gives RACE. A type set beforehand, as in the tutorial, is returned
// unchanged.
SingleRaceSceneManager::SingleRaceType SingleRaceSceneManager::CurrentSingleRaceType() {
  if (currentSingleRaceType == SingleRaceType::NONE)
    currentSingleRaceType =
        CurrentChildName().find("_Hunt") != std::string::npos ? SingleRaceType::HUNT : SingleRaceType::RACE;
  return currentSingleRaceType;
}

// Chooses the view distance, the background and the camera mode by map, then applies them to the
// main camera and the rig's CameraSwitch. Map_03 gets 6000, a solid colour and a single camera;
// Map_05 gets 6000, the skybox and several cameras; a map without a case gets 5000, a solid colour
// and a single camera.
void SingleRaceSceneManager::SetUpCameraForMap() {
  CameraSwitch* cameraSwitch = nullptr;
  if (GameManager* gm = GM(); gm && gm->PlayerObject)
    cameraSwitch = gm->PlayerObject->GetComponentInChildren<CameraSwitch>(true);
  // The rig's own main camera is preferred; the engine's main camera stands in when there is no
  // player object, no switch or no camera on the switch.
  engine::Camera* mainCamera = (cameraSwitch && cameraSwitch->mainCameara) ? cameraSwitch->mainCameara.get()
                                                                           : engine::Camera::main();
  // These values hold for each map that has no case below, so a new map needs a case only if it
  // differs from them.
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
    // For these maps the four values belong together: the local flag multi must agree with the
    // camera mode, since other steps read the flag and not the switch.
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
  // The mode goes to the switch only after the main camera has its clip plane; without a switch
  // the mode is dropped with a warning.
  if (cameraSwitch) cameraSwitch->SetCameraMode(mode);
  else Warn("the player rig has no CameraSwitch");
  // Stored even when no CameraSwitch was found, so the flag tells what the map asks for and not
  // what the rig managed to do.
  isMultiCameraMode = multi;
}

// ===========================================================================================
// Frame
// ===========================================================================================

void SingleRaceSceneManager::InitReferenceToUpdateObject() { frame_->InitReferenceToUpdateObject(); }

void SingleRaceSceneManager::Update() { frame_->Update(); }

// Hands back RaceFrame's task as it is. This function is no coroutine itself, so it adds no extra
// step between the loop and the routine that runs it.
engine::Task<> SingleRaceSceneManager::EndOfFrameLoop(int generation) { return frame_->EndOfFrameLoop(generation); }

void SingleRaceSceneManager::PauseUpdate() { frame_->PauseUpdate(); }

void SingleRaceSceneManager::RaceStart() { frame_->RaceStart(); }

void SingleRaceSceneManager::UpdateWindNoise() { frame_->UpdateWindNoise(); }

// ---- Pause ----------------------------------------------------------------------------------

void SingleRaceSceneManager::CheckPause() { frame_->CheckPause(); }

void SingleRaceSceneManager::PauseStart() { frame_->PauseStart(); }

void SingleRaceSceneManager::PauseEnd() { frame_->PauseEnd(); }

// Called once by SceneInit, before the stage's objects exist. A device event that arrives early
// therefore meets a manager whose members may still be null.
void SingleRaceSceneManager::InitDeviceOperationEvent() { frame_->InitDeviceOperationEvent(); }

// Reached from Dispose, OnDestroy and the destructor, so it can run several times for one stage
// and must accept having nothing left to remove.
void SingleRaceSceneManager::RemoveDeviceOperationEvent() { frame_->RemoveDeviceOperationEvent(); }

void SingleRaceSceneManager::HMDMounted() { frame_->HMDMounted(); }

void SingleRaceSceneManager::HMDUnmounted() { frame_->HMDUnmounted(); }

void SingleRaceSceneManager::InputFocusAcquired() { frame_->InputFocusAcquired(); }

void SingleRaceSceneManager::InputFocusLost() { frame_->InputFocusLost(); }

void SingleRaceSceneManager::PauseStartByDeviceOperation() { frame_->PauseStartByDeviceOperation(); }

void SingleRaceSceneManager::ScheduleDeviceResume(float seconds) { frame_->ScheduleDeviceResume(seconds); }

void SingleRaceSceneManager::PauseEndByDeviceOperation() { frame_->PauseEndByDeviceOperation(); }

// ---- Wand pointer ---------------------------------------------------------------------------

bool SingleRaceSceneManager::UsingCupResultBoard() const { return results_->UsingCupResultBoard(); }

// Goes to RaceResults, not to RaceFrame like its neighbours, because the images are part of the
// result board.
void SingleRaceSceneManager::SetResultHoverImages(bool next, bool retry) { results_->SetResultHoverImages(next, retry); }

void SingleRaceSceneManager::StartButtonSelectWithWandMode() { frame_->StartButtonSelectWithWandMode(); }

void SingleRaceSceneManager::EndButtonSelectWithWandMode() { frame_->EndButtonSelectWithWandMode(); }

bool SingleRaceSceneManager::CheckTriggerButtonDown() const { return frame_->CheckTriggerButtonDown(); }

bool SingleRaceSceneManager::CheckTriggerButtonPress() const { return frame_->CheckTriggerButtonPress(); }

// ---- Music ----------------------------------------------------------------------------------

std::string SingleRaceSceneManager::GetNormalBGMName() const { return frame_->GetNormalBGMName(); }

std::string SingleRaceSceneManager::GetFinalLapBGMName() const { return frame_->GetFinalLapBGMName(); }

void SingleRaceSceneManager::PlayNormalBGM() { frame_->PlayNormalBGM(); }

void SingleRaceSceneManager::PlayTutorialBGM() { frame_->PlayTutorialBGM(); }

// ===========================================================================================
// Stage parameters
// ===========================================================================================

int SingleRaceSceneManager::GetStageIDNumInMapDependent() const { return setUp_->GetStageIDNumInMapDependent(); }

int SingleRaceSceneManager::GetStageIDNum() const { return setUp_->GetStageIDNum(); }

bool SingleRaceSceneManager::CheckThisRaceIsLumethCup() const { return setUp_->CheckThisRaceIsLumethCup(); }

void SingleRaceSceneManager::CheckTheTypeOfThisScene() { setUp_->CheckTheTypeOfThisScene(); }

int SingleRaceSceneManager::GetAdjustTotalNumOfRings() const { return setUp_->GetAdjustTotalNumOfRings(); }

float SingleRaceSceneManager::GetDistanceOfRunAfterGoalMax() const { return setUp_->GetDistanceOfRunAfterGoalMax(); }

void SingleRaceSceneManager::GetStageSettingParameter() { setUp_->GetStageSettingParameter(); }

void SingleRaceSceneManager::SelectNPCPartnerInLumethCup() { setUp_->SelectNPCPartnerInLumethCup(); }

// Shuffles in place by swapping each position with a random one at or after it, so a position that
// has been filled is not touched again. With four entries, index 0 draws from 0 to 3, index 1 from
// 1 to 3, and index 3 can only draw itself. An empty list is left as it is.
void SingleRaceSceneManager::ListShuffle(std::vector<int>& list) {
  const int n = static_cast<int>(list.size());
  for (int index = 0; index < n; ++index) {
    // The upper bound has to be exclusive, as n is one past the last entry. Drawing from index
    // instead of 0 is what keeps the possible orders equally likely.
    const int j = engine::Random::Range(index, n);
    std::swap(list[index], list[j]);
  }
}

// ===========================================================================================
// Set-up
// ===========================================================================================

bool SingleRaceSceneManager::CheckIsTutorial() const { return setUp_->CheckIsTutorial(); }

// Writes one forwarding body for each name in the list: InitNPC becomes a manager method that
// calls setUp_->InitNPC(). A step added to the list therefore needs only its body in RaceSetUp,
// and a step removed there disappears here too.
#define RACE_SET_UP_FORWARD(name) \
  void SingleRaceSceneManager::name() { setUp_->name(); }
RACE_SET_UP_STEPS(RACE_SET_UP_FORWARD)
#undef RACE_SET_UP_FORWARD

void SingleRaceSceneManager::ToDisableObject(const std::string& objectName) {
  // A name that is not found is passed over without a message. Awake depends on this, since it
  // asks for the origin marker before the map is loaded and SceneInit asks again.
  if (GameObject* go = GameObject::Find(objectName)) go->SetActive(false);
}

void SingleRaceSceneManager::SetDebugText(int number, const std::string& text) { setUp_->SetDebugText(number, text); }

// ===========================================================================================
// Pass points, laps and times
// ===========================================================================================

bool SingleRaceSceneManager::IsPlayerPassTargetPassPoint() { return progress_->IsPlayerPassTargetPassPoint(); }

bool SingleRaceSceneManager::IsPlayerPassTargetPassPointAtWarp() { return progress_->IsPlayerPassTargetPassPointAtWarp(); }

bool SingleRaceSceneManager::CheckArrivePassPoint() { return progress_->CheckArrivePassPoint(); }

void SingleRaceSceneManager::UpdatePlayerMonitorPassPoint() { progress_->UpdatePlayerMonitorPassPoint(); }

void SingleRaceSceneManager::PlayerArrivePassPoint() { progress_->PlayerArrivePassPoint(); }

// StartWarp calls this before it sends the broom off, so playerTargetPassPoint must hold the new
// target by the time the call returns.
void SingleRaceSceneManager::SetPlayerNextTargetPassPoint() { progress_->SetPlayerNextTargetPassPoint(); }

void SingleRaceSceneManager::SetTargetPassPointInNoTargetPassPointMode() { progress_->SetTargetPassPointInNoTargetPassPointMode(); }

bool SingleRaceSceneManager::CheckAllCourceManagerCurrentSectioIDSame() const { return progress_->CheckAllCourceManagerCurrentSectioIDSame(); }

void SingleRaceSceneManager::BranchRouteSelectionInLeyRingManager() { progress_->BranchRouteSelectionInLeyRingManager(); }

void SingleRaceSceneManager::ResetPlayerTargetPassPoint() { progress_->ResetPlayerTargetPassPoint(); }

void SingleRaceSceneManager::SetLapTime() { progress_->SetLapTime(); }

void SingleRaceSceneManager::UpdateTimeDisplay() { progress_->UpdateTimeDisplay(); }

void SingleRaceSceneManager::UpdateTotalTime() { progress_->UpdateTotalTime(); }

void SingleRaceSceneManager::PlaySoundAtEachLap(int lap) { progress_->PlaySoundAtEachLap(lap); }

void SingleRaceSceneManager::PlayFastBGM() { progress_->PlayFastBGM(); }

PassPoint* SingleRaceSceneManager::GetTargetPassPoint() const { return progress_->GetTargetPassPoint(); }

bool SingleRaceSceneManager::IsCourseRound() const { return progress_->IsCourseRound(); }

PassPoint* SingleRaceSceneManager::GetPassPointByID(int id) const { return progress_->GetPassPointByID(id); }

int SingleRaceSceneManager::GetNextUnitNum() const { return progress_->GetNextUnitNum(); }

float SingleRaceSceneManager::DistanceToGoal(const PassPoint* passPoint) {
  // No pass point gives 0, the same number as a point on the goal itself, so a caller that has to
  // tell them apart must test the pointer first.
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

// Takes the section with the entrance, not the one with the exit; the exit's section is worked out
// from the links of its end point.
void SingleRaceSceneManager::MoveWarpCameraAndWarpTexture(const std::string& sectionID) { warps_->MoveWarpCameraAndWarpTexture(sectionID); }

// May return an empty string, for instance when the section's end point has no link, so the result
// is not always a usable section.
std::string SingleRaceSceneManager::GetNextSectionIDInWarpEntrance(const std::string& sectionID) const { return warps_->GetNextSectionIDInWarpEntrance(sectionID); }

GameObject* SingleRaceSceneManager::GetWarpExitPassPoint(const std::string& sectionID) const { return warps_->GetWarpExitPassPoint(sectionID); }

GameObject* SingleRaceSceneManager::GetWarpEntrancePassPoint(const std::string& sectionID) const { return warps_->GetWarpEntrancePassPoint(sectionID); }

// Reads the pass point list and the player's first target, so both have to be filled before this
// step. SwitchField knows only the fields that were gathered here.
void SingleRaceSceneManager::InitSwitchField() { warps_->InitSwitchField(); }

void SingleRaceSceneManager::SwitchField(const std::string& fieldName) { warps_->SwitchField(fieldName); }

bool SingleRaceSceneManager::isCheckExistFieldNameInDictionary(const std::string& fieldName) const { return warps_->isCheckExistFieldNameInDictionary(fieldName); }

// Must be followed by EndWarp: until then pausing is blocked, and the stored offsets of the top
// display and the partner wait to be applied.
void SingleRaceSceneManager::StartWarp() { warps_->StartWarp(); }

// Uses the target that StartWarp chose to pick the field, so the target must not be changed in
// between without meaning to change the field as well.
void SingleRaceSceneManager::EndWarp() { warps_->EndWarp(); }

// Has to run before ShowTittleLogo: it finds the sprite and puts the alpha at 0, from which the
// fade starts.
void SingleRaceSceneManager::InitTittleLogo() { warps_->InitTittleLogo(); }

void SingleRaceSceneManager::InitVelmarune() { warps_->InitVelmarune(); }

// Needs no further call to finish: the logo and the return to the adventure scene follow from
// timers started in RaceWarps. The timers are linked to this manager and end with it.
void SingleRaceSceneManager::ToFreeFlight() { warps_->ToFreeFlight(); }

void SingleRaceSceneManager::PlayVelmarune() { warps_->PlayVelmarune(); }

// Sends the finish flag before it starts the fade, so calling it has an effect beyond the logo.
void SingleRaceSceneManager::ShowTittleLogo() { warps_->ShowTittleLogo(); }

void SingleRaceSceneManager::SetTitleLogoAlpha() { warps_->SetTitleLogoAlpha(); }

// ===========================================================================================
// Race end and the run after the goal
// ===========================================================================================

void SingleRaceSceneManager::RaceEnd() { ending_->RaceEnd(); }

void SingleRaceSceneManager::StopNPC() { ending_->StopNPC(); }

void SingleRaceSceneManager::BroadcastEndOfRaceToNPC() { ending_->BroadcastEndOfRaceToNPC(); }

// Besides the end of a race, the tutorial's title logo comes through here, so it must work in a
// stage without NPC racers.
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
  // Both pointers are tested, so a stage without rings or a section without a pass point simply
  // skips the change. The other ring and course-out calls follow the same pattern.
  if (leyRingManager && passPoint) leyRingManager->ChangeUnitByOther(passPoint, isWarp);
}
std::string SingleRaceSceneManager::RingCurrentSectionID() const {
  // An empty string means that there is no ring manager; HasRingManager tells this case from a
  // manager that has not entered a section.
  return leyRingManager ? leyRingManager->currentSectionID : std::string();
}
void SingleRaceSceneManager::RingFinishRace() {
  // Only raises the flag. Nothing in this class lowers it again, so it holds for the rest of the
  // stage.
  if (leyRingManager) leyRingManager->isFinishRace = true;
}
bool SingleRaceSceneManager::HasRingManager() const { return static_cast<bool>(leyRingManager); }
// The count held in numForAdjustTotalNumOfRings is passed along to correct the total. Without a
// ring manager the rate is 0, which looks the same as a race in which no ring was passed.
int SingleRaceSceneManager::RingPassedRate() const {
  return leyRingManager ? leyRingManager->GetRingPassedRate(numForAdjustTotalNumOfRings) : 0;
}
int SingleRaceSceneManager::RingsPassed() const { return leyRingManager ? leyRingManager->GetRingsPassedNum() : 0; }
int SingleRaceSceneManager::RingMaxCombo() const { return leyRingManager ? leyRingManager->maxComboCount : 0; }
// The rate is fetched at the moment of the call, so the display does not follow rings passed later
// unless this is called again.
void SingleRaceSceneManager::ShowRingPassedRate() {
  if (leyRIngComboUI) leyRIngComboUI->ShowRingPassedRate(RingPassedRate());
}
void SingleRaceSceneManager::HideRingPassedRate() {
  if (leyRIngComboUI) leyRIngComboUI->HideRingPassedRate();
}
// Tells the course-out manager of a pass point; CourseOutEnterNextUnit is the separate call for
// entering the next unit, and neither implies the other here.
void SingleRaceSceneManager::CourseOutUpdatePassPoint(PassPoint* passPoint) {
  if (courseOutManager && passPoint) courseOutManager->UpdatePassPoint(passPoint);
}
void SingleRaceSceneManager::CourseOutEnterNextUnit(PassPoint* passPoint) {
  if (courseOutManager && passPoint) courseOutManager->EnterNextUnit(passPoint);
}
// Kept apart from RingCurrentSectionID because the two managers each track a section of their own,
// and the two need not agree at a given moment.
std::string SingleRaceSceneManager::CourseOutCurrentSectionID() const {
  return courseOutManager ? courseOutManager->currentSectionID : std::string();
}
void SingleRaceSceneManager::CourseOutRaceFinishAction() {
  if (courseOutManager) courseOutManager->RaceFinishAction();
}
// Dispose calls this so that an alarm which is still sounding does not go on after the stage is
// left.
void SingleRaceSceneManager::StopCourseOutAlarm() {
  if (courseOutManager) courseOutManager->StopCourseOutAlart();
}
void SingleRaceSceneManager::UpdateRankChangeVoice(bool enabled) {
  if (inGameVoiceManager) inGameVoiceManager->UpdateRankChangeVoiceFlag(enabled);
}
// Takes the number of laps still to go, not the number of the current lap; the second argument of
// LapNo is fixed at 0 for calls from here.
void SingleRaceSceneManager::VoiceLapNo(int lapsLeft) {
  if (inGameVoiceManager) inGameVoiceManager->LapNo(lapsLeft, 0);
}
void SingleRaceSceneManager::VoiceChangeRank(int rank, bool up, const std::string& racerName) {
  if (inGameVoiceManager) inGameVoiceManager->ChangeRank(rank, up, racerName);
}
// Here the partner's character key comes first and the racer's ID second. Both are plain integers,
// so the compiler will not notice if they are swapped.
void SingleRaceSceneManager::VoiceCPUApproachedPlayer(int partnerCharacterKey, int npcID) {
  if (inGameVoiceManager) inGameVoiceManager->CPUApproachedPlayer(partnerCharacterKey, npcID);
}
void SingleRaceSceneManager::VoiceCPUOverTakePlayer(int npcID) {
  if (inGameVoiceManager) inGameVoiceManager->CPUOverTakePlayerVoice(npcID);
}

// Needs the finished pass point list, because Init receives it and the items are deployed straight
// afterwards. Init must come before DeployItem, which takes no arguments and so relies on what
// Init was given.
void SingleRaceSceneManager::InitItem() {
  itemGenerateManager = FindOn<ItemGenerateManager>(ItemGenerateManager::kObjectName, "InitItem");
  if (itemGenerateManager) {
    itemGenerateManager->Init(allPassPointList);
    itemGenerateManager->DeployItem();
  }
}

// Hands over the magic effect manager as it stands now, so InitDealMagicEffectManager has to run
// first; otherwise Init receives null. The pointer is borrowed and stays owned elsewhere.
void SingleRaceSceneManager::InitObstacleManager() {
  obstacleManager = FindType<SinglePlayObstacleManager>("SinglePlayObstacleManager", "InitObstacleManager");
  if (obstacleManager) obstacleManager->Init(dealMagicEffectManager.get());
}

// The argument follows the camera mode, 5 with several cameras and 0 with one, so
// isMultiCameraMode must already be set by SetUpCameraForMap.
void SingleRaceSceneManager::InitShowItemUIService() {
  showItemUIService = FindType<ShowItemUIService>("ShowItemUIService", "InitShowItemUIService");
  if (showItemUIService) showItemUIService->Init(isMultiCameraMode ? 5 : 0);
}

void SingleRaceSceneManager::InitLeyRingManager() {
  leyRingManager = FindType<LeyRingManager>("LeyRingManager", "InitLeyRingManager");
  if (leyRingManager) leyRingManager->Init();
  // Looked for whether or not a ring manager was found, and may stay null, so users of this member
  // have to test it.
  decelerationDetection = engine::FindObjectOfType<DecelerationDetection>();
}

// The rules of leaving the course and their display are two objects with a step each, so one can
// be missing while the other still works.
void SingleRaceSceneManager::InitCourseOutManager() {
  courseOutManager = FindType<CourseOutManager>("CourseOutManager", "InitCourseOutManager");
  if (courseOutManager) courseOutManager->Init();
}

void SingleRaceSceneManager::InitCourseOutUIManager() {
  courseOutUIManager = FindType<CourseOutUIManager>("CourseOutUIManager", "InitCourseOutUIManager");
  if (courseOutUIManager) courseOutUIManager->Init();
}

// Only the pointer is kept, as there is no Init to call; ShowRingPassedRate and HideRingPassedRate
// test it on each use.
void SingleRaceSceneManager::InitLeyRIngComboUI() {
  leyRIngComboUI = FindType<LeyRIngComboUIManager>("LeyRIngComboUIManager", "InitLeyRIngComboUI");
}

// Passes on isLumethCup and isTutorial as they are now. SceneInit settles both before the set-up
// branches, and a later change would not reach the voice manager through this call.
void SingleRaceSceneManager::InitIngameVoiceManager() {
  inGameVoiceManager = FindOn<InGameVoiceManager>(InGameVoiceManager::kObjectName, "InitIngameVoiceManager");
  if (inGameVoiceManager) inGameVoiceManager->InitSingleRaceSceneManager(isLumethCup, isTutorial);
}
