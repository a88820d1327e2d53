/*
 * Closes a race or hunt: judges the result, pays the rewards, updates the save and fills the
 * result board. ShowResult drives it all, first fixing times, rank, ring rate and kills, then
 * passing them to the clear, challenge and record checks. Those checks write to the save as they
 * go, so their calls sit inside one ResultScope that is finished just before the save is written.
 * The board is filled and shown afterwards, so that it can also report a failed save. Rewards come
 * from master data columns indexed by stage number minus one.
 */
#include "race/scene/RaceResults.h"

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

namespace {
// Stages count from 1 and columns from 0, so stage 3 reads column[2]. A stage outside the column
// yields 0, meaning no reward.
int RewardInt(const std::vector<std::int32_t>& column, int stage) {
  const int i = stage - 1;
  return (i >= 0 && i < static_cast<int>(column.size())) ? column[i] : 0;
}
// Takes its fallback from the caller because these columns hold multipliers, where a missing value
// should leave the amount unchanged rather than wipe it out.
float RewardFloat(const std::vector<float>& column, int stage, float fallback) {
  const int i = stage - 1;
  return (i >= 0 && i < static_cast<int>(column.size())) ? column[i] : fallback;
}
}  // namespace

// The single choice between the two boards. Everything here that touches a board asks this first,
// so the challenge flags, records, contents and position all go to the same one.
bool RaceResults::UsingCupResultBoard() const { return scene_.isLumethCup || scene_.isDebugResultLumethCup; }

// Sets both images on each call, so passing false for both clears the hover state. If the chosen
// board is not set, nothing happens.
void RaceResults::SetResultHoverImages(bool next, bool retry) {
  if (UsingCupResultBoard()) {
    if (scene_.resultAtLumethCup) {
      SetActive(scene_.resultAtLumethCup->btnNextAdventureOnImage, next);
      SetActive(scene_.resultAtLumethCup->btnRetryOnImage, retry);
    }
  } else if (scene_.result) {
    SetActive(scene_.result->btnNextAdventureOnImage, next);
    SetActive(scene_.result->btnRetryOnImage, retry);
  }
}

// Returns whether the stage is cleared and the first-clear stones. It touches the save when the
// stage is cleared, so it should be called once per result, inside ShowResult's scope.
SingleRaceSceneManager::GetRewardByStageClearStruct RaceResults::CheckStageClear(float totalTime, int rank) {
  const auto& judge = MasterData::Instance().stageClearJudge;
  const int i = scene_.stageIDNum - 1;
  // Both columns must reach this stage, since both limits are read below.
  if (i < 0 || i >= static_cast<int>(judge.clear_rankArray.size()) || i >= static_cast<int>(judge.clear_timeArray.size())) {
    Error(engine::Format("stage {0} has no StageClearJudge row; the stage is not cleared", scene_.stageIDNum));
    return {false, 0};
  }
  // Either limit is enough. With a rank limit of 2 and a time limit of 90, third place in 85
  // seconds clears the stage, and so does second place in 100.
  const bool clear = rank <= judge.clear_rankArray[i] || totalTime <= judge.clear_timeArray[i];
  if (!clear) return {false, 0};
  SaveDataManager* save = GameInstance::SaveDataManager();
  // The short circuit skips the call when there is no save. The clear then still counts, but pays
  // no first-time stones.
  const bool first = save && save->AddStageClearCount_checkThatIsFirstTime(scene_.stageIDNum);
  return {true, first ? calcOmbraFirstTimeTicket(rank) : 0};
}

// The stage's basic points times the multiplier for the rank, rounded down: 75 points at 1.5 give
// 112.5, so 112. Ranks outside 1 to 4 and missing multipliers count as 1, while a missing basic
// value gives 0.
int RaceResults::calcOmbrahavenPointByRank(int rank) const {
  const auto& r = MasterData::Instance().rewardData;
  const int basic = RewardInt(r.basicOmbrahavenPoint_Array, scene_.stageIDNum);
  float m = 1.0f;
  switch (rank) {
    case 1: m = RewardFloat(r.rank1_Array, scene_.stageIDNum, 1.0f); break;
    case 2: m = RewardFloat(r.rank2_Array, scene_.stageIDNum, 1.0f); break;
    case 3: m = RewardFloat(r.rank3_Array, scene_.stageIDNum, 1.0f); break;
    case 4: m = RewardFloat(r.rank4_Array, scene_.stageIDNum, 1.0f); break;
    default: break;
  }
  return static_cast<int>(std::floor(static_cast<double>(basic) * m));
}

// The amount depends on the stage alone, whatever rank is passed in. CheckStageClear decides
// whether it is paid.
int RaceResults::calcOmbraFirstTimeTicket(int unused0) const {
  return RewardInt(MasterData::Instance().rewardData.firstTimeMagicStone_Array, scene_.stageIDNum);
}

// Judges the stage's three challenges and returns the points and stones of those newly met. It
// only ever sets entries of challengeClearInThisRaceArray to true, so ShowResult resets the array
// before calling.
SingleRaceSceneManager::GetRewardByChallengeClearStruct RaceResults::CheckChallengeClear(float totalTime, int rank, float ringPassedRate, float ghostKills) {
  const auto& c = MasterData::Instance().stageChallenge;
  int base = 0;
  // The first row of a stage is the base, and its three challenges must follow in consecutive
  // rows: a base of 6 means rows 6, 7 and 8.
  for (size_t i = 0; i < c.stageIDArray.size(); ++i)
    if (c.stageIDArray[i] == scene_.stageIDNum) {
      base = static_cast<int>(i);
      break;
    }
  SaveDataManager* save = GameInstance::SaveDataManager();
  std::array<bool, 3> previous{false, false, false};
  // Read before the loop adds any flag, so the board receives the state from before this result
  // and can tell old clears from new ones.
  if (save) previous = save->CheckStageChallengeClearFlag(scene_.stageIDNum);
  std::vector<bool> previousVector(previous.begin(), previous.end());
  if (UsingCupResultBoard()) {
    if (scene_.resultAtLumethCup) scene_.resultAtLumethCup->challengeClearInPreviousRaceArray = previousVector;
  } else if (scene_.result) {
    scene_.result->challengeClearInPreviousRaceArray = previousVector;
  }
  int point = 0, ticket = 0;
  for (int n = 0; n < 3; ++n) {
    // A challenge cleared earlier is not judged again, so its reward is paid only once and it does
    // not show up among this result's clears.
    if (previous[n]) continue;
    const size_t row = static_cast<size_t>(base + n);
    // Skips just this challenge; the others are still judged.
    if (row >= c.stageIDArray.size()) {
      Error(engine::Format("stage {0} has no challenge row {1}", scene_.stageIDNum, n + 1));
      continue;
    }
    // Columns may differ in length, so each read checks its own column. For the conditions the
    // fallback is -1 and for the rewards it is 0.
    const auto at = [&](const auto& column, auto fallback) { return row < column.size() ? column[row] : fallback; };
    const float time = at(c.object_TimeArray, -1.0f);
    const int rankLimit = at(c.object_RankArray, -1);
    const float ring = at(c.object_RingSecureRatioArray, -1.0f);
    const float ghosts = at(c.object_ghostCountArray, -1.0f);
    // A value of -1 switches a condition off, and all the remaining ones must hold. A row with
    // time 80, ring rate 90 and -1 for rank and ghosts is met by 78.5 seconds at 95%, but not by
    // 78.5 seconds at 85%.
    const bool met = (time == -1.0f || totalTime <= time) && (rankLimit == -1 || rank <= rankLimit) &&
                     (ring == -1.0f || ringPassedRate >= ring) && (ghosts == -1.0f || ghostKills >= ghosts);
    if (met) {
      scene_.challengeClearInThisRaceArray[n] = true;
      point += at(c.ombrapointArray, 0);
      ticket += at(c.magicStoneArray, 0);
      // The flag is what stops the reward from being paid again next time.
      if (save) save->AddStageChallengeClearFlag(scene_.stageIDNum, n);
      Debug::Log("*****ステージ" + std::to_string(scene_.stageIDNum) + " のチャレンジ項目" + std::to_string(n + 1) +
                 "番 をクリアしました。*****");
    } else {
      Debug::Log("*****ステージ" + std::to_string(scene_.stageIDNum) + " のチャレンジ項目" + std::to_string(n + 1) +
                 "番 はクリアできませんでした。*****");
    }
  }
  Debug::Log("報酬: OP + " + std::to_string(point) + " チケット + " + std::to_string(ticket));
  return {point, ticket};
}

// Submits each figure to the save's best-record checks. Without a save it returns early, and the
// board's new-record marks are not set either.
void RaceResults::CheckStageRecords(float totalTime, int rank, int unused2, float ringPassedRate, int normalGhostKills, int rareGhostKills) {
  SaveDataManager* save = GameInstance::SaveDataManager();
  if (!save) return;
  const bool bestTime = save->CheckBestRecord(scene_.stageIDNum, totalTime);
  if (bestTime) Debug::Log(engine::Format("**ベストレコードを更新しました. {0}秒**", totalTime));
  if (save->CheckBestRank(scene_.stageIDNum, rank)) Debug::Log(engine::Format("**ベスト順位を更新しました. {0}位**", rank));
  // Stays false when the stage has no ring manager, so no ring record is submitted or marked
  // there.
  bool bestRing = false;
  if (scene_.HasRingManager()) {
    // The rate is compared as a whole percentage, with any fraction cut off.
    bestRing = save->CheckBestRingPassageRate(scene_.stageIDNum, static_cast<int>(ringPassedRate));
    if (bestRing)
      Debug::Log(engine::Format("**リング通過率の最大数を更新しました. {0}%**", static_cast<int>(ringPassedRate)));
  }
  if (save->CheckBestNormalGhostKillsCount(scene_.stageIDNum, normalGhostKills))
    Debug::Log(engine::Format("**ベストノーマルゴースト浄化数を更新しました. {0}**", normalGhostKills));
  if (save->CheckBestRareGhostKillsCount(scene_.stageIDNum, rareGhostKills))
    Debug::Log(engine::Format("**ベストレアゴースト浄化数を更新しました. {0}**", rareGhostKills));
  // Only time and ring rate are passed on to the board; the rank and ghost records are just
  // logged.
  if (UsingCupResultBoard()) {
    if (scene_.resultAtLumethCup) scene_.resultAtLumethCup->SetStageScoreViewNewRecord(bestTime, bestRing);
  } else if (scene_.result) {
    scene_.result->SetStageScoreViewNewRecord(bestTime, bestRing);
  }
}

// Call once per result: each call pays the rewards and raises the partnership again.
void RaceResults::ShowResult() {
  // 1. Lap times cut to hundredths; the total is the sum of what the texts say.
  std::vector<std::string> lapTexts;
  // Adding the cut values keeps the total equal to the laps on display. Laps of 31.237 and 30.558
  // show as 31.23 and 30.55, which add up to 61.78, while the raw sum of 61.795 would show 61.79.
  float sum = 0.0f;
  for (float t : scene_.playerLapTimeArray) {
    lapTexts.push_back(LapText(t));
    // std::stof throws on text that is not a number, so LapText must return a plain number with
    // nothing in front of it.
    sum += std::stof(lapTexts.back());
  }
  const std::string totalText = GeneralText(sum);
  // Read back from the text, so that the time judged and recorded is the very time shown.
  const float totalTime = std::stof(totalText);
  // 2. Rank.
  const auto it = std::find(scene_.rankList.begin(), scene_.rankList.end(), "player");
  // 0 stands for a player who is not in rankList; real places start at 1.
  const int rank = it == scene_.rankList.end() ? 0 : static_cast<int>(it - scene_.rankList.begin()) + 1;
  const bool race = scene_.CurrentSingleRaceType() == SingleRaceSceneManager::SingleRaceType::RACE;
  // 3. Ring pass rate; 4. kills.
  const int ringRate = (race && scene_.HasRingManager()) ? scene_.RingPassedRate() : 0;
  const int normal = scene_.battleManager ? scene_.battleManager->NumOfKillForNormalGhost() : 0;
  const int rare = scene_.battleManager ? scene_.battleManager->NumOfKillForSeekerGhost() : 0;
  // The clear, the challenge flags, the currencies and the records of this result reach the
  // save together or not at all.
  SaveDataManager::ResultScope applied(GameInstance::SaveDataManager(), "stage " + std::to_string(scene_.stageIDNum));
  // 5. Clear and first-clear stones; 6. rank points; 7. ring and combo points.
  const SingleRaceSceneManager::GetRewardByStageClearStruct clear = CheckStageClear(totalTime, rank);
  const int rankPoint = calcOmbrahavenPointByRank(rank);
  const auto& reward = MasterData::Instance().rewardData;
  const int rings = scene_.RingsPassed();
  const int combo = scene_.RingMaxCombo();
  // A fixed amount per ring passed: 5 points and 40 rings give 200. The combo line does the same
  // with the longest combo.
  const int ringPoint = RewardInt(reward.ringBaseOmbrapoint_Array, scene_.stageIDNum) * rings;
  const int comboPoint = RewardInt(reward.ringBonusOmbrapoint_Array, scene_.stageIDNum) * combo;
  // 8. Challenges.
  scene_.challengeClearInThisRaceArray = {false, false, false};
  // Kills of both kinds are added together, since the challenges have a single ghost count. In a
  // hunt the ring rate passed is 0.
  const SingleRaceSceneManager::GetRewardByChallengeClearStruct challenge =
      CheckChallengeClear(totalTime, rank, static_cast<float>(ringRate), static_cast<float>(normal + rare));
  // 9. Ghost points; 10. the shown total.
  const int normalPoint = race ? 0 : normal * RewardInt(reward.normalGhostBonus_Array, scene_.stageIDNum);
  const int rarePoint = race ? 0 : rare * RewardInt(reward.rareGhostBonus_Array, scene_.stageIDNum);
  // Challenge points are left out and go to the panel as a separate figure. A race with 150 for
  // rank, 200 for rings, 30 for combo and 50 for challenges shows 380 but pays 430.
  const int shownTotal = race ? rankPoint + ringPoint + comboPoint : normalPoint + rarePoint;
  // 11. Pay: a hunt pays the rank, ring and combo points too, though its shown total leaves them out.
  if (GameManager* gm = GM()) {
    // Without a game manager nothing is paid, though the flags and records are still updated.
    gm->SaveOmbrahavenPoint(rankPoint + ringPoint + comboPoint + normalPoint + rarePoint + challenge.getOmbraPoint);
    gm->SaveMagicStone(clear.getOmbraTicket + challenge.getOmbraTicket);
  }
  // 12. Records; 13. partnership; 14. cup flags; 15. save.
  CheckStageRecords(totalTime, rank, 0, static_cast<float>(ringRate), normal, rare);
  SaveDataManager* save = GameInstance::SaveDataManager();
  if (save) {
    save->AddPartnershipLevel(scene_.playerPartnerID);
    if (scene_.isLumethCup) {
      // Only a partner who has already joined the cup and has the play flag set counts as played.
      // In every other case the partner is marked as joined, which is harmless to repeat.
      if (save->IsPartnersJoinedInLumethCup(scene_.playerPartnerID) && save->GetLumethCupADVPlayFlag(scene_.playerPartnerID))
        scene_.lumethCupADVPlayed = true;
      else save->SetPartnersJoinedInLumethCup(scene_.playerPartnerID, true);
    }
    // Has to come after the last change to the save and before Save, so that the whole result is
    // complete when it is written.
    applied.Finish();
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
  // Place to scene object, as the last race ranking left it.
  params.rankDictionary = scene_.rankDictionary;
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
  // The panel wants challenge numbers rather than flags: true, false, true becomes 1, 0, 3. A
  // challenge cleared in an earlier result is 0 here as well.
  for (int i = 0; i < 3; ++i) panel.challengeClearInThisRaceArray[i] = scene_.challengeClearInThisRaceArray[i] ? i + 1 : 0;
  panel.challengeClearInThisRaceGetOmbraPointNum = challenge.getOmbraPoint;
  panel.challengeClearInThisRaceGetOmbraTicketNum = challenge.getOmbraTicket;
  panel.totalOmbraPointNum = shownTotal;
  RewardInFirstTime::Params first;
  first.firstTimeGetOmbraTicketNum = clear.getOmbraTicket;
  if (UsingCupResultBoard()) {
    if (scene_.resultAtLumethCup) {
      // All contents are set before Show, and the failure notice comes after it. The ordinary
      // board below keeps the same order.
      scene_.resultAtLumethCup->challengeClearInThisRaceArray = scene_.challengeClearInThisRaceArray;
      scene_.resultAtLumethCup->SetParams(params);
      scene_.resultAtLumethCup->InitRewardInThisTimePanel(panel);
      scene_.resultAtLumethCup->InitRewardInFirstTimePanel(first);
      scene_.resultAtLumethCup->Show();
      if (!saved) scene_.resultAtLumethCup->ShowSaveFailedNotice();
    } else {
      Warn("ShowResult: the cup result board is not set");
    }
  } else if (scene_.result) {
    scene_.result->challengeClearInThisRaceArray = scene_.challengeClearInThisRaceArray;
    // The ordinary board serves both types: a race passes lap times and places, a hunt passes
    // kills and the total time instead.
    if (race) {
      scene_.result->SetParams(params);
    } else {
      scene_.result->SetGhostKills(normal, rare);
      scene_.result->SetTotalTime(totalTime);
    }
    scene_.result->InitRewardInThisTimePanel(panel);
    scene_.result->InitRewardInFirstTimePanel(first);
    scene_.result->Show();
    if (!saved) scene_.result->ShowSaveFailedNotice();
  } else {
    Warn("ShowResult: the result board is not set");
  }
  // Placed last, for whichever board is in use. A missing board is handled inside.
  SetResultUIPositionAndAngle();
}

// Puts the board in front of the camera along the course direction, not along the player's gaze,
// so turning the head does not move it. It is placed once per call and does not follow the camera
// afterwards.
void RaceResults::SetResultUIPositionAndAngle() {
  // The casts give both arms of the conditional one common pointer type.
  engine::Component* board = UsingCupResultBoard() ? static_cast<engine::Component*>(scene_.resultAtLumethCup.get())
                                                   : static_cast<engine::Component*>(scene_.result.get());
  engine::Camera* camera = engine::Camera::main();
  // At least two pass points are needed for a direction, which also keeps n - 2 below from
  // wrapping around.
  if (!board || !camera || scene_.allPassPointList.size() < 2) return;
  PassPoint* a = nullptr;
  PassPoint* b = nullptr;
  const size_t n = scene_.allPassPointList.size();
  // After the final lap the course direction is that of the last two pass points. Otherwise it is
  // the stretch leading to the current index: index 5 uses points 4 and 5. Index 0 or one out of
  // range falls back to the first two points.
  if (scene_.playerLaps == scene_.totalLapNum) {
    a = scene_.allPassPointList[n - 2].get();
    b = scene_.allPassPointList[n - 1].get();
  } else if (scene_.playerPassPointListCurrentIndex > 0 && scene_.playerPassPointListCurrentIndex < static_cast<int>(n)) {
    a = scene_.allPassPointList[scene_.playerPassPointListCurrentIndex - 1].get();
    b = scene_.allPassPointList[scene_.playerPassPointListCurrentIndex].get();
  } else {
    a = scene_.allPassPointList[0].get();
    b = scene_.allPassPointList[1].get();
  }
  if (!a || !b) return;
  const Vector3 d = (b->transform()->position() - a->transform()->position()).normalized();
  const float speed = scene_.magicBroomMove ? scene_.magicBroomMove->nowSpeed : 0.0f;
  const Vector3 c = camera->transform()->position();
  // Two units ahead plus the distance covered in one frame. At speed 30 and a frame of 1/60 second
  // that is 0.5 + 2, so 2.5 units along d.
  Vector3 p = c + d * (speed * Time::deltaTime() + 2.0f);
  // The board stays at camera height even where the course climbs or drops. The rotation still
  // uses the full direction, so on a slope the board tilts with it.
  p.y = c.y;
  board->transform()->SetPosition(p);
  board->transform()->SetRotation(Quaternion::LookRotation(d));
}
