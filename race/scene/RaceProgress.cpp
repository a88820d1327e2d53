/*
 * Follows the player along the course's pass points and keeps the lap count and lap times. A
 * position test against the target point triggers the arrival step, which moves the target on,
 * counts a lap at the goal, starts a warp or opens a choice between branches, and then tells the
 * ring and course-out sides when the section changes. The target and its list index live in the
 * scene manager and have to be moved together, since the next arrival counts on from the index.
 * Time runs separately: the total grows by the frame time and the current lap's slot is derived
 * from it.
 */
#include "race/scene/RaceProgress.h"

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

// The player's offset is expressed in the pass point's own axes, and a positive z means the player
// is beyond its plane. Sideways and vertical distance are not tested, so flying past beside the
// point counts too, while standing exactly on the plane does not. Without a player or target
// nothing is passed.
bool RaceProgress::IsPlayerPassTargetPassPoint() {
  if (!scene_.player || !scene_.playerTargetPassPoint) return false;
  Transform* t = scene_.playerTargetPassPoint->transform();
  const Vector3 local = t->InverseTransformDirection(scene_.player->transform()->position() - t->position());
  return local.z > 0.0f;
}

// Same test with the threshold moved back by kWarpArrivalRange: with a positive range the player
// arrives while still short of the entrance's plane, by less than that distance.
bool RaceProgress::IsPlayerPassTargetPassPointAtWarp() {
  if (!scene_.player || !scene_.playerTargetPassPoint) return false;
  Transform* t = scene_.playerTargetPassPoint->transform();
  const Vector3 local = t->InverseTransformDirection(scene_.player->transform()->position() - t->position());
  return local.z > -SingleRaceSceneManager::kWarpArrivalRange;
}

bool RaceProgress::CheckArrivePassPoint() {
  if (!scene_.playerTargetPassPoint) return false;
  return scene_.playerTargetPassPoint->isWarpEntrance ? IsPlayerPassTargetPassPointAtWarp() : IsPlayerPassTargetPassPoint();
}

// Arrivals are not tested during a warp, when the broom's position is not ordinary flight along
// the course. One call handles at most one pass point, so if two are crossed in a single frame the
// second waits for the next call.
void RaceProgress::UpdatePlayerMonitorPassPoint() {
  if (scene_.magicBroomMove && scene_.magicBroomMove->isWarp) return;
  if (CheckArrivePassPoint()) PlayerArrivePassPoint();
}

// Order matters here: the passed point's section is recorded first, then the target moves, and the
// end of the method compares the new target's section with the recorded one to notice a change.
void RaceProgress::PlayerArrivePassPoint() {
  PassPoint* target = scene_.playerTargetPassPoint.get();
  if (!target) return;
  scene_.currentSectionID = target->sectionInfoID;
  target->isPlayerPassed = true;
  // Raised before the next target is looked up, because SetPlayerNextTargetPassPoint reads the
  // list at this index: after point 4 it is 5, and entry 5 becomes the target.
  ++scene_.playerPassPointListCurrentIndex;
  if (target->IsGoalPassPoint) {
    // Comes after the goal's own passed flag was set above, so that the new lap does not begin
    // with flags from the old one.
    if (scene_.passPointManager) scene_.passPointManager->ClearIsPlayerPassedAllPassPoint();
    scene_.playerPassPointListCurrentIndex = 0;
    // With an empty list the target becomes null, and the check further down then ends the method.
    scene_.playerTargetPassPoint = scene_.allPassPointList.empty() ? Ref<PassPoint>() : scene_.allPassPointList.front();
    ++scene_.playerLaps;
    if (Debug::Enabled()) Debug::Log(engine::Format("{0}lap {1} of {2} done", kLog, scene_.playerLaps, scene_.totalLapNum));
    // playerLaps counts finished laps. With 3 in total, the first goal gives 1 and the display
    // goes to lap 2; the second gives 2, the display goes to lap 3 and, with one lap left, the
    // final lap's music starts; the third gives 3 and ends the race. Stages that are not of type
    // RACE keep their display and music.
    if (scene_.playerLaps == scene_.totalLapNum) {
      scene_.RaceEnd();
    } else {
      PlaySoundAtEachLap(scene_.playerLaps);
      if (scene_.CurrentSingleRaceType() == SingleRaceSceneManager::SingleRaceType::RACE) {
        if (scene_.timeDisplaySecondVer) scene_.timeDisplaySecondVer->ChangeFormToMatchLap(scene_.playerLaps + 1);
        if (scene_.totalLapNum - scene_.playerLaps == 1) PlayFastBGM();
      }
    }
  } else if (target->isWarpEntrance) {
    // The target is not moved on here; the steps below work with whatever target StartWarp leaves.
    scene_.StartWarp();
  } else {
    SetPlayerNextTargetPassPoint();
  }
  // Read again because the branches above may have replaced the target. When a choice between
  // branches has just opened, the target is still the section end that was passed, so its section
  // equals the recorded one and no section change is announced until a branch is chosen.
  PassPoint* next = scene_.playerTargetPassPoint.get();
  if (!next) return;
  scene_.CourseOutUpdatePassPoint(next);
  if (next->sectionInfoID != scene_.currentSectionID) {
    if (scene_.isWarpExistsInThisCourse && scene_.IsWarpExistsInSection(next->sectionInfoID))
      scene_.MoveWarpCameraAndWarpTexture(next->sectionInfoID);
    // The ring and course-out sides are told together so that their section ids stay equal to the
    // target's, which CheckAllCourceManagerCurrentSectioIDSame compares.
    scene_.RingChangeUnitByOther(next, next->isWarpExit);
    scene_.CourseOutEnterNextUnit(next);
  }
}

// Inside a section the next target is simply the list entry at the current index. At a section end
// the links decide: none falls back to the list, one is followed directly, and several put off the
// choice until the player has flown into a branch.
void RaceProgress::SetPlayerNextTargetPassPoint() {
  PassPoint* target = scene_.playerTargetPassPoint.get();
  if (!target) return;
  if (target->sectionInfoType != "end") {
    // An index outside the list is logged and the old target kept.
    if (scene_.playerPassPointListCurrentIndex >= 0 && scene_.playerPassPointListCurrentIndex < static_cast<int>(scene_.allPassPointList.size()))
      scene_.playerTargetPassPoint = scene_.allPassPointList[scene_.playerPassPointListCurrentIndex];
    else Error(engine::Format("the pass point after index {0} does not exist", scene_.playerPassPointListCurrentIndex - 1));
    return;
  }
  if (!scene_.passPointManager) return;
  // A member vector serves as the working list, so its storage can be reused from one section end
  // to the next.
  std::vector<Ref<PassPoint>>& links = links_;
  scene_.passPointManager->GetLinkPassPointListInSectionEnd(target, links);
  // Null links go first, so that the size tests below count real ways on and the later code can
  // dereference each entry.
  links.erase(std::remove_if(links.begin(), links.end(), [](const Ref<PassPoint>& p) { return !p; }), links.end());
  if (links.empty()) {
    // A section end that links nowhere would strand the player: the next point of the list
    // keeps the race going.
    Error("the section end \"" + target->gameObject()->name() + "\" has no link; the next pass point is taken");
    if (scene_.playerPassPointListCurrentIndex < static_cast<int>(scene_.allPassPointList.size()))
      scene_.playerTargetPassPoint = scene_.allPassPointList[scene_.playerPassPointListCurrentIndex];
    return;
  }
  if (links.size() == 1) {
    scene_.playerTargetPassPoint = links[0];
    // The linked section may lie anywhere in the list, so the index jumps to that section's start;
    // otherwise the next arrival would count on from the old section.
    scene_.playerPassPointListCurrentIndex =
        scene_.passPointManager->GetPassPointIndexBySectionIDAndSectionType(links[0]->sectionInfoID, "start");
    return;
  }
  // Holds the start point of each linked section as a candidate. The list is emptied first so that
  // candidates from an earlier fork cannot be chosen, and a link whose section has no start is
  // left out.
  scene_.targetPassPointInPlayerNoTargetPassPointModeList.clear();
  for (auto& link : links)
    if (PassPoint* start = scene_.passPointManager->GetPassPointBySectionIDAndSectionType(link->sectionInfoID, "start"))
      scene_.targetPassPointInPlayerNoTargetPassPointModeList.emplace_back(start);
  scene_.isPlayerNoTargetPassPointMode = true;
}

// Settles a fork by position: a branch is chosen once the player is beyond the plane of its start
// point. Until then the method returns with the mode still on, so it has to be called repeatedly.
void RaceProgress::SetTargetPassPointInNoTargetPassPointMode() {
  if (!scene_.player) return;
  PassPoint* chosen = nullptr;
  for (auto& candidate : scene_.targetPassPointInPlayerNoTargetPassPointModeList) {
    if (!candidate) continue;
    const Vector3 local = candidate->transform()->InverseTransformPoint(scene_.player->transform()->position());
    // The loop does not stop at the first match. If the player is beyond two starts, the later one
    // in the list wins, and it is also the last one given to the ring and course-out sides, so
    // they agree with the choice.
    if (local.z <= 0.0f) continue;
    candidate->isPlayerPassed = true;
    scene_.RingChangeUnitByOther(candidate.get(), false);
    scene_.CourseOutEnterNextUnit(candidate.get());
    chosen = candidate.get();
  }
  if (!chosen) return;
  // The chosen start already counts as passed, so the target is the point after it: a start at
  // entry 20 makes entry 21 the target and 21 the index.
  for (size_t i = 0; i < scene_.allPassPointList.size(); ++i) {
    if (scene_.allPassPointList[i] && scene_.allPassPointList[i]->id == chosen->id) {
      if (i + 1 < scene_.allPassPointList.size()) {
        scene_.playerTargetPassPoint = scene_.allPassPointList[i + 1];
        scene_.playerPassPointListCurrentIndex = static_cast<int>(i + 1);
      } else {
        Error("a branch's start is the last pass point of the course");
      }
      break;
    }
  }
  scene_.isPlayerNoTargetPassPointMode = false;
}

// An empty id counts as agreement, so a side that has no current section does not force a reset;
// nor does a missing target.
bool RaceProgress::CheckAllCourceManagerCurrentSectioIDSame() const {
  if (!scene_.playerTargetPassPoint) return true;
  const std::string& mine = scene_.playerTargetPassPoint->sectionInfoID;
  const std::string ring = scene_.RingCurrentSectionID();
  const std::string courseOut = scene_.CourseOutCurrentSectionID();
  return (ring.empty() || ring == mine) && (courseOut.empty() || courseOut == mine);
}

// When the sections disagree, the ring side's section is the one the target is reset to, even if
// it was the course-out side that differed.
void RaceProgress::BranchRouteSelectionInLeyRingManager() {
  if (CheckAllCourceManagerCurrentSectioIDSame()) return;
  ResetPlayerTargetPassPoint();
}

void RaceProgress::ResetPlayerTargetPassPoint() {
  if (!scene_.passPointManager) return;
  const std::string section = scene_.RingCurrentSectionID();
  PassPoint* start = scene_.passPointManager->GetStartPassPointOfSection(section);
  // A section without a start point leaves the target and index untouched, so the player keeps the
  // old target.
  if (!start) {
    Error("no start pass point of section \"" + section + "\"");
    return;
  }
  scene_.playerTargetPassPoint = start;
  scene_.playerPassPointListCurrentIndex = scene_.passPointManager->GetPassPointIndexBySectionIDAndSectionType(section, "start") + 1;
}

// The current lap's time is the total minus the laps before it: with 30 and 32 seconds done and a
// total of 70.5, the third slot gets 8.5. Rewriting the slot from the total, rather than adding to
// it, keeps the slots' sum in step with the total.
void RaceProgress::SetLapTime() {
  if (scene_.playerLapTimeArray.empty()) return;
  // After the last lap playerLaps equals the number of laps, one past the end of an array with a
  // slot for each; the clamp then keeps writing to the last slot.
  const int lap = std::clamp(scene_.playerLaps, 0, static_cast<int>(scene_.playerLapTimeArray.size()) - 1);
  float before = 0.0f;
  for (int i = 0; i < lap; ++i) before += scene_.playerLapTimeArray[i];
  scene_.playerLapTimeArray[lap] = scene_.totalTimeNum - before;
  UpdateTimeDisplay();
}

// The stage type picks the display before the pointer is checked, so a race without its display
// shows nothing rather than using the hunt's.
void RaceProgress::UpdateTimeDisplay() {
  if (scene_.CurrentSingleRaceType() == SingleRaceSceneManager::SingleRaceType::RACE) {
    if (scene_.timeDisplaySecondVer) scene_.timeDisplaySecondVer->UpdateDisplay(scene_.playerLapTimeArray);
  } else if (scene_.timeDisplaySecondVerAtHunt) {
    scene_.timeDisplaySecondVerAtHunt->UpdateDisplay(scene_.playerLapTimeArray);
  }
}

// Adds one frame's time, so a second call in the same frame would count it twice. The total grows
// first so that the lap slot includes this frame.
void RaceProgress::UpdateTotalTime() {
  scene_.totalTimeNum += Time::deltaTime();
  SetLapTime();
}

// Takes the number of finished laps, but the voice is given the laps remaining: after lap 1 of 3
// it gets 2.
void RaceProgress::PlaySoundAtEachLap(int lap) {
  if (Debug::Enabled()) Debug::Log("あと" + std::to_string(scene_.totalLapNum - lap) + "週");
  scene_.VoiceLapNo(scene_.totalLapNum - lap);
}

void RaceProgress::PlayFastBGM() {
  if (AudioManager* audio = Audio()) audio->PlayBGM(AudioContainerType::Scene, scene_.GetFinalLapBGMName(), 0.5f, 1.0f);
}

PassPoint* RaceProgress::GetTargetPassPoint() const { return scene_.playerTargetPassPoint.get(); }

// True while the goal is the next target, that is on the last stretch of a lap, and not once it
// has been passed: the arrival step then sets the target back to the first point.
bool RaceProgress::IsCourseRound() const { return scene_.playerTargetPassPoint && scene_.playerTargetPassPoint->IsGoalPassPoint; }

// Searches by id, not by list position, and skips null entries. The result is null when no point
// has the id, so callers need to check it.
PassPoint* RaceProgress::GetPassPointByID(int id) const {
  for (auto& p : scene_.allPassPointList)
    if (p && p->id == id) return p.get();
  return nullptr;
}

// Turns the target's section id into its position in alphabetArray. Both a missing target and an
// id that is not in the array give -1, so check the result before using it as an index.
int RaceProgress::GetNextUnitNum() const {
  if (!scene_.playerTargetPassPoint) return -1;
  for (size_t i = 0; i < SingleRaceSceneManager::alphabetArray.size(); ++i)
    if (SingleRaceSceneManager::alphabetArray[i] == scene_.playerTargetPassPoint->sectionInfoID) return static_cast<int>(i);
  return -1;
}
