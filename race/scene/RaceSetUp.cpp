/*
 * Prepares a stage before it can be played: the settings row is copied into the scene manager,
 * then the objects of the scene are looked up, placed and initialised. The steps pass their
 * results on through the fields of scene_, so their order matters: settings come before racers,
 * and racers before partners, icons and ranks. GetStageSettingParameter needs stageIDNum and
 * isLumethCup to be set already. After it, one of InitAtRace, InitAtHunt and InitAtTutorial runs
 * the steps for its kind of stage and raises isInit at the end. A missing object mostly costs a
 * warning and its own step, while the rest goes on.
 */
#include "race/scene/RaceSetUp.h"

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

// The number is the fourth piece of the scene name between underscores: a name shaped like
// "A_B_C_12_Hunt" gives 12. A name with fewer pieces, or with a fourth piece that isn't a plain
// number, logs an error and gives 0.
int RaceSetUp::GetStageIDNumInMapDependent() const {
  const std::vector<std::string> pieces = Split(CurrentChildName(), '_');
  if (pieces.size() < 4) {
    Error("the child scene \"" + CurrentChildName() + "\" carries no stage number");
    return 0;
  }
  // std::stoi throws when the piece doesn't start with a number or is too large for an int. The
  // empty catch lets both cases fall through to the error below.
  try {
    size_t used = 0;
    const int n = std::stoi(pieces[3], &used);
    // std::stoi stops quietly at the first character it can't read, so "12x" would pass as 12.
    // Comparing the characters used (2) with the length (3) rejects it.
    if (used == pieces[3].size()) return n;
  } catch (const std::exception&) {
  }
  Error("the child scene \"" + CurrentChildName() + "\" carries no stage number");
  return 0;
}

// The cup has its own settings row, 13, whatever map it is flown on. The map's number is still
// read first, so a badly named scene logs its error in the cup too.
int RaceSetUp::GetStageIDNum() const {
  const int id = GetStageIDNumInMapDependent();
  return scene_.isLumethCup ? 13 : id;
}

// Either the static flag left by the partner selection or the debug switch on the scene is enough
// to make this a cup race.
bool RaceSetUp::CheckThisRaceIsLumethCup() const {
  return SingleRaceSceneManager::isFromLumethCupPartnerSelect || scene_.isDebugLumethCup;
}

// The kind of race is the fifth piece of the scene name: "Hunt" makes it a hunt, any other text a
// race. With four pieces or fewer the current type stays as it was.
void RaceSetUp::CheckTheTypeOfThisScene() {
  const std::vector<std::string> pieces = Split(CurrentChildName(), '_');
  if (pieces.size() <= 4) return;
  if (pieces[4] == "Hunt") {
    scene_.currentSingleRaceType = SingleRaceSceneManager::SingleRaceType::HUNT;
    // The respawn component keeps its own hunt flag, which has to agree with the race type. A
    // scene without that component is accepted without a warning.
    if (auto* respawn = engine::FindObjectOfType<DecelerationDetection>()) respawn->isHunt = true;
  } else {
    scene_.currentSingleRaceType = SingleRaceSceneManager::SingleRaceType::RACE;
  }
}

// Looks the value up by the map's number and not by stageIDNum, so a cup race, whose stageIDNum is
// 13, still gets the ring adjustment of the map it is flown on.
int RaceSetUp::GetAdjustTotalNumOfRings() const {
  const auto& s = MasterData::Instance().stageSetting;
  const int map = GetStageIDNumInMapDependent();
  // The table is stored as parallel columns. The first row with this map number decides, and if
  // the value column is shorter than the id column the result is 0.
  for (size_t i = 0; i < s.stage_id.size(); ++i)
    if (s.stage_id[i] == map) return i < s.adjust_total_num_of_rings.size() ? s.adjust_total_num_of_rings[i] : 0;
  return 0;
}

// Uses the map's number for the same reason as GetAdjustTotalNumOfRings, because the distance
// belongs to the course. An unknown map or a short column gives 0.
float RaceSetUp::GetDistanceOfRunAfterGoalMax() const {
  const auto& s = MasterData::Instance().stageSetting;
  const int map = GetStageIDNumInMapDependent();
  for (size_t i = 0; i < s.stage_id.size(); ++i)
    if (s.stage_id[i] == map)
      return i < s.distance_of_run_after_goal_max.size() ? s.distance_of_run_after_goal_max[i] : 0.0f;
  return 0.0f;
}

// Fills the lap count, the CPU attack values and the racer arrays from the row of stageIDNum. Race
// and hunt stages read those arrays by index in InitNPC and InitPartner, so this has to run before
// them.
void RaceSetUp::GetStageSettingParameter() {
  const auto& s = MasterData::Instance().stageSetting;
  int i = s.FindRow(scene_.stageIDNum);
  if (i < 0) {
    // Without a row the racer arrays would stay empty and the set-up would index before them;
    // stage 1's row keeps the stage playable.
    Error(engine::Format("stage {0} has no StageSetting row; the row of stage 1 is used", scene_.stageIDNum));
    i = s.FindRow(1);
    if (i < 0) {
      Error("StageSetting has no row of stage 1 either; the stage runs without racers");
      // Three zeros keep every array at the length of the three CPU slots. Together with a racer
      // count of 0, InitNPC then switches all the CPUs off.
      scene_.npcIDArray = scene_.npcPartnerIDArray = scene_.npcPartnerBroomIDArray = scene_.npcLevelArray = {0, 0, 0};
      scene_.numOfNPCInThisRace = 0;
      // A lap count that is already set is kept. Only 0 is raised to 1, so that the stage has a
      // lap to finish.
      if (scene_.totalLapNum == 0) scene_.totalLapNum = 1;
      return;
    }
  }
  // Reads one column at the chosen row. A column that is too short gives the zero value of its
  // type instead of reading past its end, so a newly added column may be filled in later.
  auto at = [&](const auto& column) {
    using T = typename std::decay_t<decltype(column)>::value_type;
    return static_cast<size_t>(i) < column.size() ? column[i] : T{};
  };
  scene_.totalLapNum = at(s.rap);
  scene_.courseoutRange = at(s.courseout_range);
  scene_.playerPartnerID = at(s.player_partner_id);
  scene_.cpuNum = at(s.cpu_num);
  scene_.cpu1ID = at(s.cpu1_id);
  scene_.cpu1PartnerID = at(s.cpu1_partner_id);
  scene_.cpu1PartnerBroomID = at(s.cpu1_partner_broom_id);
  scene_.cpu2ID = at(s.cpu2_id);
  scene_.cpu2PartnerID = at(s.cpu2_partner_id);
  scene_.cpu2PartnerBroomID = at(s.cpu2_partner_broom_id);
  scene_.cpu3ID = at(s.cpu3_id);
  scene_.cpu3PartnerID = at(s.cpu3_partner_id);
  scene_.cpu3PartnerBroomID = at(s.cpu3_partner_broom_id);
  scene_.cpuAttackIntervalMin = at(s.cpu_attack_interval_min);
  scene_.cpuAttackIntervalMax = at(s.cpu_attack_interval_max);
  scene_.cpuAttackDistanceMin = at(s.cpu_attack_distance_min);
  scene_.cpuAttackDistanceMax = at(s.cpu_attack_distance_max);
  scene_.cpuAttackBulletSpeed = at(s.cpu_attack_bullet_speed);
  scene_.cpuAttackBulletSize = at(s.cpu_attack_bullet_size);
  // These two search by map number themselves and don't use row i. In the cup they therefore come
  // from a different row than the values above.
  scene_.numForAdjustTotalNumOfRings = GetAdjustTotalNumOfRings();
  scene_.distanceOfRunAfterGoalMax = GetDistanceOfRunAfterGoalMax();

  // Without a save manager the difficulty stays 0. That value, like any other than 1 and 2, takes
  // the plain level columns in the last branch.
  int difficulty = 0;
  if (SaveDataManager* save = GameInstance::SaveDataManager()) difficulty = static_cast<int>(save->GetDifficulty());
  if (difficulty == 1) {
    scene_.cpu1Level = at(s.cpu1_level_hard);
    scene_.cpu2Level = at(s.cpu2_level_hard);
    scene_.cpu3Level = at(s.cpu3_level_hard);
  } else if (difficulty == 2) {
    scene_.cpu1Level = at(s.cpu1_level_very_hard);
    scene_.cpu2Level = at(s.cpu2_level_very_hard);
    scene_.cpu3Level = at(s.cpu3_level_very_hard);
  } else {
    scene_.cpu1Level = at(s.cpu1_level);
    scene_.cpu2Level = at(s.cpu2_level);
    scene_.cpu3Level = at(s.cpu3_level);
  }
  scene_.numOfNPCInThisRace = scene_.cpuNum;
  // The scene has three CPU slots, and the arrays below have three entries. A cpu_num of 5 is
  // logged and cut to 3, and -1 becomes 0.
  if (scene_.numOfNPCInThisRace < 0 || scene_.numOfNPCInThisRace > 3) {
    Error(engine::Format("stage {0}: cpu_num {1} lies outside 0 to 3", scene_.stageIDNum, scene_.numOfNPCInThisRace));
    scene_.numOfNPCInThisRace = std::clamp(scene_.numOfNPCInThisRace, 0, 3);
  }
  scene_.npcIDArray = {scene_.cpu1ID, scene_.cpu2ID, scene_.cpu3ID};
  // The cup replaces the partners of the row. This has to happen before the arrays below are
  // built, since they copy the single cpu fields and wouldn't follow a later change.
  if (scene_.isLumethCup) {
    int saved = 0;
    if (SaveDataManager* save = GameInstance::SaveDataManager()) saved = save->GetLumethCupPartner();
    // The saved partner counts when it lies in 1 to 7. Anything else, including the 0 used without
    // a save manager, becomes 1. It must be settled before the rivals choose, because they avoid
    // it.
    scene_.playerPartnerID = (saved >= 1 && saved <= 7) ? saved : 1;
    SelectNPCPartnerInLumethCup();
  }
  scene_.npcPartnerIDArray = {scene_.cpu1PartnerID, scene_.cpu2PartnerID, scene_.cpu3PartnerID};
  scene_.npcPartnerBroomIDArray = {scene_.cpu1PartnerBroomID, scene_.cpu2PartnerBroomID, scene_.cpu3PartnerBroomID};
  scene_.npcLevelArray = {scene_.cpu1Level, scene_.cpu2Level, scene_.cpu3Level};
}

// Gives the three rivals partners that differ from each other and from the player's. With player
// partner 4 the pool is 1, 2, 3, 5, 6, 7, and after the shuffle its first three entries are taken.
// Removing one key of seven leaves six, so the three reads stay in range.
void RaceSetUp::SelectNPCPartnerInLumethCup() {
  std::vector<int> keys{1, 2, 3, 4, 5, 6, 7};
  // std::remove only moves the kept keys to the front. The erase is what shortens the list, and
  // without it a leftover entry could still be drawn.
  keys.erase(std::remove(keys.begin(), keys.end(), scene_.playerPartnerID), keys.end());
  scene_.ListShuffle(keys);
  scene_.cpu1PartnerID = keys[0];
  scene_.cpu2PartnerID = keys[1];
  scene_.cpu3PartnerID = keys[2];
}

bool RaceSetUp::CheckIsTutorial() const { return CurrentChild() == SC_SceneType::SC_Tutorial_00_GamePlay; }

// The order carries the data. InitPassPoint comes first because the racers take its manager and
// InitRank its first point. InitNPC and InitPlayer come before the steps that place racers, attach
// partners, add icons and fill the ranks. InitBattle needs both the racers and the player's
// partner.
void RaceSetUp::InitAtRace() {
  InitPassPoint();
  InitNPC();
  scene_.InitItem();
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
  scene_.InitWarpEffect();
  scene_.inputManager = GameInstance::InputManager();
  InitChildSceneManager();
  scene_.InitSwitchField();
  DisableUnnecessaryObjectsInInitAtRace();
  InitBattle();
  InitPreRaceManager();
  InitDealMagicEffectManager();
  scene_.InitObstacleManager();
  InitAnimationManager();
  scene_.InitShowItemUIService();
  scene_.InitLeyRingManager();
  scene_.InitCourseOutManager();
  scene_.InitCourseOutUIManager();
  InitTandrilLineManager();
  scene_.InitLeyRIngComboUI();
  scene_.InitIngameVoiceManager();
  // The result board comes after the partner, animation and voice steps because its Init is handed
  // those three from scene_ as they stand at this moment.
  if (scene_.UsingCupResultBoard()) {
    InitResultAtLumethCup();
    ShowConfetti();
  } else {
    InitResultAtRace();
  }
  // Raised last, so the flag is still unset for anything that checks it while the steps above are
  // running.
  scene_.isInit = true;
}

// A hunt has no rivals, whatever cpu_num says. It leaves out the steps for items, rank display,
// NPC tandril lines and ring combos, and places the player alone.
void RaceSetUp::InitAtHunt() {
  // Has to come before InitNPC, which still runs here: with a count of 0 it finds the three CPU
  // objects and switches them off.
  scene_.numOfNPCInThisRace = 0;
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
  scene_.InitWarpEffect();
  scene_.inputManager = GameInstance::InputManager();
  InitChildSceneManager();
  scene_.InitSwitchField();
  DisableUnnecessaryObjectsInInitAtHunt();
  InitBattle();
  InitDealMagicEffectManager();
  scene_.InitObstacleManager();
  InitPreRaceManagerHunt();
  scene_.InitLeyRingManager();
  InitAnimationManagerHunt();
  scene_.InitCourseOutManager();
  scene_.InitCourseOutUIManager();
  scene_.InitIngameVoiceManager();
  InitResultAtHunt();
  scene_.isInit = true;
}

// The tutorial flies without rivals, partners, battle layer or result board, and adds the title
// logo and Velmarune steps. InitPassPoint, InitNPC and InitTime also check isTutorial, so that
// flag must be set before this call.
void RaceSetUp::InitAtTutorial() {
  scene_.numOfNPCInThisRace = 0;
  // No pre-race direction is set up in the tutorial, so it is marked as finished from the start.
  scene_.isFinishedDirection = true;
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
  scene_.InitWarpEffect();
  scene_.inputManager = GameInstance::InputManager();
  InitChildSceneManager();
  scene_.InitTittleLogo();
  scene_.InitVelmarune();
  scene_.InitSwitchField();
  DisableUnnecessaryObjectsInInitAtTutorial();
  InitDealMagicEffectManager();
  InitAnimationManager();
  scene_.InitShowItemUIService();
  scene_.InitLeyRingManager();
  scene_.InitCourseOutManager();
  scene_.InitCourseOutUIManager();
  scene_.InitLeyRIngComboUI();
  scene_.InitIngameVoiceManager();
  scene_.isInit = true;
}

// The manager must build its own list through one of its two Init calls before that list is
// copied. Without a manager the step ends early and allPassPointList isn't touched.
void RaceSetUp::InitPassPoint() {
  scene_.passPointManager = FindType<PassPointManager>("PassPointManager", "InitPassPoint");
  if (!scene_.passPointManager) return;
  if (scene_.isTutorial) scene_.passPointManager->InitInTutorial();
  else scene_.passPointManager->InitInRace();
  // Clearing first keeps a second run from doubling the points. Empty references are left out, so
  // later steps such as InitRank can take the front entry without testing each one.
  scene_.allPassPointList.clear();
  for (auto& p : scene_.passPointManager->allPassPointList)
    if (p) scene_.allPassPointList.push_back(p);
  if (scene_.allPassPointList.empty()) Warn("InitPassPoint: the course has no pass points");
}

// Builds two lists. allNPCList has a slot for each of the three CPU objects, even a missing one,
// so index i stays number i + 1. CurrentRaceNPCList holds just the racers that take part, and the
// other steps walk that one.
void RaceSetUp::InitNPC() {
  scene_.allNPCList.clear();
  scene_.CurrentRaceNPCList.clear();
  scene_.npcPersonKeyArray = {SingleRaceSceneManager::SingleRacePersonKey::CPU1, SingleRaceSceneManager::SingleRacePersonKey::CPU2, SingleRaceSceneManager::SingleRacePersonKey::CPU3};
  scene_.npcBroomTemplateArray.assign(3, engine::PrefabRef{});
  scene_.npcPartnerBroomTemplateArray.assign(3, engine::PrefabRef{});
  for (int i = 0; i < 3; ++i) {
    SingleRaceCPU* cpu = FindOn<SingleRaceCPU>("PF_SingleRaceCPU_" + std::to_string(i + 1), "InitNPC");
    scene_.allNPCList.emplace_back(cpu);
  }
  // Broom templates are looked up by a key that counts from 1, so broom 3 is entry 2 of the list.
  // The tutorial skips this and leaves the three empty templates assigned above.
  if (!scene_.isTutorial)
    for (int i = 0; i < 3; ++i) {
      const int broomID = i < static_cast<int>(scene_.npcPartnerBroomIDArray.size()) ? scene_.npcPartnerBroomIDArray[i] : 0;
      // A racer and its partner fly the same broom kind.
      scene_.npcBroomTemplateArray[i] = TemplateByKey(scene_.broomTemplateArray, broomID, "broom");
      scene_.npcPartnerBroomTemplateArray[i] = scene_.npcBroomTemplateArray[i];
    }
  for (int i = 0; i < 3; ++i) {
    SingleRaceCPU* cpu = scene_.allNPCList[i].get();
    // With two racers, i = 2 gives 3 > 2, so the third CPU is switched off and stays out of
    // CurrentRaceNPCList.
    if (i + 1 > scene_.numOfNPCInThisRace) {
      if (cpu) cpu->gameObject()->SetActive(false);
      continue;
    }
    if (!cpu) continue;
    // A missing key becomes 0, which TemplateByKey reports as outside the list before it uses the
    // first character. A missing level becomes 1.
    const int key = i < static_cast<int>(scene_.npcIDArray.size()) ? scene_.npcIDArray[i] : 0;
    const int level = i < static_cast<int>(scene_.npcLevelArray.size()) ? scene_.npcLevelArray[i] : 1;
    cpu->Init(level, i + 1, scene_.totalLapNum, scene_.passPointManager.get(), TemplateByKey(scene_.characterModelArray, key, "character"),
              scene_.npcBroomTemplateArray[i], scene_.npcPersonKeyArray[i], key);
    // The bullet size isn't passed here: it goes to the battle layer in InitBattle, along with the
    // same bullet speed.
    cpu->SetNPCStatusInStageSetting(scene_.cpuAttackIntervalMin, scene_.cpuAttackIntervalMax, scene_.cpuAttackDistanceMin,
                                    scene_.cpuAttackDistanceMax, scene_.cpuAttackBulletSpeed);
    scene_.CurrentRaceNPCList.emplace_back(cpu);
  }
}

// Later steps read scene_.player and the components cached here. Without a tagged player the step
// ends before any of them is looked up, and those steps have to cope with an empty player.
void RaceSetUp::InitPlayer() {
  scene_.player = GameObject::FindWithTag("Player");
  if (!scene_.player) {
    Warn("InitPlayer: no object tagged \"Player\"; the stage has no player");
    return;
  }
  scene_.magicBroomMove = scene_.player->GetComponent<MagicBroomMove>();
  scene_.playerStatus = scene_.player->GetComponent<PlayerStatus>();
  // Holds the player from the beginning of the set-up. No step in this class lowers the flag
  // again.
  if (scene_.playerStatus) scene_.playerStatus->isForcedStop = true;
  if (!scene_.magicBroomMove) Warn("InitPlayer: the player has no MagicBroomMove");
  scene_.playerStatusUIManager = FindOn<PlayerStatusUIManager>(PlayerStatusUIManager::kObjectName, "InitPlayer");
  if (auto* respawn = scene_.player->GetComponent<DecelerationDetection>()) respawn->Init();
  scene_.flightStatusManager = FindOn<FlightStatusManager>(FlightStatusManager::kObjectName, "InitPlayer");
  if (scene_.magicBroomMove) scene_.magicBroomMove->isSingleRace = true;
}

// Returns without a message when there is no player, since InitPlayer has already warned about it.
// The changer is looked up on the player's own child, so a broom elsewhere in the scene isn't
// picked up.
void RaceSetUp::InitRaceBroom() {
  if (!scene_.player) return;
  Transform* broom = scene_.player->transform()->Find("PF_RaceBroom");
  RaceBroomChanger* changer = broom ? broom->gameObject()->GetComponent<RaceBroomChanger>() : nullptr;
  if (!changer) {
    Warn("InitRaceBroom: the player's \"PF_RaceBroom\" has no RaceBroomChanger");
    return;
  }
  changer->Init(false, 0.0f, 0.0f, 0.0f);
}

void RaceSetUp::InitButtonSelectWithWand() {
  scene_.wand = FindByPath("PF_Wand/SM_Wand");
  if (!scene_.wand) Warn("InitButtonSelectWithWand: no \"PF_Wand/SM_Wand\"");
}

// The start object gives the player its position and rotation, and the rivals are lined up
// relative to it. InitNPC and InitPlayer must have run, or there is nobody to place.
void RaceSetUp::InitPositionFlyer() {
  GameObject* start = GameObject::Find("PF_PlayerStartPosition");
  if (!start) {
    Warn("InitPositionFlyer: no \"PF_PlayerStartPosition\"");
    return;
  }
  Transform* s = start->transform();
  if (scene_.player) {
    scene_.player->transform()->SetPosition(s->position());
    scene_.player->transform()->SetRotation(s->rotation());
  }
  scene_.npcInitPositionArray = {scene_.CPU1_InitPosition, scene_.CPU2_InitPosition, scene_.CPU3_InitPosition};
  for (size_t i = 0; i < scene_.CurrentRaceNPCList.size() && i < scene_.npcInitPositionArray.size(); ++i) {
    if (!scene_.CurrentRaceNPCList[i]) continue;
    Transform* t = scene_.CurrentRaceNPCList[i]->transform();
    // The offset is in the start object's local space, so the grid turns with the start line. With
    // an unrotated, unscaled start at (10, 0, 0), an offset of (2, 0, -1) puts the racer at (12,
    // 0, -1).
    t->SetPosition(s->TransformPoint(scene_.npcInitPositionArray[i]));
    t->SetRotation(s->rotation());
  }
}

// Places the player alone, because a hunt has an empty racer list and needs no grid offsets.
void RaceSetUp::InitPositionFlyerAtHunt() {
  GameObject* start = GameObject::Find("PF_PlayerStartPosition");
  if (!start) {
    Warn("InitPositionFlyerAtHunt: no \"PF_PlayerStartPosition\"");
    return;
  }
  if (scene_.player) {
    scene_.player->transform()->SetPosition(start->transform()->position());
    scene_.player->transform()->SetRotation(start->transform()->rotation());
  }
}

// Pairs the partners with those they follow: the player's with the dummy broom, and cpu1 to cpu3
// with the racers at index 0 to 2 of CurrentRaceNPCList. InitNPC must therefore have filled that
// list first.
void RaceSetUp::InitPartner() {
  scene_.ingameAM = FindOn<InGameAnimationManager>(InGameAnimationManager::kObjectName, "InitPartner");
  scene_.npcPartnerList.clear();
  scene_.partnerOfPlayer = FindOn<SingleRacePartner>("PF_SingleRacePartner(player)", "InitPartner");
  if (scene_.partnerOfPlayer) {
    GameObject* target = GameObject::FindWithTag("Broom/DummyBroom");
    // If the dummy broom is missing, the partner gets the player object as its target, so it still
    // has something to follow.
    if (!target) {
      Warn("InitPartner: no object tagged \"Broom/DummyBroom\"; the player's partner follows the player");
      target = scene_.player.get();
    }
    // The player's partner is given an empty broom template, while a rival's partner gets the
    // template chosen in InitNPC.
    scene_.partnerOfPlayer->Init(target, TemplateByKey(scene_.characterModelArray, scene_.playerPartnerID, "character"), engine::PrefabRef{},
                          static_cast<SingleRaceSceneManager::SingleRaceCharacterKey>(scene_.playerPartnerID), scene_.isMultiCameraMode);
    if (auto* connecter = engine::FindObjectOfType<TandrilLineConnecter>()) connecter->SetPartnerBroomObject(scene_.partnerOfPlayer.get());
    else Warn("InitPartner: the scene has no TandrilLineConnecter");
  }
  for (int j = 0; j < 3; ++j) {
    SingleRacePartner* partner =
        FindOn<SingleRacePartner>("PF_SingleRacePartner(cpu" + std::to_string(j + 1) + ")", "InitPartner");
    if (!partner) continue;
    // A partner without a racer is switched off. With two racers, j = 2 is past the end of the
    // list, so the cpu3 partner disappears together with its CPU.
    if (j >= static_cast<int>(scene_.CurrentRaceNPCList.size()) || !scene_.CurrentRaceNPCList[j]) {
      partner->gameObject()->SetActive(false);
      continue;
    }
    const int key = j < static_cast<int>(scene_.npcPartnerIDArray.size()) ? scene_.npcPartnerIDArray[j] : 0;
    partner->Init(scene_.CurrentRaceNPCList[j]->gameObject(), TemplateByKey(scene_.characterModelArray, key, "character"),
                  scene_.npcPartnerBroomTemplateArray.size() > static_cast<size_t>(j) ? scene_.npcPartnerBroomTemplateArray[j]
                                                                               : engine::PrefabRef{},
                  static_cast<SingleRaceSceneManager::SingleRaceCharacterKey>(key), false);
    // The link is set in both directions: the partner received its racer as the target in Init,
    // and the racer now learns of its partner.
    scene_.CurrentRaceNPCList[j]->partner = partner;
    scene_.npcPartnerList.emplace_back(partner);
  }
}

// The second argument tells the start manager whether this is a hunt. The player is passed as it
// is, so it can be null when InitPlayer found none.
void RaceSetUp::InitStartManager() {
  scene_.startManager = FindOn<SingleRaceStartManager>(SingleRaceStartManager::kObjectName, "InitStartManager");
  if (scene_.startManager) scene_.startManager->Init(scene_.player.get(), scene_.CurrentSingleRaceType() == SingleRaceSceneManager::SingleRaceType::HUNT);
}

// Builds the list that ranking works on, with the player as entry 0 and the racers behind it in
// CPU order. Two racers give three entries. The list is cleared first, so running the step again
// doesn't add anyone twice.
void RaceSetUp::InitRank() {
  // An empty course leaves the target unset, because calling front() on an empty list is
  // undefined.
  scene_.playerTargetPassPoint = scene_.allPassPointList.empty() ? Ref<PassPoint>() : scene_.allPassPointList.front();
  scene_.characterStructList.clear();
  SingleRaceSceneManager::PersonStruct me;
  me.name = "player";
  me.personKey = SingleRaceSceneManager::SingleRacePersonKey::PLAYER;
  scene_.characterStructList.push_back(me);
  for (size_t i = 0; i < scene_.CurrentRaceNPCList.size() && i < scene_.npcNameArray.size(); ++i) {
    SingleRaceSceneManager::PersonStruct r;
    r.name = scene_.npcNameArray[i];
    r.personKey = scene_.npcPersonKeyArray[i];
    scene_.characterStructList.push_back(r);
  }
  scene_.raceUnitCount = 0;
  if (GameObject* course = GameObject::FindWithTag("RaceCourceObject")) {
    // The units are counted two levels down, as the children of the course object's first child. A
    // first child with 12 children gives 12, and a course without children keeps the 0 set above.
    if (!course->transform()->children().empty()) scene_.raceUnitCount = static_cast<int>(course->transform()->children()[0]->children().size());
  } else {
    Warn("InitRank: no object tagged \"RaceCourceObject\"; the course has no ring units");
  }
}

void RaceSetUp::InitRaceUITop() {
  if (!scene_.raceUITop) {
    Warn("InitRaceUITop: the HUD anchor is not set");
    return;
  }
  // The HUD is switched on before its Init, so the object is already active when it sets itself
  // up.
  scene_.raceUITop->gameObject()->SetActive(true);
  scene_.raceUITop->Init(&scene_);
}

void RaceSetUp::InitRankDisplay() {
  scene_.rankDisplaySecondVer = FindType<SingleRaceRankDisplaySecondVer>("SingleRaceRankDisplaySecondVer", "InitRankDisplay");
  if (scene_.rankDisplaySecondVer) scene_.rankDisplaySecondVer->Init();
}

// Gives every lap a time of 0 and then sets up the clock for the kind of stage. The tutorial gets
// the array but no clock.
void RaceSetUp::InitTime() {
  // At least one slot is kept even with a lap count of 0, so the array is never empty after this
  // step.
  scene_.playerLapTimeArray.assign(std::max(scene_.totalLapNum, 1), 0.0f);
  if (scene_.isTutorial) return;
  if (scene_.CurrentSingleRaceType() == SingleRaceSceneManager::SingleRaceType::RACE) {
    scene_.timeDisplaySecondVer = FindType<SingleRaceTimeDisplaySecondVer>("SingleRaceTimeDisplaySecondVer", "InitTime");
    if (scene_.timeDisplaySecondVer) {
      scene_.timeDisplaySecondVer->Init(&scene_);
      // Shows the zeroed times at once, so the clock doesn't start with old text. The form is then
      // chosen for the lap being flown, which is one more than the laps completed: 0 completed
      // gives lap 1.
      scene_.timeDisplaySecondVer->UpdateDisplay(scene_.playerLapTimeArray);
      scene_.timeDisplaySecondVer->ChangeFormToMatchLap(scene_.playerLaps + 1);
    }
  } else {
    scene_.timeDisplaySecondVerAtHunt =
        FindType<SingleRaceTimeDisplaySecondVerAtHunt>("SingleRaceTimeDisplaySecondVerAtHunt", "InitTime");
    if (scene_.timeDisplaySecondVerAtHunt) scene_.timeDisplaySecondVerAtHunt->Init();
  }
}

// Adds an icon for the player and one for each racer, so InitNPC has to come first. The course
// length goes with each icon, and it is 0 when there is no pass point manager.
void RaceSetUp::InitMiniMapCurveLine() {
  scene_.miniMapCurveLine = FindType<SingleRaceMiniMapCurveLine>("SingleRaceMiniMapCurveLine", "InitMiniMapCurveLine");
  if (!scene_.miniMapCurveLine) return;
  scene_.miniMapCurveLine->Init();
  const float length = scene_.passPointManager ? scene_.passPointManager->GetTotalDistanceOfThisCourse() : 0.0f;
  if (GameObject* me = GameObject::Find("PF_DefaultBroom"))
    scene_.miniMapCurveLine->AddIcon(me, SingleRaceSceneManager::SingleRacePersonKey::PLAYER, SingleRaceSceneManager::SingleRaceCharacterKey::PLAYER, length);
  else Warn("InitMiniMapCurveLine: no \"PF_DefaultBroom\" for the player's icon");
  for (size_t i = 0; i < scene_.CurrentRaceNPCList.size(); ++i) {
    if (!scene_.CurrentRaceNPCList[i]) continue;
    // A racer's icon is chosen by the partner's character key, not by the racer's own.
    const int key = i < scene_.npcPartnerIDArray.size() ? scene_.npcPartnerIDArray[i] : 0;
    scene_.miniMapCurveLine->AddIcon(scene_.CurrentRaceNPCList[i]->gameObject(), scene_.npcPersonKeyArray[i],
                              static_cast<SingleRaceSceneManager::SingleRaceCharacterKey>(key), length);
  }
}

// Hands over the player and its broom movement as found by InitPlayer, so it has to run after that
// step. Either can be null.
void RaceSetUp::InitPauseUI() {
  if (!scene_.pauseUI) {
    Warn("InitPauseUI: the pause board is not set");
    return;
  }
  scene_.pauseUI->Init(scene_.stageIDNum, &scene_, scene_.player.get(), scene_.magicBroomMove.get());
}

void RaceSetUp::InitFinishUI() {
  if (!scene_.finishUI) {
    Warn("InitFinishUI: the finish board is not set");
    return;
  }
  scene_.finishUI->Init(&scene_, scene_.CurrentSingleRaceType() == SingleRaceSceneManager::SingleRaceType::HUNT);
}

// Sets the order before anyone has moved: the player is first and the racers follow from rank 2,
// so indexes 0, 1 and 2 become ranks 2, 3 and 4.
void RaceSetUp::InitRankDictionary() {
  scene_.rankDictionary[1] = scene_.player;
  for (size_t i = 0; i < scene_.CurrentRaceNPCList.size(); ++i)
    if (scene_.CurrentRaceNPCList[i]) scene_.rankDictionary[static_cast<int>(i) + 2] = scene_.CurrentRaceNPCList[i]->gameObject();
}

// The field stays empty when a different child-scene manager is present. The second look-up just
// decides whether a warning is due.
void RaceSetUp::InitChildSceneManager() {
  scene_.childSceneManager = engine::FindObjectOfType<SingleRaceMapManager>();
  // The hunt maps may carry the battle's own map manager instead.
  if (!scene_.childSceneManager && !engine::FindObjectOfType<BaseSCSceneManager>())
    Warn("InitChildSceneManager: the scene has no child-scene manager");
}

void RaceSetUp::DisableUnnecessaryObjectsInInitAtRace() { scene_.ToDisableObject("CurveLine"); }

void RaceSetUp::DisableUnnecessaryObjectsInInitAtHunt() { scene_.ToDisableObject("CurveLine"); }

// Besides the curve line, the tutorial turns off the landmark cube, the wand's bullet effect and
// the leyline manager.
void RaceSetUp::DisableUnnecessaryObjectsInInitAtTutorial() {
  scene_.ToDisableObject("CurveLine");
  scene_.ToDisableObject("LandmarkCube");
  scene_.ToDisableObject("PF_SinglePlayBattleWandBulletFireEffect");
  scene_.ToDisableObject("PF_SingleRaceLeylineManager");
}

// Runs after InitNPC and InitPartner, because it hands over the player's partner and then visits
// each racer. A scene without a battle layer is left without racer bullets.
void RaceSetUp::InitBattle() {
  scene_.battleManager = FindInterface<RaceBattleLayer>();
  if (!scene_.battleManager) {
    Warn("InitBattle: the scene has no battle layer; the step is skipped");
    return;
  }
  scene_.battleManager->SetNPCBulletParameter(scene_.cpuAttackBulletSpeed, scene_.cpuAttackBulletSize);
  scene_.battleManager->Init(scene_.CurrentSingleRaceType(), scene_.partnerOfPlayer.get());
  // The bullet manager is fetched from the layer after its Init and given to each racer here,
  // since InitNPC ran before the layer had been looked up.
  for (auto& cpu : scene_.CurrentRaceNPCList)
    if (cpu) cpu->SetNPCBulletManager(scene_.battleManager->GetNPCBulletManager());
}

// Passes on the racer count after clamping. In a hunt that count is the 0 set by InitAtHunt, so
// the same step serves both kinds of stage.
void RaceSetUp::InitPreRaceManager() {
  scene_.preRaceDM = FindOn<PreRaceDirectionManager>(PreRaceDirectionManager::kObjectName, "InitPreRaceManager");
  if (scene_.preRaceDM) scene_.preRaceDM->Init(&scene_, scene_.CurrentSingleRaceType(), scene_.numOfNPCInThisRace, scene_.isLumethCup, scene_.isMultiCameraMode);
}

void RaceSetUp::InitPreRaceManagerHunt() { InitPreRaceManager(); }

void RaceSetUp::InitDealMagicEffectManager() {
  scene_.dealMagicEffectManager = FindType<DealMagicEffectManager>("DealMagicEffectManager", "InitDealMagicEffectManager");
  if (scene_.dealMagicEffectManager) scene_.dealMagicEffectManager->Init(scene_.isTutorial);
}

// Looks the manager up again because the tutorial doesn't run InitPartner. If the look-up fails, a
// reference stored by InitPartner is kept. The argument is false here and true in the hunt
// version.
void RaceSetUp::InitAnimationManager() {
  if (auto* am = FindOn<InGameAnimationManager>(InGameAnimationManager::kObjectName, "InitAnimationManager")) {
    scene_.ingameAM = am;
    am->Init(false);
  }
}

void RaceSetUp::InitAnimationManagerHunt() {
  if (auto* am = FindOn<InGameAnimationManager>(InGameAnimationManager::kObjectName, "InitAnimationManagerHunt")) {
    scene_.ingameAM = am;
    am->Init(true);
  }
}

// Gets the number of racers, so the count must be final by now.
void RaceSetUp::InitTandrilLineManager() {
  scene_.tandrilLineManager = FindType<NPCTandrilLineManager>("NPCTandrilLineManager", "InitTandrilLineManager");
  if (scene_.tandrilLineManager) scene_.tandrilLineManager->Init(scene_.numOfNPCInThisRace);
}

// The board is set up in two stages, a shared Init and then the race part. The last argument of
// Init is true for a race and false in InitResultAtHunt.
void RaceSetUp::InitResultAtRace() {
  if (!scene_.result) {
    Warn("InitResultAtRace: the result board is not set");
    return;
  }
  scene_.result->Init(scene_.stageIDNum, scene_.partnerOfPlayer.get(), scene_.ingameAM.get(), scene_.inGameVoiceManager.get(), true);
  scene_.result->InitAtRace();
}

void RaceSetUp::InitResultAtHunt() {
  if (!scene_.result) {
    Warn("InitResultAtHunt: the result board is not set");
    return;
  }
  scene_.result->Init(scene_.stageIDNum, scene_.partnerOfPlayer.get(), scene_.ingameAM.get(), scene_.inGameVoiceManager.get(), false);
  scene_.result->InitAtHunt();
}

// Calls two overloads of Init: the first takes the same partner, animation and voice objects as
// the normal board, the second the scene, the player's partner key and the number of racers.
void RaceSetUp::InitResultAtLumethCup() {
  if (!scene_.resultAtLumethCup) {
    Warn("InitResultAtLumethCup: the cup result board is not set");
    return;
  }
  scene_.resultAtLumethCup->Init(scene_.stageIDNum, scene_.partnerOfPlayer.get(), scene_.ingameAM.get(), scene_.inGameVoiceManager.get());
  scene_.resultAtLumethCup->Init(&scene_, scene_.playerPartnerID, scene_.numOfNPCInThisRace);
}

// Points the observe camera at the ghost pacer in a hunt, and otherwise at the first racer. The
// racers or the battle layer must be set up before this, or there is nothing to observe and the
// camera is left alone.
void RaceSetUp::InitNPCObserveMode() {
  auto camera = scene_.npcDebugCamera ? InterfaceOn<RaceObserveCamera>(scene_.npcDebugCamera.get()) : InterfaceRef<RaceObserveCamera>();
  if (!camera) {
    Warn("InitNPCObserveMode: no observe camera on npcDebugCamera");
    return;
  }
  GameObject* target = nullptr;
  if (scene_.CurrentSingleRaceType() == SingleRaceSceneManager::SingleRaceType::HUNT) {
    if (scene_.battleManager) target = scene_.battleManager->GhostPacerObject();
  } else if (!scene_.CurrentRaceNPCList.empty() && scene_.CurrentRaceNPCList[0]) {
    target = scene_.CurrentRaceNPCList[0]->gameObject();
  }
  if (!target) {
    Warn("InitNPCObserveMode: nothing to observe");
    return;
  }
  camera->Init(target);
}

// Builds a small panel of three text lines under a camera, so that it moves with the view. The
// observe camera is preferred while it is active, then the main camera; with neither, the panel is
// created without a parent.
void RaceSetUp::InitDebugPanel() {
  GameObject* parentObject = (scene_.npcDebugCamera && scene_.npcDebugCamera->activeInHierarchy()) ? scene_.npcDebugCamera.get() : nullptr;
  if (!parentObject)
    if (engine::Camera* main = engine::Camera::main()) parentObject = main->gameObject();
  GameObject* panel = GameObject::Create("DebugPnael", parentObject ? parentObject->transform() : nullptr);
  panel->transform()->SetLocalPosition(Vector3::zero());
  debugPanel_ = panel;
  // Drops the lines of an earlier panel, so that number n in SetDebugText maps to entry n - 1 of
  // the panel just built.
  debugTexts_.clear();
  const char* names[] = {"DebugText1", "DebugText2", "DebugText3"};
  const char* texts[] = {"あいうえお", "かきくけこ", "さしすせそ"};
  const float heights[] = {0.4f, 0.3f, 0.2f};
  for (int i = 0; i < 3; ++i) {
    GameObject* line = GameObject::Create(names[i], panel->transform());
    // The position is relative to the panel, which sits at the camera's origin. The lines are 2
    // units away along z, one below the other in steps of 0.1.
    line->transform()->SetLocalPosition(Vector3(-0.8f, heights[i], 2.0f));
    line->transform()->SetLocalScale(Vector3(0.002f, 0.002f, 0.002f));
    line->transform()->SetLocalRotation(Quaternion::identity());
    auto* text = line->AddComponent<engine::TextMesh>();
    text->fontSize = 35.0f;
    text->SetText(texts[i]);
    debugTexts_.emplace_back(text);
  }
}

// Lines are numbered from 1, so 2 writes to "DebugText2". A number outside the list is ignored,
// and so is a call while the panel is missing or hidden, which lets callers write without checking
// for it.
void RaceSetUp::SetDebugText(int number, const std::string& text) {
  if (!debugPanel_ || !debugPanel_->activeInHierarchy()) return;
  if (number < 1 || number > static_cast<int>(debugTexts_.size())) return;
  if (debugTexts_[number - 1]) debugTexts_[number - 1]->SetText(text);
}

void RaceSetUp::ShowConfetti() {
  if (!scene_.confetti) {
    Warn("ShowConfetti: no confetti");
    return;
  }
  // Switching it off first makes the next call a real change from inactive to active, even if the
  // object was already on in the scene.
  scene_.confetti->SetActive(false);
  scene_.confetti->SetActive(true);
  // The confetti takes the player's position and rotation, which InitPositionFlyer has already set
  // to the start. Without a player it stays where the scene put it.
  if (scene_.player) {
    scene_.confetti->transform()->SetPosition(scene_.player->transform()->position());
    scene_.confetti->transform()->SetRotation(scene_.player->transform()->rotation());
  }
}
