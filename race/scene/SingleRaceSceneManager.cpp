#include "race/scene/SingleRaceSceneManager.h"

#include "engine/Registry.h"
#include "flight/effects/AnimatorUpdateController.h"
#include "flight/effects/BroomTrailController.h"
#include "race/result/ResultSinglePlayerUIController.h"
#include "race/result/ResultSinglePlayerUIControllerAtLumethCup.h"
#include "race/boards/SinglePlayPauseUI.h"
#include "race/boards/SinglePlayFinishUI.h"
#include "race/hud/SingleRaceUITop.h"
#include "race/scene/RunningAfterTheGoal.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"

ENGINE_REGISTER_COMPONENT(SingleRaceSceneManager)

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

SingleRaceSceneManager::SingleRaceSceneManager() = default;
SingleRaceSceneManager::~SingleRaceSceneManager() = default;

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
}

engine::Task<> SingleRaceSceneManager::EndOfFrameLoop() { co_return; }
void SingleRaceSceneManager::RemoveDeviceOperationEvent() {}
void SingleRaceSceneManager::ScheduleDeviceResume(float) {}
bool SingleRaceSceneManager::UsingCupResultBoard() const { return false; }

engine::Task<> SingleRaceSceneManager::SceneInit() { co_return; }
void SingleRaceSceneManager::SceneStart() {}
void SingleRaceSceneManager::Dispose() {}
SingleRaceSceneManager::SingleRaceType SingleRaceSceneManager::CurrentSingleRaceType() { return {}; }
void SingleRaceSceneManager::InitReferenceToUpdateObject() {}
void SingleRaceSceneManager::RaceStart() {}
void SingleRaceSceneManager::CheckPause() {}
void SingleRaceSceneManager::PauseStart() {}
void SingleRaceSceneManager::PauseEnd() {}
void SingleRaceSceneManager::PauseStartByDeviceOperation() {}
void SingleRaceSceneManager::PauseEndByDeviceOperation() {}
void SingleRaceSceneManager::HMDMounted() {}
void SingleRaceSceneManager::HMDUnmounted() {}
void SingleRaceSceneManager::InputFocusAcquired() {}
void SingleRaceSceneManager::InputFocusLost() {}
void SingleRaceSceneManager::InitDeviceOperationEvent() {}
void SingleRaceSceneManager::StartButtonSelectWithWandMode() {}
void SingleRaceSceneManager::EndButtonSelectWithWandMode() {}
void SingleRaceSceneManager::UpdateWindNoise() {}
void SingleRaceSceneManager::PlayNormalBGM() {}
void SingleRaceSceneManager::PlayTutorialBGM() {}
std::string SingleRaceSceneManager::GetNormalBGMName() const { return {}; }
std::string SingleRaceSceneManager::GetFinalLapBGMName() const { return {}; }
bool SingleRaceSceneManager::CheckTriggerButtonDown() const { return false; }
bool SingleRaceSceneManager::CheckTriggerButtonPress() const { return false; }
void SingleRaceSceneManager::PauseUpdate() {}
int SingleRaceSceneManager::GetStageIDNum() const { return 0; }
int SingleRaceSceneManager::GetStageIDNumInMapDependent() const { return 0; }
bool SingleRaceSceneManager::CheckThisRaceIsLumethCup() const { return false; }
void SingleRaceSceneManager::CheckTheTypeOfThisScene() {}
void SingleRaceSceneManager::GetStageSettingParameter() {}
int SingleRaceSceneManager::GetAdjustTotalNumOfRings() const { return 0; }
float SingleRaceSceneManager::GetDistanceOfRunAfterGoalMax() const { return 0.0f; }
void SingleRaceSceneManager::SelectNPCPartnerInLumethCup() {}
void SingleRaceSceneManager::ListShuffle(std::vector<int>& list) {}
bool SingleRaceSceneManager::CheckIsTutorial() const { return false; }
void SingleRaceSceneManager::InitAtRace() {}
void SingleRaceSceneManager::InitAtHunt() {}
void SingleRaceSceneManager::InitAtTutorial() {}
void SingleRaceSceneManager::InitPassPoint() {}
void SingleRaceSceneManager::InitNPC() {}
void SingleRaceSceneManager::InitItem() {}
void SingleRaceSceneManager::InitPlayer() {}
void SingleRaceSceneManager::InitRaceBroom() {}
void SingleRaceSceneManager::InitButtonSelectWithWand() {}
void SingleRaceSceneManager::InitPositionFlyer() {}
void SingleRaceSceneManager::InitPositionFlyerAtHunt() {}
void SingleRaceSceneManager::InitPartner() {}
void SingleRaceSceneManager::InitStartManager() {}
void SingleRaceSceneManager::InitRank() {}
void SingleRaceSceneManager::InitRaceUITop() {}
void SingleRaceSceneManager::InitRankDisplay() {}
void SingleRaceSceneManager::InitTime() {}
void SingleRaceSceneManager::InitMiniMapCurveLine() {}
void SingleRaceSceneManager::InitPauseUI() {}
void SingleRaceSceneManager::InitFinishUI() {}
void SingleRaceSceneManager::InitRankDictionary() {}
void SingleRaceSceneManager::InitChildSceneManager() {}
void SingleRaceSceneManager::DisableUnnecessaryObjectsInInitAtRace() {}
void SingleRaceSceneManager::DisableUnnecessaryObjectsInInitAtHunt() {}
void SingleRaceSceneManager::DisableUnnecessaryObjectsInInitAtTutorial() {}
void SingleRaceSceneManager::InitBattle() {}
void SingleRaceSceneManager::InitPreRaceManager() {}
void SingleRaceSceneManager::InitPreRaceManagerHunt() {}
void SingleRaceSceneManager::InitDealMagicEffectManager() {}
void SingleRaceSceneManager::InitObstacleManager() {}
void SingleRaceSceneManager::InitAnimationManager() {}
void SingleRaceSceneManager::InitAnimationManagerHunt() {}
void SingleRaceSceneManager::InitShowItemUIService() {}
void SingleRaceSceneManager::InitLeyRingManager() {}
void SingleRaceSceneManager::InitCourseOutManager() {}
void SingleRaceSceneManager::InitCourseOutUIManager() {}
void SingleRaceSceneManager::InitTandrilLineManager() {}
void SingleRaceSceneManager::InitLeyRIngComboUI() {}
void SingleRaceSceneManager::InitIngameVoiceManager() {}
void SingleRaceSceneManager::InitResultAtRace() {}
void SingleRaceSceneManager::InitResultAtHunt() {}
void SingleRaceSceneManager::InitResultAtLumethCup() {}
void SingleRaceSceneManager::InitNPCObserveMode() {}
void SingleRaceSceneManager::InitDebugPanel() {}
void SingleRaceSceneManager::SetDebugText(int number, const std::string& text) {}
void SingleRaceSceneManager::ShowConfetti() {}
void SingleRaceSceneManager::ToDisableObject(const std::string& objectName) {}
void SingleRaceSceneManager::UpdatePlayerMonitorPassPoint() {}
void SingleRaceSceneManager::SetTargetPassPointInNoTargetPassPointMode() {}
bool SingleRaceSceneManager::CheckArrivePassPoint() { return false; }
bool SingleRaceSceneManager::IsPlayerPassTargetPassPoint() { return false; }
bool SingleRaceSceneManager::IsPlayerPassTargetPassPointAtWarp() { return false; }
void SingleRaceSceneManager::PlayerArrivePassPoint() {}
void SingleRaceSceneManager::SetPlayerNextTargetPassPoint() {}
void SingleRaceSceneManager::BranchRouteSelectionInLeyRingManager() {}
bool SingleRaceSceneManager::CheckAllCourceManagerCurrentSectioIDSame() const { return false; }
void SingleRaceSceneManager::ResetPlayerTargetPassPoint() {}
void SingleRaceSceneManager::SetLapTime() {}
void SingleRaceSceneManager::UpdateTimeDisplay() {}
void SingleRaceSceneManager::UpdateTotalTime() {}
void SingleRaceSceneManager::PlaySoundAtEachLap(int lap) {}
void SingleRaceSceneManager::PlayFastBGM() {}
PassPoint* SingleRaceSceneManager::GetTargetPassPoint() const { return nullptr; }
bool SingleRaceSceneManager::IsCourseRound() const { return false; }
PassPoint* SingleRaceSceneManager::GetPassPointByID(int id) const { return nullptr; }
int SingleRaceSceneManager::GetNextUnitNum() const { return 0; }
float SingleRaceSceneManager::DistanceToGoal(const PassPoint* passPoint) { return 0.0f; }
void SingleRaceSceneManager::UpdateRank() {}
void SingleRaceSceneManager::UpdateRankAtRace() {}
void SingleRaceSceneManager::UpdateRankAtHunt() {}
void SingleRaceSceneManager::PointGetByLaps() {}
void SingleRaceSceneManager::PointGetByDistanceToGoal() {}
void SingleRaceSceneManager::PointGetByDistanceToTargetPassPoint() {}
void SingleRaceSceneManager::SetCharacterStructByName(const std::string& name, const PersonStruct& record) {}
void SingleRaceSceneManager::SetNPCRankByName(const std::string& name, int rank) {}
void SingleRaceSceneManager::UpdateRankDictionary() {}
void SingleRaceSceneManager::PlayCpuLookBackAnimation(SingleRaceCPU* racer) {}
void SingleRaceSceneManager::NPCApproachedPlayer() {}
void SingleRaceSceneManager::NPCOvertakesPlayer() {}
SingleRaceSceneManager::PersonStruct SingleRaceSceneManager::GetCharacterStructByPersonKey(SingleRacePersonKey key) const { return {}; }
float SingleRaceSceneManager::GetDistanceToGoalByPersonKey(SingleRacePersonKey key) const { return 0.0f; }
engine::GameObject* SingleRaceSceneManager::GetCharacter(const std::string& name) const { return nullptr; }
SingleRaceCPU* SingleRaceSceneManager::GetNPCByName(const std::string& name) const { return nullptr; }
int SingleRaceSceneManager::GetPartnerCharacterIDByNPCID(int npcID) const { return 0; }
void SingleRaceSceneManager::InitWarpEffect() {}
void SingleRaceSceneManager::InitSwitchField() {}
void SingleRaceSceneManager::InitTittleLogo() {}
void SingleRaceSceneManager::InitVelmarune() {}
void SingleRaceSceneManager::StartWarp() {}
void SingleRaceSceneManager::EndWarp() {}
bool SingleRaceSceneManager::IsWarpExistsInSection(const std::string& sectionID) const { return false; }
void SingleRaceSceneManager::MoveWarpCameraAndWarpTexture(const std::string& sectionID) {}
std::string SingleRaceSceneManager::GetNextSectionIDInWarpEntrance(const std::string& sectionID) const { return {}; }
engine::GameObject* SingleRaceSceneManager::GetWarpExitPassPoint(const std::string& sectionID) const { return nullptr; }
engine::GameObject* SingleRaceSceneManager::GetWarpEntrancePassPoint(const std::string& sectionID) const { return nullptr; }
void SingleRaceSceneManager::SwitchField(const std::string& fieldName) {}
bool SingleRaceSceneManager::isCheckExistFieldNameInDictionary(const std::string& fieldName) const { return false; }
void SingleRaceSceneManager::ToFreeFlight() {}
void SingleRaceSceneManager::PlayVelmarune() {}
void SingleRaceSceneManager::ShowTittleLogo() {}
void SingleRaceSceneManager::SetTitleLogoAlpha() {}
void SingleRaceSceneManager::RaceEnd() {}
void SingleRaceSceneManager::StopNPC() {}
void SingleRaceSceneManager::BroadcastEndOfRaceToNPC() {}
void SingleRaceSceneManager::SendFinishFlag() {}
void SingleRaceSceneManager::RemoveLeyRoad() {}
engine::GameObject* SingleRaceSceneManager::GetLeyRoadObjectParent() const { return nullptr; }
void SingleRaceSceneManager::RemoveLeyRoadAnimationUpdate() {}
void SingleRaceSceneManager::RemoveLeyRoadAnimationComplete() {}
void SingleRaceSceneManager::RunningAfterTheGoal(engine::Vector3 velocity) {}
engine::GameObject* SingleRaceSceneManager::MakeTargetObjectOfRunningAfterTheGoal(float playerSpeed) { return nullptr; }
void SingleRaceSceneManager::EndRunningAfterTheGoal() {}
void SingleRaceSceneManager::StopPlayer() {}
void SingleRaceSceneManager::PartnerActionAtResult() {}
void SingleRaceSceneManager::ShowResult() {}
SingleRaceSceneManager::GetRewardByStageClearStruct SingleRaceSceneManager::CheckStageClear(float totalTime, int rank) { return {}; }
int SingleRaceSceneManager::calcOmbrahavenPointByRank(int rank) const { return 0; }
int SingleRaceSceneManager::calcOmbraFirstTimeTicket(int rank) const { return 0; }
SingleRaceSceneManager::GetRewardByChallengeClearStruct SingleRaceSceneManager::CheckChallengeClear(float totalTime, int rank, float ringPassedRate, float ghostKills) { return {}; }
void SingleRaceSceneManager::CheckStageRecords(float totalTime, int rank, int ombraPoint, float ringPassedRate, int normalGhostKills,
                         int rareGhostKills) {}
void SingleRaceSceneManager::SetResultUIPositionAndAngle() {}
void SingleRaceSceneManager::OnWandRaycastEnter(engine::GameObject* hit) {}
void SingleRaceSceneManager::OnWandRaycastExit(engine::GameObject* hit) {}
void SingleRaceSceneManager::OnWandTriggerDown(engine::GameObject* hit) {}
void SingleRaceSceneManager::NextSceneLoad() {}
void SingleRaceSceneManager::NextSceneLoadAtLumethCup() {}
void SingleRaceSceneManager::RaceRetry() {}
void SingleRaceSceneManager::Awake() {}
void SingleRaceSceneManager::Update() {}
void SingleRaceSceneManager::OnDestroy() {}
