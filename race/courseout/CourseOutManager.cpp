/*
 * Turns the player's place relative to the target pass point into slow-down, warning, alarm and
 * respawn. Init must run first: it finds the references and squares the radii, and until then
 * RaceSceneUpdate does nothing. A judged frame runs Measure, Judge, TimerStep and AlarmStep in
 * that order, and they pass their results on through the members. UpdatePassPoint and
 * EnterNextUnit move the target, and isNowRespawning blocks judging while a forced respawn runs.
 */
#include "race/courseout/CourseOutManager.h"

#include "core/audio/AudioManager.h"
#include "core/audio/clips/MS_InGame_AC_Enum.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "flight/move/MagicBroomMove.h"
#include "flight/respawn/DecelerationDetection.h"
#include "flight/respawn/PlayerStatus.h"
#include "race/course/PassPoint.h"
#include "race/courseout/CourseOutUIManager.h"
#include "race/scene/SingleRaceSceneManager.h"

ENGINE_REGISTER_COMPONENT(CourseOutManager)

using namespace engine;

namespace {
constexpr MS_InGame_AC_Enum kAlarmLoop = MS_InGame_AC_Enum::SE_1PRace_CourseOut;
constexpr MS_InGame_AC_Enum kWarning = MS_InGame_AC_Enum::VOD_1PRace_CourseOut1_Quib;
constexpr AudioContainerType kContainer = AudioContainerType::MasterScene;
}  // namespace

void CourseOutManager::Fields(Archive& ar) {
  ar("respawnTime", respawnTime);
  ar("courseOutRange", courseOutRange);
  ar("forcedCourseOutRange", forcedCourseOutRange);
  ar("player", player);
  ar("magicBroomMove", magicBroomMove);
  ar("deceleration", deceleration);
  ar("playerStatus", playerStatus);
  ar("courseOutUIManager", courseOutUIManager);
}

void CourseOutManager::Init() {
  // References the scene did not give.
  if (!player) player = GameObject::FindWithTag("Player");
  if (player) {
    if (!magicBroomMove) magicBroomMove = player->GetComponent<MagicBroomMove>();
    if (!deceleration) deceleration = player->GetComponent<DecelerationDetection>();
    if (!playerStatus) playerStatus = player->GetComponent<PlayerStatus>();
  }
  if (!singleRaceSM) {
    GameManager* gm = GameInstance::GameManager();
    if (gm) singleRaceSM = dynamic_cast<SingleRaceSceneManager*>(gm->currentMasterSceneManager.get());
    if (!singleRaceSM) singleRaceSM = FindObjectOfType<SingleRaceSceneManager>();
  }
  if (!courseOutUIManager)
    if (GameObject* go = GameObject::Find(CourseOutUIManager::kObjectName))
      courseOutUIManager = go->GetComponent<CourseOutUIManager>();
  if (!player) Debug::LogWarning("CourseOutManager: no object tagged \"Player\"; nothing is judged");

  // 1. The radii.
  audioManager = GameInstance::AudioManager();
  // Radii are kept squared so that judging needs no square root. With the default 15, the limit
  // across the axis is 225 and the limit along it is 3 x 225 = 675, a distance of about 25.98.
  sqrCourseOutRange = courseOutRange * courseOutRange;
  calcCourseOutRange = sqrCourseOutRange;
  sqrForcedRespawnRange = forcedCourseOutRange * forcedCourseOutRange;
  calcForceRespawnRange = sqrForcedRespawnRange;
  calcForceRespawnRangeZ = 3.0f * forcedCourseOutRange * forcedCourseOutRange;

  // 2. The first pass points: the generator's child 1 is the first target, child 0 the one
  // before it.
  Transform* generator = nullptr;
  if (GameObject* course = GameObject::FindWithTag(kCourseTag)) generator = course->transform()->Find(kPassPointParentName);
  if (!generator)
    if (GameObject* go = GameObject::Find(kPassPointParentName)) generator = go->transform();
  if (generator && generator->childCount() >= 2) {
    prevPassPoint = generator->GetChild(0)->gameObject()->GetComponent<PassPoint>();
    targetPassPoint = generator->GetChild(1)->gameObject()->GetComponent<PassPoint>();
  }
  if (!targetPassPoint)
    Debug::LogWarning(std::string("CourseOutManager: no pass points under \"") + kPassPointParentName +
                      "\"; nothing is judged until the race gives a target");
  SetCurrentSectionID();

  // 3. The alarm loop runs silently from the start.
  if (audioManager) {
    // AlarmStep changes the loop's volume but does not start it, so the loop has to be playing
    // before the first episode.
    audioManager->PlayAmbient(kContainer, kAlarmLoop, audioVolume);
    audioManager->SetAmibientVolume(kContainer, kAlarmLoop, 0.0f);
  }
  isInit = true;
}

bool CourseOutManager::RaceHasStarted() const {
  // A respawn cannot start before the race does, so neither does judging.
  if (SingleRaceSceneManager* race = singleRaceSM.get()) return race->isRaceStart;
  return true;
}

void CourseOutManager::RaceSceneUpdate() {
  if (!isInit || isNowRespawning || isFinishRace) return;
  // During a warp the whole step is skipped, so the timer and the alarm volume hold their values.
  if (magicBroomMove && magicBroomMove->isWarp) return;
  if (!RaceHasStarted() || !player || !targetPassPoint) return;
  Measure();
  Judge();
  TimerStep();
  AlarmStep();
}

void CourseOutManager::Measure() {
  // Example with the default radii: a local position of (9, 12, 20) gives 81 + 144 = 225 from the
  // centre and 400 from the target. Neither limit is passed, because Judge wants strictly more
  // than 225 or 675; z = 26 gives 676 and forces a respawn.
  dirPassPoint2Player = targetPassPoint->transform()->InverseTransformPoint(player->transform()->position());
  sqrDistanceFromCenter = dirPassPoint2Player.x * dirPassPoint2Player.x + dirPassPoint2Player.y * dirPassPoint2Player.y;
  sqrDistanceFromTarget = dirPassPoint2Player.z * dirPassPoint2Player.z;
}

void CourseOutManager::Judge() {
  isCourseOut = sqrDistanceFromCenter > sqrCourseOutRange;
  isForcedRespawn = sqrDistanceFromCenter > sqrForcedRespawnRange || sqrDistanceFromTarget > calcForceRespawnRangeZ;
}

void CourseOutManager::TimerStep() {
  if (isForcedRespawn) {
    // Set before the request, so that a respawn which clears the flag during the call is not
    // overwritten afterwards.
    isNowRespawning = true;
    elapsedTime = 0.0f;
    RequestRespawn(true);
  }
  if (isCourseOut) {
    isSlowDown = true;
    if (magicBroomMove) magicBroomMove->isSlowDownByCourceOut = true;
    // The countdown holds while the player is in a forced stop; a single judged frame back on
    // course resets it to zero.
    if (!playerStatus || !playerStatus->isForcedStop) elapsedTime += Time::deltaTime();
    if (elapsedTime > respawnTime) {
      // Restarted here, so a player who stays off course gets the next request after another full
      // respawnTime. Judging goes on meanwhile, as an unforced request does not set
      // isNowRespawning.
      elapsedTime = 0.0f;
      RequestRespawn(false);
    }
  } else {
    elapsedTime = 0.0f;
    // isSlowDown remembers that this class slowed the broom, so the broom's flag is cleared once
    // on the return and not written every frame.
    if (isSlowDown) {
      isSlowDown = false;
      if (magicBroomMove) magicBroomMove->isSlowDownByCourceOut = false;
    }
  }
}

void CourseOutManager::RequestRespawn(bool forced) {
  if (deceleration) deceleration->PlayerRespawnFromOtherClass(false, nullptr);
  // Only a respawn that runs ends by clearing the suspension; one that was refused must not
  // leave judging off for the rest of the race.
  if (forced && (!deceleration || !deceleration->GetNowProcessing())) isNowRespawning = false;
}

void CourseOutManager::AlarmStep() {
  if (isCourseOut) {
    // The flag marks an episode and stays set until the fade-out is complete. Leaving the course
    // again during the fade therefore plays no second warning, and the volume climbs from where it
    // was.
    if (!isCourseOutAlartPlayed) {
      isCourseOutAlartPlayed = true;
      if (audioManager) audioManager->PlaySE_2D(kContainer, kWarning, audioVolume);
      return;
    }
    if (audioVolume > kAlarmVolume) audioVolume = kAlarmVolume;
    else audioVolume += kAlarmRamp * Time::deltaTime();
    if (audioManager) audioManager->SetAmibientVolume(kContainer, kAlarmLoop, audioVolume);
  } else if (isCourseOutAlartPlayed) {
    audioVolume -= kAlarmRamp * Time::deltaTime();
    // At 0.5 per second a fade from 0.5 takes about a second. The loop is muted, not stopped, and
    // audioVolume returns to the resting level for the next episode.
    if (audioVolume < 0.0f) {
      if (audioManager) audioManager->SetAmibientVolume(kContainer, kAlarmLoop, 0.0f);
      isCourseOutAlartPlayed = false;
      audioVolume = kAlarmVolume;
    } else if (audioManager) {
      audioManager->SetAmibientVolume(kContainer, kAlarmLoop, audioVolume);
    }
  }
}

void CourseOutManager::CourseOutControl() {
  // Measure and Judge are left out, so this acts on isCourseOut and isForcedRespawn as they stand,
  // whoever wrote them. The guards of RaceSceneUpdate do not apply either.
  TimerStep();
  AlarmStep();
}

void CourseOutManager::UpdatePassPoint(PassPoint* passPoint) {
  if (!passPoint) return;
  // The old target has to be saved before it is replaced, or the respawn point would be the new
  // target.
  prevPassPoint = targetPassPoint;
  targetPassPoint = passPoint;
  SetCurrentSectionID();
}

void CourseOutManager::EnterNextUnit(PassPoint* passPoint) {
  // prevPassPoint and currentSectionID stay as they were. A null point leaves the target alone too
  // and just ends the wait.
  if (passPoint) targetPassPoint = passPoint;
  isWaitEnterUnit = false;
}

void CourseOutManager::SetCurrentSectionID() {
  if (targetPassPoint) currentSectionID = targetPassPoint->sectionInfoID;
}

PassPoint* CourseOutManager::GetTargetPassPoint() const { return targetPassPoint.get(); }

Transform* CourseOutManager::GetPrevPassPointTransform() {
  return prevPassPoint ? prevPassPoint->transform() : nullptr;
}

RespawnPassPoint* CourseOutManager::TargetPassPoint() { return targetPassPoint.get(); }

void CourseOutManager::SetNowRespawning(bool respawning) { isNowRespawning = respawning; }

void CourseOutManager::RaceFinishAction() {
  // RaceSceneUpdate returns early from now on, so the alarm has to be stopped here; no later
  // AlarmStep from there would fade it.
  isFinishRace = true;
  StopCourseOutAlart();
  if (courseOutUIManager) courseOutUIManager->FinishRace();
}

void CourseOutManager::StopCourseOutAlart() {
  if (AudioManager* am = audioManager ? audioManager.get() : GameInstance::AudioManager())
    am->StopAmbient(kContainer, kAlarmLoop);
}

void CourseOutManager::StopAlart() {
  isAlartPause = true;
  StopCourseOutAlart();
}

void CourseOutManager::RePlayAlart() {
  isAlartPause = false;
  if (audioManager) audioManager->PlayAmbient(kContainer, kAlarmLoop, audioVolume);
}
