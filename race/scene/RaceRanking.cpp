/*
 * Orders the player and the racers by laps first, then by distance left, and passes the resulting
 * places on. UpdateRank is the timed entry: in a race it refreshes the shared records in
 * characterStructList, turns them into points through three sorts, and sorts once more by points
 * to fill rankList. That list then drives the racers' ranks and levels, rankDictionary and the
 * player's rank calls. The approach and overtake checks run last, on the same fresh records. All
 * state lives in the scene manager, and the list keeps its sorted order from one update to the
 * next.
 */
#include "race/scene/RaceRanking.h"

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

namespace {
// As a named object it lets the rank code bind one reference to either a list entry or this
// string, without a copy.
const std::string kNoRacer;  // no one ahead or behind
// A bubble sort from the end of the list to the front that exchanges neighbours only when the
// later record is strictly better, so equal records keep their order.
template <class Better>
void StableBubble(std::vector<SingleRaceSceneManager::PersonStruct>& list, Better better) {
  // After pass p the best of the remaining records stands at index p, so the inner loop stops
  // above it. Writing the bound as pass + 1 < n keeps an empty list out of the loop, where n - 1
  // would wrap around.
  const size_t n = list.size();
  for (size_t pass = 0; pass + 1 < n; ++pass)
    for (size_t j = n - 1; j > pass; --j)
      if (better(list[j], list[j - 1])) std::swap(list[j], list[j - 1]);
}
// Ranks with ties (equal keys share the rank of the first of them), adding step × (5 - rank)
// for ranks 1 to 4.
template <class Key>
void TiedPoints(std::vector<SingleRaceSceneManager::PersonStruct>& list, Key key, int step) {
  // The list must already be sorted by the same key, since only neighbours are compared. Laps of
  // 2, 2, 1, 0 give ranks 1, 1, 3, 4, and with a step of 10000 that adds 40000, 40000, 20000 and
  // 10000.
  int rank = 1;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0 && key(list[i]) != key(list[i - 1])) rank = static_cast<int>(i) + 1;
    // Points are added, not assigned, so that the three criteria pile up in one field. Ranks from
    // 5 on add nothing.
    if (rank >= 1 && rank <= 4) list[i].point += step * (5 - rank);
  }
}
}  // namespace

// Meant to be called every frame. The frame that reaches the interval restarts the timer at zero
// and ranks at once, and the other frames only add their delta time.
void RaceRanking::UpdateRank() {
  if (scene_.updateRankElapsedTime >= SingleRaceSceneManager::UPDATE_RANK_INTERVAL) {
    scene_.updateRankElapsedTime = 0.0f;
    if (scene_.CurrentSingleRaceType() == SingleRaceSceneManager::SingleRaceType::HUNT) UpdateRankAtHunt();
    else UpdateRankAtRace();
  } else {
    scene_.updateRankElapsedTime += Time::deltaTime();
  }
}

// Rewrites the records in place. SetCharacterStructByName replaces entries that already exist and
// adds none, so the list has to hold an entry for each name beforehand.
void RaceRanking::RefreshRecords(bool racersToo) {
  // Starts from the stored record, so any field not set below keeps its value. If there is no
  // player record yet, a default one comes back.
  SingleRaceSceneManager::PersonStruct me = GetCharacterStructByPersonKey(SingleRaceSceneManager::SingleRacePersonKey::PLAYER);
  me.name = "player";
  me.personKey = SingleRaceSceneManager::SingleRacePersonKey::PLAYER;
  me.distanceToGoal = scene_.DistanceToGoal(scene_.playerTargetPassPoint.get());
  // Without a player or a target the distance is 0, which the ranking sorts as nearest.
  me.distanceToTargetPassPoint =
      (scene_.player && scene_.playerTargetPassPoint)
          ? Vector3::Distance(scene_.player->transform()->position(), scene_.playerTargetPassPoint->transform()->position())
          : 0.0f;
  me.laps = scene_.playerLaps;
  me.point = 0;
  SetCharacterStructByName("player", me);
  if (!racersToo) return;
  // Racer, name and person key are matched by index, so the three arrays must keep the same order.
  // The loop ends with the shorter of the racer list and the name list.
  for (size_t i = 0; i < scene_.CurrentRaceNPCList.size() && i < scene_.npcNameArray.size(); ++i) {
    SingleRaceCPU* cpu = scene_.CurrentRaceNPCList[i].get();
    // An empty slot is passed over, and its record keeps the values of the last refresh.
    if (!cpu) continue;
    SingleRaceSceneManager::PersonStruct r;
    r.name = scene_.npcNameArray[i];
    r.personKey = scene_.npcPersonKeyArray[i];
    r.distanceToGoal = scene_.DistanceToGoal(cpu->targetPassPoint.get());
    r.distanceToTargetPassPoint =
        cpu->targetPassPoint
            ? Vector3::Distance(cpu->transform()->position(), cpu->targetPassPoint->transform()->position())
            : 0.0f;
    r.laps = cpu->laps;
    r.point = 0;
    SetCharacterStructByName(scene_.npcNameArray[i], r);
  }
}

// A hunt refreshes the player's record alone: no points are given, and rankList and the racers'
// ranks are left as they are.
void RaceRanking::UpdateRankAtHunt() { RefreshRecords(false); }

// Has to run before the two distance steps, because it clears the points they add to. One place
// here is worth 10000, more than the 4400 that both distance steps can give together, so a lead in
// laps outweighs any distance among the first four ranks.
void RaceRanking::PointGetByLaps() {
  StableBubble(scene_.characterStructList, [](const SingleRaceSceneManager::PersonStruct& a, const SingleRaceSceneManager::PersonStruct& b) { return a.laps > b.laps; });
  for (auto& r : scene_.characterStructList) r.point = 0;
  TiedPoints(scene_.characterStructList, [](const SingleRaceSceneManager::PersonStruct& r) { return r.laps; }, 10000);
}

// Decides between racers on equal laps. A place is worth 1000, while the target distance step
// gives at most 400, so that step cannot overturn this one.
void RaceRanking::PointGetByDistanceToGoal() {
  StableBubble(scene_.characterStructList,
               [](const SingleRaceSceneManager::PersonStruct& a, const SingleRaceSceneManager::PersonStruct& b) { return a.distanceToGoal < b.distanceToGoal; });
  TiedPoints(scene_.characterStructList, [](const SingleRaceSceneManager::PersonStruct& r) { return r.distanceToGoal; }, 1000);
}

// The finest criterion, which matters when laps and distance to goal are both equal, for instance
// when two racers share the same target.
void RaceRanking::PointGetByDistanceToTargetPassPoint() {
  StableBubble(scene_.characterStructList, [](const SingleRaceSceneManager::PersonStruct& a, const SingleRaceSceneManager::PersonStruct& b) {
    return a.distanceToTargetPassPoint < b.distanceToTargetPassPoint;
  });
  TiedPoints(scene_.characterStructList, [](const SingleRaceSceneManager::PersonStruct& r) { return r.distanceToTargetPassPoint; }, 100);
}

// The order of steps matters: fresh records, laps, the two distances, then the final sort. Take
// two racers on the same lap who share the first place by laps. The one nearer the goal gets 40000
// + 4000, the other 40000 + 3000, so even 400 against 300 for the target distance leaves the first
// in front.
void RaceRanking::UpdateRankAtRace() {
  RefreshRecords(true);
  PointGetByLaps();
  PointGetByDistanceToGoal();
  PointGetByDistanceToTargetPassPoint();
  StableBubble(scene_.characterStructList, [](const SingleRaceSceneManager::PersonStruct& a, const SingleRaceSceneManager::PersonStruct& b) { return a.point > b.point; });
  // Rebuilt from scratch on each ranking. Index 0 is first place, so a rank is the index plus one,
  // and full ties stay in the order the sorts left them.
  scene_.rankList.clear();
  for (auto& r : scene_.characterStructList) scene_.rankList.push_back(r.name);
  for (size_t i = 0; i < scene_.rankList.size(); ++i)
    if (scene_.rankList[i] != "player") SetNPCRankByName(scene_.rankList[i], static_cast<int>(i) + 1);
  // Runs once rankList is complete, since it reads the places from there.
  UpdateRankDictionary();

  const auto it = std::find(scene_.rankList.begin(), scene_.rankList.end(), "player");
  const int index = it == scene_.rankList.end() ? -1 : static_cast<int>(it - scene_.rankList.begin());
  // If the player is not in the list, the rank and its display stay untouched, but the approach
  // and overtake checks below still run.
  if (index >= 0) {
    const int newRank = index + 1;
    // -1 means no rank has been set yet. The first ranking just stores the place, so the race does
    // not open with a rank change call.
    if (scene_.playerRank == -1) {
      scene_.playerRank = newRank;
    } else if (newRank < scene_.playerRank) {
      scene_.playerRank = newRank;
      // The racer now directly behind, not necessarily the one just passed: going from third to
      // first names whoever is second.
      const std::string& behind = index + 1 < static_cast<int>(scene_.rankList.size()) ? scene_.rankList[index + 1] : kNoRacer;
      if (Debug::Enabled()) Debug::Log(engine::Format("{0}the player moves up to {1}", kLog, newRank));
      scene_.VoiceChangeRank(newRank, true, behind);
      if (scene_.rankDisplaySecondVer) scene_.rankDisplaySecondVer->UpdateRank(newRank, true);
    } else if (newRank > scene_.playerRank) {
      scene_.playerRank = newRank;
      // The racer now directly ahead, who gets the voice call's mention and also looks back at the
      // player below.
      const std::string& ahead = index > 0 ? scene_.rankList[index - 1] : kNoRacer;
      if (Debug::Enabled()) Debug::Log(engine::Format("{0}the player falls to {1}", kLog, newRank));
      scene_.VoiceChangeRank(newRank, false, ahead);
      if (scene_.rankDisplaySecondVer && scene_.rankDisplaySecondVer->rankNum) scene_.rankDisplaySecondVer->rankNum->RankSetting(newRank, false);
      // The lookup may find no racer, which PlayCpuLookBackAnimation accepts as null.
      PlayCpuLookBackAnimation(GetNPCByName(ahead));
    }
  }
  NPCApproachedPlayer();
  NPCOvertakesPlayer();
}

// Overwrites every entry with this name and silently does nothing if there is none.
void RaceRanking::SetCharacterStructByName(const std::string& name, const SingleRaceSceneManager::PersonStruct& record) {
  for (auto& r : scene_.characterStructList)
    if (r.name == name) r = record;
}

// Runs for each racer on every race ranking, whether or not its place changed. The level call
// takes no rank, so the new rank is set before it.
void RaceRanking::SetNPCRankByName(const std::string& name, int rank) {
  if (SingleRaceCPU* cpu = GetNPCByName(name)) {
    cpu->SetRank(rank);
    cpu->ChangeCPULevelByRank();
  }
}

// Keys are places counted from 1, values are scene objects, null where a name has no racer. The
// map is overwritten but not cleared. ShowResult hands it to the result board.
void RaceRanking::UpdateRankDictionary() {
  for (size_t k = 1; k <= scene_.rankList.size(); ++k) scene_.rankDictionary[static_cast<int>(k)] = GetCharacter(scene_.rankList[k - 1]);
}

void RaceRanking::PlayCpuLookBackAnimation(SingleRaceCPU* racer) {
  if (!racer || !scene_.player || !scene_.ingameAM) return;
  // The player's position in the racer's own space: the sign of x tells the side. An x of 1.5
  // picks LOOK_BACK_R, while -0.2 or exactly 0 picks LOOK_BACK_L.
  const Vector3 local = racer->transform()->InverseTransformPoint(scene_.player->transform()->position());
  scene_.ingameAM->PartnerAnimate(racer->npcID, local.x > 0.0f ? InGameAnimationManager::ANIM_TYPE::LOOK_BACK_R
                                                        : InGameAnimationManager::ANIM_TYPE::LOOK_BACK_L);
}

// Announces a racer closing in from behind, once per approach. isApproachedPlayer remembers the
// call, so the racer must drop back to the exit range before it can trigger another.
void RaceRanking::NPCApproachedPlayer() {
  const SingleRaceSceneManager::PersonStruct me = GetCharacterStructByPersonKey(SingleRaceSceneManager::SingleRacePersonKey::PLAYER);
  const float mine = me.distanceToGoal + me.distanceToTargetPassPoint;
  for (const SingleRaceSceneManager::PersonStruct& r : scene_.characterStructList) {
    if (r.personKey == SingleRaceSceneManager::SingleRacePersonKey::PLAYER || r.laps != me.laps) continue;
    SingleRaceCPU* cpu = GetNPCByName(r.name);
    if (!cpu) continue;
    // Positive when the racer has further to go than the player. With 120 left against the
    // player's 100 the gap is 20, so the racer is behind; a negative gap means it is ahead and
    // this check does not apply.
    const float gap = (r.distanceToGoal + r.distanceToTargetPassPoint) - mine;
    if (gap < 0.0f) continue;
    // Distances are compared only when both head for a pass point of the same section.
    if (!cpu->targetPassPoint || !scene_.playerTargetPassPoint ||
        cpu->targetPassPoint->sectionInfoID != scene_.playerTargetPassPoint->sectionInfoID)
      continue;
    // Between the entrance and exit ranges the flag keeps its value, which stops repeated calls
    // when a racer hovers near one limit.
    if (gap >= SingleRaceSceneManager::EXIT_RANGE_OF_APPROACHED_DECISION) cpu->isApproachedPlayer = false;
    if (gap <= SingleRaceSceneManager::ENTRANCE_RANGE_OF_APPROACHED_DECISION && !cpu->isApproachedPlayer) {
      cpu->isApproachedPlayer = true;
      scene_.VoiceCPUApproachedPlayer(GetPartnerCharacterIDByNPCID(cpu->npcID), cpu->npcID);
      if (scene_.partnerOfPlayer) scene_.partnerOfPlayer->SetAnimation(SingleRacePartner::AnimationState::LOOK_BACK_LEFT);
    }
  }
}

// The counterpart for a racer that is ahead. It uses its own flag, so an approach call and an
// overtake call can both come from one manoeuvre.
void RaceRanking::NPCOvertakesPlayer() {
  const SingleRaceSceneManager::PersonStruct me = GetCharacterStructByPersonKey(SingleRaceSceneManager::SingleRacePersonKey::PLAYER);
  const float mine = me.distanceToGoal + me.distanceToTargetPassPoint;
  for (const SingleRaceSceneManager::PersonStruct& r : scene_.characterStructList) {
    if (r.personKey == SingleRaceSceneManager::SingleRacePersonKey::PLAYER || r.laps != me.laps) continue;
    SingleRaceCPU* cpu = GetNPCByName(r.name);
    if (!cpu) continue;
    if (!cpu->targetPassPoint || !scene_.playerTargetPassPoint ||
        cpu->targetPassPoint->sectionInfoID != scene_.playerTargetPassPoint->sectionInfoID)
      continue;
    const float gap = (r.distanceToGoal + r.distanceToTargetPassPoint) - mine;
    // Falling slightly behind does not rearm the call; the racer must trail by at least the exit
    // range. This keeps two racers trading places closely from setting it off each time.
    if (gap >= SingleRaceSceneManager::EXIT_RANGE_OF_APPROACHED_DECISION) cpu->isOvertakesPlayer = false;
    if (gap < 0.0f && !cpu->isOvertakesPlayer) {
      cpu->isOvertakesPlayer = true;
      scene_.VoiceCPUOverTakePlayer(cpu->npcID);
    }
  }
}

// Returns a copy, so changes reach the list only through SetCharacterStructByName. An unknown key
// gives a default record, which callers cannot tell from a real one.
SingleRaceSceneManager::PersonStruct RaceRanking::GetCharacterStructByPersonKey(SingleRaceSceneManager::SingleRacePersonKey key) const {
  for (const auto& r : scene_.characterStructList)
    if (r.personKey == key) return r;
  return SingleRaceSceneManager::PersonStruct{};
}

// The same sum the approach and overtake checks compare. A missing record gives 9999, which reads
// as very far away.
float RaceRanking::GetDistanceToGoalByPersonKey(SingleRaceSceneManager::SingleRacePersonKey key) const {
  for (const auto& r : scene_.characterStructList)
    if (r.personKey == key) return r.distanceToGoal + r.distanceToTargetPassPoint;
  return 9999.0f;
}

GameObject* RaceRanking::GetCharacter(const std::string& name) const {
  if (name == "player") return scene_.player.get();
  SingleRaceCPU* cpu = GetNPCByName(name);
  return cpu ? cpu->gameObject() : nullptr;
}

// Pairs names and racers by index, as RefreshRecords does. The result is null for an unknown name,
// for "player" unless a racer carries it, and for an empty slot, so callers check it.
SingleRaceCPU* RaceRanking::GetNPCByName(const std::string& name) const {
  for (size_t i = 0; i < scene_.CurrentRaceNPCList.size() && i < scene_.npcNameArray.size(); ++i)
    if (scene_.npcNameArray[i] == name) return scene_.CurrentRaceNPCList[i].get();
  return nullptr;
}

// Only ids 1 to 3 have a partner setting; any other id gets partner 1.
int RaceRanking::GetPartnerCharacterIDByNPCID(int npcID) const {
  switch (npcID) {
    case 1: return scene_.cpu1PartnerID;
    case 2: return scene_.cpu2PartnerID;
    case 3: return scene_.cpu3PartnerID;
    default: return 1;
  }
}
