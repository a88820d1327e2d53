#pragma once
// The master-scene manager of the single-player stage (MS_SinglePlayer_Gameplay_*, on the
// object "PF_SingleRaceSceneManager"). It runs race stages, ghost hunts and the tutorial race.
// Nothing else in the stage has a loop of its own: SceneInit finds every race object once
// (by name, tag or type) and initialises it in a fixed order, then collects the components
// that implement SingleRaceUpdateObject into two lists, and each frame this manager steps
// them in a fixed order (the flight model last, at the end of the frame). It also follows the
// player's pass points, laps and times, ranks the racers, runs warps and the tutorial's free
// flight, ends the race, pays the rewards and leaves the stage.
//
// Per frame (Update), in order: wind sound, the partners' animators, the countdown gate (the
// broom is charged and the pre-race sequence has ended: the countdown board opens, once), the
// start gate (the countdown has ended: RaceStart), the menu-button pause, then - unless paused
// - every driven object, the run after the goal, the pass points, the ranking, the lap times
// and the progress arc. At the end of the frame the late list (the flight model) runs unless
// paused.
//
// Objects of other folders are held as Refs found at set-up; a missing one is a warning and
// its step is skipped. The battle layer is reached through RaceBattleLayer (battle/ builds
// on race/, never the reverse), the debug observe camera through RaceObserveCamera.
#include "engine/WorldLocal.h"
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/sceneflow/BaseMasterSceneManager.h"
#include "core/types/SceneTypes.h"
#include "core/types/SingleRaceUpdateObject.h"
#include "engine/Archive.h"
#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Reactive.h"
#include "engine/Task.h"
#include "engine/Tween.h"
#include "flight/move/FlightLookup.h"
#include "flight/move/RaceWarpReceiver.h"
#include "flight/status/RaceEndSource.h"
#include "race/scene/RaceSetUpSteps.h"

namespace engine {
class GameObject;
class Transform;
class Camera;
class SpriteRenderer;
class TextMesh;
}  // namespace engine

class AnimatorUpdateController;
class BroomTrailController;
class DealMagicEffectManager;
class DecelerationDetection;
class FlightStatusManager;
class InputManager;
class MagicBroomMove;
class PlayerScreenWipe;
class PlayerStatus;
class UIRaycaster;

// Race classes of other folders of race/.
class CourseOutManager;
class CourseOutUIManager;
class InGameAnimationManager;
class InGameVoiceManager;
class ItemGenerateManager;
class LeyRIngComboUIManager;
class LeyRingManager;
class NPCTandrilLineManager;
class PassPoint;
class PassPointManager;
class PlayerStatusUIManager;
class PreRaceDirectionManager;
class ResultSinglePlayerUIController;
class ResultSinglePlayerUIControllerAtLumethCup;
class ShowItemUIService;
class SinglePlayFinishUI;
class SinglePlayObstacleManager;
class SinglePlayPauseUI;
class SingleRaceCPU;
class SingleRaceMapManager;
class SingleRaceMiniMapCurveLine;
class SingleRacePartner;
class SingleRaceRankDisplaySecondVer;
class SingleRaceStartManager;
class SingleRaceTimeDisplaySecondVer;
class SingleRaceTimeDisplaySecondVerAtHunt;
class SingleRaceUITop;
class VelmaruneController;
class RunningAfterTheGoal;
class RaceBattleLayer;
class RaceFrame;
class RaceSetUp;
class RaceProgress;
class RaceEnding;
class RaceWarps;
class RaceLeaving;
class RaceRanking;
class RaceResults;

#define SINGLE_RACE_TYPE_MEMBERS(X) X(NONE, 0) X(RACE, 1) X(HUNT, 2)
#define SINGLE_RACE_PERSON_KEY_MEMBERS(X) X(PLAYER, 0) X(CPU1, 1) X(CPU2, 2) X(CPU3, 3)
#define SINGLE_RACE_CHARACTER_KEY_MEMBERS(X) \
  X(PLAYER, 0) X(MIRT, 1) X(PELVA, 2) X(ORVY, 3) X(SELKA, 4) X(BRISCA, 5) X(TAMARIKA, 6) X(GRETHOLDE, 7)

class SingleRaceSceneManager : public BaseMasterSceneManager, public RaceWarpReceiver, public RaceEndSource {
 public:
  ENGINE_ENUM_IN_CLASS(SingleRaceType, int, SINGLE_RACE_TYPE_MEMBERS)
  ENGINE_ENUM_IN_CLASS(SingleRacePersonKey, int, SINGLE_RACE_PERSON_KEY_MEMBERS)
  // Character keys 1 to 7; key k selects characterModelArray[k - 1].
  ENGINE_ENUM_IN_CLASS(SingleRaceCharacterKey, int, SINGLE_RACE_CHARACTER_KEY_MEMBERS)

  static constexpr const char* kObjectName = "PF_SingleRaceSceneManager";

  // The ranking record of one racer.
  struct PersonStruct {
    std::string name;
    SingleRacePersonKey personKey = SingleRacePersonKey::PLAYER;
    float distanceToGoal = 0.0f;
    float distanceToTargetPassPoint = 0.0f;
    int laps = 0;
    int point = 0;
  };

  // One row of the race-music table: the child scene's member name and its two clips.
  struct RaceBGM {
    std::string sceneName;
    std::string normalBGMName;
    std::string finalLapBGMName;
  };

  struct GetRewardByStageClearStruct {
    bool isClear = false;
    int getOmbraTicket = 0;
    GetRewardByStageClearStruct() = default;
    GetRewardByStageClearStruct(bool clear, int ticket) : isClear(clear), getOmbraTicket(ticket) {}
  };

  struct GetRewardByChallengeClearStruct {
    int getOmbraPoint = 0;
    int getOmbraTicket = 0;
    GetRewardByChallengeClearStruct() = default;
    GetRewardByChallengeClearStruct(int point, int ticket) : getOmbraPoint(point), getOmbraTicket(ticket) {}
  };

  // ---- Constants -------------------------------------------------------------------------
  static constexpr float UPDATE_RANK_INTERVAL = 0.5f;
  static constexpr float ENTRANCE_RANGE_OF_APPROACHED_DECISION = 50.0f;
  static constexpr float EXIT_RANGE_OF_APPROACHED_DECISION = 70.0f;
  static constexpr float kPauseDelay = 0.03f;
  static constexpr float kResumeAfterMount = 1.0f;
  static constexpr float kResumeAfterFocus = 0.5f;
  static constexpr float kWarpArrivalRange = 13.0f;
  static constexpr float kTutorialWarpMaxSpeed = 40.0f;
  static constexpr float kFreeFlightMaxSpeed = 8.0f;
  static constexpr float kFreeFlightLogoDelay = 1.0f;
  static constexpr float kFreeFlightReturnDelay = 17.6f;
  static constexpr float kDebugRaceEndResultDelay = 2.5f;
  static constexpr const char* kTutorialBGM = "BGM_1P_Race_Ombrahaven";
  static constexpr const char* kFinishSound = "SE_All_Gameplay_Finish";
  // Clip 3 of the in-game container: the wind.
  static constexpr int kWindAmbient = 3;

  // ---- Static state ----------------------------------------------------------------------
  // Set by the cup panel before it loads a cup race; kept through a retry.
  static inline engine::WorldLocal<bool, struct FromLumethCupPartnerSelectSlot> isFromLumethCupPartnerSelect{false};

  // ---- Designers' settings ---------------------------------------------------------------
  std::vector<RaceBGM> raceBGMArray;
  bool isDebugRaceEnd = false;
  bool isDebugLumethCup = false;
  bool isDebugResultLumethCup = false;
  bool isActiveDebugPanel = false;
  bool isNPCObserveMode = false;
  // Character model templates, index = character key - 1.
  std::vector<engine::PrefabRef> characterModelArray;
  // Broom templates, index = broom id - 1; entry 0 is the fallback.
  std::vector<engine::PrefabRef> broomTemplateArray;
  engine::Ref<ResultSinglePlayerUIController> result;
  engine::Ref<ResultSinglePlayerUIControllerAtLumethCup> resultAtLumethCup;
  engine::Ref<SinglePlayPauseUI> pauseUI;
  engine::Ref<SinglePlayFinishUI> finishUI;
  engine::Ref<SingleRaceUITop> raceUITop;
  engine::Ref<engine::Camera> frontDisplayCamera;
  engine::Ref<engine::GameObject> confetti;
  engine::Ref<BroomTrailController> playerPartnerBroomTrail;
  engine::Ref<engine::GameObject> npcDebugCamera;
  std::string debugFont;
  engine::Vector3 CPU1_InitPosition{-3.0f, 1.0f, 2.0f};
  engine::Vector3 CPU2_InitPosition{3.0f, 2.0f, 3.0f};
  engine::Vector3 CPU3_InitPosition{2.0f, -1.0f, -1.0f};
  // Level bonuses by rank, read by the racers' level rule.
  int npcLevelAddedByRank1 = 0;
  int npcLevelAddedByRank2 = 0;
  int npcLevelAddedByRank3 = 0;
  int npcLevelAddedByRank4 = 0;
  float tittleLogoAlphaAnimationTime = 2.5f;
  float removeLeyRoadAnimationTime = 1.0f;

  bool IsDebugRaceEnd() const { return isDebugRaceEnd; }

  // ---- Frame state -----------------------------------------------------------------------
  std::vector<InterfaceRef<SingleRaceUpdateObject>> updateObjectList;
  std::vector<InterfaceRef<SingleRaceUpdateObject>> lateUpdateObjectList;
  bool isInit = false;
  bool isFinishedDirection = false;
  bool isChargedMagicBroomMove = false;
  bool isRaceStart = false;
  bool isRaceEnd = false;
  bool isPause = false;
  bool isPausePossible = false;
  bool isPauseByDeviceOperation = false;
  engine::TweenPtr pauseEndTween;
  bool isTutorial = false;
  bool isLumethCup = false;
  bool isFreeMode = false;
  bool isRetry = false;
  SingleRaceType currentSingleRaceType = SingleRaceType::NONE;
  float playerSpeed = 0.0f;
  std::unique_ptr<AnimatorUpdateController> animatorUpdateController;
  engine::Ref<UIRaycaster> wandUIRaycaster;
  engine::Ref<engine::GameObject> wand;
  engine::Ref<PlayerScreenWipe> playerScreenWipe;

  // ---- Stage parameters ------------------------------------------------------------------
  int stageIDNum = 0;
  int totalLapNum = 0;
  int courseoutRange = 0;
  int playerPartnerID = 0;
  int cpuNum = 0;
  int numOfNPCInThisRace = 0;
  int cpu1ID = 0, cpu2ID = 0, cpu3ID = 0;
  int cpu1PartnerID = 0, cpu2PartnerID = 0, cpu3PartnerID = 0;
  int cpu1PartnerBroomID = 0, cpu2PartnerBroomID = 0, cpu3PartnerBroomID = 0;
  int cpu1Level = 0, cpu2Level = 0, cpu3Level = 0;
  float cpuAttackIntervalMin = 0.0f;
  float cpuAttackIntervalMax = 0.0f;
  float cpuAttackDistanceMin = 0.0f;
  float cpuAttackDistanceMax = 0.0f;
  float cpuAttackBulletSpeed = 0.0f;
  float cpuAttackBulletSize = 0.0f;
  int numForAdjustTotalNumOfRings = 0;
  float distanceOfRunAfterGoalMax = 0.0f;
  std::vector<int> npcIDArray;
  std::vector<int> npcPartnerIDArray;
  std::vector<int> npcPartnerBroomIDArray;
  std::vector<int> npcLevelArray;

  // ---- References found at set-up --------------------------------------------------------
  engine::Ref<PassPointManager> passPointManager;
  std::vector<engine::Ref<PassPoint>> allPassPointList;
  std::vector<engine::Ref<SingleRaceCPU>> allNPCList;
  std::vector<engine::Ref<SingleRaceCPU>> CurrentRaceNPCList;
  std::vector<SingleRacePersonKey> npcPersonKeyArray{SingleRacePersonKey::CPU1, SingleRacePersonKey::CPU2,
                                                     SingleRacePersonKey::CPU3};
  std::vector<engine::PrefabRef> npcBroomTemplateArray;
  std::vector<engine::PrefabRef> npcPartnerBroomTemplateArray;
  std::vector<engine::Vector3> npcInitPositionArray;
  engine::Ref<ItemGenerateManager> itemGenerateManager;
  engine::Ref<engine::GameObject> player;
  engine::Ref<MagicBroomMove> magicBroomMove;
  engine::Ref<PlayerStatus> playerStatus;
  engine::Ref<PlayerStatusUIManager> playerStatusUIManager;
  engine::Ref<FlightStatusManager> flightStatusManager;
  engine::Ref<InGameAnimationManager> ingameAM;
  engine::Ref<SingleRacePartner> partnerOfPlayer;
  std::vector<engine::Ref<SingleRacePartner>> npcPartnerList;
  engine::Ref<SingleRaceStartManager> startManager;
  engine::Ref<SingleRaceRankDisplaySecondVer> rankDisplaySecondVer;
  engine::Ref<SingleRaceTimeDisplaySecondVer> timeDisplaySecondVer;
  engine::Ref<SingleRaceTimeDisplaySecondVerAtHunt> timeDisplaySecondVerAtHunt;
  engine::Ref<SingleRaceMiniMapCurveLine> miniMapCurveLine;
  engine::Ref<engine::GameObject> warpCamera;
  engine::Ref<engine::GameObject> warpTexture;
  bool isWarpExistsInThisCourse = false;
  engine::Ref<InputManager> inputManager;
  engine::Ref<SingleRaceMapManager> childSceneManager;
  std::map<std::string, engine::Ref<engine::GameObject>> allFieldDictionary;
  InterfaceRef<RaceBattleLayer> battleManager;
  engine::Ref<PreRaceDirectionManager> preRaceDM;
  engine::Ref<DealMagicEffectManager> dealMagicEffectManager;
  engine::Ref<SinglePlayObstacleManager> obstacleManager;
  engine::Ref<ShowItemUIService> showItemUIService;
  engine::Ref<LeyRingManager> leyRingManager;
  engine::Ref<DecelerationDetection> decelerationDetection;
  engine::Ref<CourseOutManager> courseOutManager;
  engine::Ref<CourseOutUIManager> courseOutUIManager;
  engine::Ref<NPCTandrilLineManager> tandrilLineManager;
  engine::Ref<LeyRIngComboUIManager> leyRIngComboUI;
  engine::Ref<InGameVoiceManager> inGameVoiceManager;
  engine::Ref<engine::SpriteRenderer> tittleLogo;
  engine::Ref<VelmaruneController> velmarune;
  bool isMultiCameraMode = false;
  // Designers' setting: the buff-effect owner of each racer slot (0 the player), each a
  // BuffEffectManager.
  std::vector<engine::Ref<engine::Component>> buffEffectManagerArray;

  // ---- Progress (pass points, laps, times) -----------------------------------------------
  engine::Ref<PassPoint> playerTargetPassPoint;
  int playerPassPointListCurrentIndex = 0;
  std::string currentSectionID = "a";
  bool isPlayerNoTargetPassPointMode = false;
  std::vector<engine::Ref<PassPoint>> targetPassPointInPlayerNoTargetPassPointModeList;
  int playerLaps = 0;
  float totalTimeNum = 0.0f;
  std::vector<float> playerLapTimeArray;
  int raceUnitCount = 0;
  static const std::vector<std::string> alphabetArray;

  // ---- Ranking ---------------------------------------------------------------------------
  std::vector<PersonStruct> characterStructList;
  float updateRankElapsedTime = 0.0f;
  std::vector<std::string> rankList;
  std::map<int, engine::Ref<engine::GameObject>> rankDictionary;
  int playerRank = -1;
  std::vector<std::string> npcNameArray{"cpu1", "cpu2", "cpu3"};

  // ---- Warps and free flight -------------------------------------------------------------
  engine::Vector3 uiRelativePosition{};
  engine::Vector3 partnerRelativePosition{};
  float tittleLogoAlphaNum = 0.0f;

  // ---- Race end --------------------------------------------------------------------------
  bool isEndRunningAfterTheGoal = false;
  engine::Ref<engine::GameObject> leyRoadObjectParent;
  float removeLeyRoadChangeNum = 1.0f;
  float removeLeyRoadAlphaBaseNum = 0.6f;
  float removeLeyRoadUVBaseNum = 0.35f;
  float removeLeyRoadTintBaseNum = 5.0f;
  float removeLeyRoadBGColorAlphaBaseNum = 0.75f;

  // ---- Results ---------------------------------------------------------------------------
  std::vector<bool> challengeClearInThisRaceArray{false, false, false};
  bool lumethCupADVPlayed = false;

  SingleRaceSceneManager();
  ~SingleRaceSceneManager() override;

  // ---- Scene flow ------------------------------------------------------------------------
  engine::Task<> SceneInit() override;
  void SceneStart() override;
  void Dispose() override;
  SingleRaceType CurrentSingleRaceType();

  // ---- Frame -----------------------------------------------------------------------------
  void InitReferenceToUpdateObject();
  void RaceStart();
  void CheckPause();
  void PauseStart();
  void PauseEnd();
  void PauseStartByDeviceOperation();
  void PauseEndByDeviceOperation();
  void HMDMounted();
  void HMDUnmounted();
  void InputFocusAcquired();
  void InputFocusLost();
  void InitDeviceOperationEvent();
  void StartButtonSelectWithWandMode();
  void EndButtonSelectWithWandMode();
  void UpdateWindNoise();
  void PlayNormalBGM();
  void PlayTutorialBGM();
  std::string GetNormalBGMName() const;
  std::string GetFinalLapBGMName() const;
  bool GetStartRaceFlag() const { return isRaceStart; }
  bool GetEndRaceFlag() const { return isRaceEnd; }
  bool CheckTriggerButtonDown() const;
  bool CheckTriggerButtonPress() const;
  void PauseUpdate();

  // ---- Stage parameters ------------------------------------------------------------------
  int GetStageIDNum() const;
  int GetStageIDNumInMapDependent() const;
  bool CheckThisRaceIsLumethCup() const;
  void CheckTheTypeOfThisScene();
  void GetStageSettingParameter();
  int GetAdjustTotalNumOfRings() const;
  float GetDistanceOfRunAfterGoalMax() const;
  void SelectNPCPartnerInLumethCup();
  static void ListShuffle(std::vector<int>& list);

  // ---- Set-up ----------------------------------------------------------------------------
  bool CheckIsTutorial() const;
  // InitAtRace, InitAtHunt, InitAtTutorial, InitPassPoint, InitNPC, InitPlayer, ... (the list
  // in RaceSetUpSteps.h), carried out by RaceSetUp.
#define RACE_SET_UP_DECLARE(name) void name();
  RACE_SET_UP_STEPS(RACE_SET_UP_DECLARE)
#undef RACE_SET_UP_DECLARE
  void InitItem();
  void InitObstacleManager();
  void InitShowItemUIService();
  void InitLeyRingManager();
  void InitCourseOutManager();
  void InitCourseOutUIManager();
  void InitLeyRIngComboUI();
  void InitIngameVoiceManager();
  void SetDebugText(int number, const std::string& text);
  static void ToDisableObject(const std::string& objectName);

  // ---- Pass points, laps and times -------------------------------------------------------
  void UpdatePlayerMonitorPassPoint();
  void SetTargetPassPointInNoTargetPassPointMode();
  bool CheckArrivePassPoint();
  bool IsPlayerPassTargetPassPoint();
  bool IsPlayerPassTargetPassPointAtWarp();
  void PlayerArrivePassPoint();
  void SetPlayerNextTargetPassPoint();
  void BranchRouteSelectionInLeyRingManager();
  bool CheckAllCourceManagerCurrentSectioIDSame() const;
  void ResetPlayerTargetPassPoint();
  void SetLapTime();
  void UpdateTimeDisplay();
  void UpdateTotalTime();
  void PlaySoundAtEachLap(int lap);
  void PlayFastBGM();
  PassPoint* GetTargetPassPoint() const;
  bool IsCourseRound() const;
  PassPoint* GetPassPointByID(int id) const;
  int GetRaceUnitCount() const { return raceUnitCount; }
  int GetNextUnitNum() const;
  static float DistanceToGoal(const PassPoint* passPoint);

  // ---- Ranking ---------------------------------------------------------------------------
  void UpdateRank();
  void UpdateRankAtRace();
  void UpdateRankAtHunt();
  void PointGetByLaps();
  void PointGetByDistanceToGoal();
  void PointGetByDistanceToTargetPassPoint();
  void SetCharacterStructByName(const std::string& name, const PersonStruct& record);
  void SetNPCRankByName(const std::string& name, int rank);
  void UpdateRankDictionary();
  void PlayCpuLookBackAnimation(SingleRaceCPU* racer);
  void NPCApproachedPlayer();
  void NPCOvertakesPlayer();
  int GetPlayerRank() const { return playerRank; }
  PersonStruct GetCharacterStructByPersonKey(SingleRacePersonKey key) const;
  float GetDistanceToGoalByPersonKey(SingleRacePersonKey key) const;
  engine::GameObject* GetCharacter(const std::string& name) const;
  SingleRaceCPU* GetNPCByName(const std::string& name) const;
  int GetPartnerCharacterIDByNPCID(int npcID) const;

  // ---- Warps, fields, free flight --------------------------------------------------------
  void InitWarpEffect();
  void InitSwitchField();
  void InitTittleLogo();
  void InitVelmarune();
  void StartWarp();
  void EndWarp() override;
  bool IsWarpExistsInSection(const std::string& sectionID) const;
  void MoveWarpCameraAndWarpTexture(const std::string& sectionID);
  std::string GetNextSectionIDInWarpEntrance(const std::string& sectionID) const;
  engine::GameObject* GetWarpExitPassPoint(const std::string& sectionID) const;
  engine::GameObject* GetWarpEntrancePassPoint(const std::string& sectionID) const;
  void SwitchField(const std::string& fieldName);
  bool isCheckExistFieldNameInDictionary(const std::string& fieldName) const;
  void ToFreeFlight();
  void PlayVelmarune();
  void ShowTittleLogo();
  void SetTitleLogoAlpha();

  // ---- Race end --------------------------------------------------------------------------
  void RaceEnd();
  bool IsRaceEnd() const override { return isRaceEnd; }
  void StopNPC();
  void BroadcastEndOfRaceToNPC();
  void SendFinishFlag();
  void RemoveLeyRoad();
  engine::GameObject* GetLeyRoadObjectParent() const;
  void RemoveLeyRoadAnimationUpdate();
  void RemoveLeyRoadAnimationComplete();
  // Creates the pull beyond the goal from the player's velocity.
  void RunningAfterTheGoal(engine::Vector3 velocity);
  engine::GameObject* MakeTargetObjectOfRunningAfterTheGoal(float playerSpeed);
  void EndRunningAfterTheGoal();
  void StopPlayer();
  void PartnerActionAtResult();
  ::RunningAfterTheGoal* runningAfterTheGoal() const { return runningAfterTheGoal_.get(); }

  // ---- Results ---------------------------------------------------------------------------
  void ShowResult();
  GetRewardByStageClearStruct CheckStageClear(float totalTime, int rank);
  int calcOmbrahavenPointByRank(int rank) const;
  int calcOmbraFirstTimeTicket(int rank) const;
  GetRewardByChallengeClearStruct CheckChallengeClear(float totalTime, int rank, float ringPassedRate, float ghostKills);
  void CheckStageRecords(float totalTime, int rank, int ombraPoint, float ringPassedRate, int normalGhostKills,
                         int rareGhostKills);
  void SetResultUIPositionAndAngle();

  // ---- Leaving ---------------------------------------------------------------------------
  void OnWandRaycastEnter(engine::GameObject* hit);
  void OnWandRaycastExit(engine::GameObject* hit);
  void OnWandTriggerDown(engine::GameObject* hit);
  void NextSceneLoad();
  void NextSceneLoadAtLumethCup();
  void RaceRetry();

  // ---- Engine ----------------------------------------------------------------------------
  void Fields(engine::Archive& ar) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  friend class RaceFrame;
  friend class RaceSetUp;
  friend class RaceProgress;
  friend class RaceEnding;
  friend class RaceWarps;
  friend class RaceLeaving;
  friend class RaceRanking;
  friend class RaceResults;
  engine::Task<> EndOfFrameLoop(int generation);
  void SetUpCameraForMap();
  void RemoveDeviceOperationEvent();
  void ScheduleDeviceResume(float seconds);
  bool UsingCupResultBoard() const;
  void SetResultHoverImages(bool next, bool retry);
  // The player's record, and with racersToo every current racer's, from their next pass points.
  void RefreshRecords(bool racersToo);

  // The ring, course-out and voice managers as the frame calls them; each does nothing when
  // the scene has no such manager.
  void RingChangeUnitByOther(PassPoint* passPoint, bool isWarp);
  std::string RingCurrentSectionID() const;
  void RingFinishRace();
  bool HasRingManager() const;
  int RingPassedRate() const;
  int RingsPassed() const;
  int RingMaxCombo() const;
  void ShowRingPassedRate();
  void HideRingPassedRate();
  void CourseOutUpdatePassPoint(PassPoint* passPoint);
  void CourseOutEnterNextUnit(PassPoint* passPoint);
  std::string CourseOutCurrentSectionID() const;
  void CourseOutRaceFinishAction();
  void StopCourseOutAlarm();
  void UpdateRankChangeVoice(bool enabled);
  void VoiceLapNo(int lapsLeft);
  void VoiceChangeRank(int rank, bool up, const std::string& racerName);
  void VoiceCPUApproachedPlayer(int partnerCharacterKey, int npcID);
  void VoiceCPUOverTakePlayer(int npcID);

  std::unique_ptr<::RunningAfterTheGoal> runningAfterTheGoal_;
  std::unique_ptr<RaceFrame> frame_;
  std::unique_ptr<RaceSetUp> setUp_;
  std::unique_ptr<RaceProgress> progress_;
  std::unique_ptr<RaceEnding> ending_;
  std::unique_ptr<RaceWarps> warps_;
  std::unique_ptr<RaceLeaving> leaving_;
  std::unique_ptr<RaceRanking> ranking_;
  std::unique_ptr<RaceResults> results_;
};

ENGINE_ENUM_TABLE(SingleRaceSceneManager::SingleRaceType, SINGLE_RACE_TYPE_MEMBERS)
ENGINE_ENUM_TABLE(SingleRaceSceneManager::SingleRacePersonKey, SINGLE_RACE_PERSON_KEY_MEMBERS)
ENGINE_ENUM_TABLE(SingleRaceSceneManager::SingleRaceCharacterKey, SINGLE_RACE_CHARACTER_KEY_MEMBERS)
