/*
 * Runs a respawn as a flag-driven sequence beside two delayed calls. PlayerRespawnFromOtherClass
 * raises the request, and RaceSceneUpdate then calls RespawnStep each frame until the head pose is
 * reached. The first step starts the fade and schedules CallyPlayer, which moves the player and
 * schedules LandingStep to fade back in. Nothing happens until Init has run and isRaceStart is
 * set. The stop itself goes through PlayerStatus, whose flag other classes write too.
 */
#include "flight/respawn/DecelerationDetection.h"

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/types/EnumExtensions.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "flight/move/MagicBroomMove.h"
#include "flight/respawn/GhostCourseOutListener.h"
#include "flight/respawn/PlayerStatus.h"
#include "flight/respawn/RespawnPassPoint.h"
#include "flight/respawn/RestartPointSource.h"

ENGINE_REGISTER_COMPONENT(DecelerationDetection)

using namespace engine;

namespace {

// Keeps the first match, and null when no object has the tag. Inactive objects must be covered
// because the guide broom is switched off while no respawn runs.
GameObject* FindTaggedIncludingInactive(const char* tag) {
  GameObject* found = nullptr;
  ForEachObjectInScenes(true, [&](GameObject* go) {
    if (go->CompareTag(tag)) found = go;
    return found == nullptr;
  });
  return found;
}

}  // namespace

void DecelerationDetection::Fields(Archive& ar) {
  ar("collisionJudgeSpeed", collisionJudgeSpeed);
  ar("fixTime", fixTime);
  ar("courseOutManager", courseOutManagerComponent);
  ar("showItemUIService", showItemUIServiceComponent);
  ar("inGameVoiceManager", inGameVoiceManagerComponent);
}

void DecelerationDetection::Start() {
  playerStatus = GetComponent<PlayerStatus>();
  magicBroomMove = GetComponent<MagicBroomMove>();
}

void DecelerationDetection::Init() {
  // Init may run before Start, so it fetches the peers itself when they are still empty.
  if (!playerStatus) playerStatus = GetComponent<PlayerStatus>();
  if (!magicBroomMove) magicBroomMove = GetComponent<MagicBroomMove>();
  if (GameObject* dummy = FindTaggedIncludingInactive("Broom/DummyBroom")) dummyBroomTransform = dummy->transform();
  if (GameObject* guide = FindTaggedIncludingInactive("Broom/TranslucentBroom")) {
    translucentBroom = guide;
    guide->SetActive(false);
  }
  // A component set by the scene wins over the search. A peer that is not found stays null, and
  // its later uses are guarded.
  courseOutManager = courseOutManagerComponent ? InterfaceOf<CourseOutRespawnSource>(courseOutManagerComponent.get())
                                               : FindInterface<CourseOutRespawnSource>();
  showItemUIService = showItemUIServiceComponent ? InterfaceOf<RespawnIconDisplay>(showItemUIServiceComponent.get())
                                                 : FindInterface<RespawnIconDisplay>();
  // The fallback looks on one named object, unlike the two lookups above, which search for the
  // interface alone.
  inGameVoiceManager = inGameVoiceManagerComponent ? InterfaceOf<RaceVoicePlayer>(inGameVoiceManagerComponent.get())
                                                   : InterfaceOnObject<RaceVoicePlayer>("PF_InGameVoiceManager");
  isInit = true;
}

bool DecelerationDetection::InSinglePlayerScene() const {
  GameManager* gm = GameInstance::GameManager();
  return gm && EnumExtensions::Equals(gm->currentMasterSceneType, ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP, true);
}

bool DecelerationDetection::InOnlineBattleScene() const {
  GameManager* gm = GameInstance::GameManager();
  return gm && EnumExtensions::Equals(gm->currentMasterSceneType, ISMS_SceneType::MS_MultiPlayer_Gameplay_ja_JP, true);
}

// The listener is looked up on each call and not kept, so it may appear after Init. Outside a hunt
// nothing is sent.
void DecelerationDetection::NotifyGhosts(bool start) {
  if (!isHunt) return;
  if (auto ghosts = FindInterface<GhostCourseOutListener>()) {
    if (start) ghosts->PlayerCourseOutStart();
    else ghosts->PlayerCourseOutEnd();
  }
}

void DecelerationDetection::PlayerRespawnFromOtherClass(bool _isCollision, Transform* respawn) {
  if (!isInit || !isRaceStart) return;
  // With the default of 40 km/h a hit at 39 is ignored and one at exactly 40 respawns. Requests
  // that are not collisions skip the speed test.
  if (_isCollision && playerStatus && playerStatus->speedPerHour < collisionJudgeSpeed) return;
  // Clearing this makes RespawnStep wait for the head pose again; left true from the last respawn,
  // it would end the new one on its first step.
  isSetBroom = false;
  isManualRespawn = true;
  isRespawnProcess = true;
  if (respawn) {
    // With a null respawn the point of an earlier request stays in use. The guide's target set
    // here is provisional, and CallyPlayer replaces it in single player when the course supplies
    // one.
    respawnTransform = respawn;
    translucentBroomDirPosition = Vector3(0.0f, respawn->position().y, 0.0f);
  }
}

void DecelerationDetection::RaceSceneUpdate() {
  if (isInit && isRaceStart && isManualRespawn) RespawnStep();
}

void DecelerationDetection::RespawnStep() {
  // Written on each step, so a release made elsewhere in the meantime does not last while the
  // respawn runs.
  if (playerStatus) playerStatus->isForcedStop = true;
  // Latches the start-up work to one run per respawn, although this method is called each frame.
  if (!isFade) {
    isFade = true;
    if (GameManager* gm = GameInstance::GameManager()) StartRoutine(gm->ScreenFadeOut(kFadeOutTime));
    // In single player the previous pass point overrides the point given with the request; when
    // there is none, the given point stays.
    if (InSinglePlayerScene() && courseOutManager)
      if (Transform* prev = courseOutManager->GetPrevPassPointTransform()) respawnTransform = prev;
    // The delayed call keeps a Ref and tests it before use, since this component may be gone by
    // then.
    Ref<DecelerationDetection> self(this);
    Tweens::DelayedCall(kCarryDelay, [self] {
      if (self) self->CallyPlayer();
    })->SetLink(this);
    NotifyGhosts(true);
  }
  // Tested ahead of the head check below, so the release comes one step after the pose is
  // accepted. A finished race keeps the player stopped.
  if (isSetBroom) {
    isFade = false;
    isManualRespawn = false;
    if (playerStatus) playerStatus->isForcedStop = isRaceFinish;
    if (translucentBroom) translucentBroom->SetActive(false);
    return;
  }
  fixTimeCnt += Time::deltaTime();
  if (translucentBroom) {
    translucentBroom->SetActive(true);
    if (dummyBroomTransform) translucentBroom->transform()->SetPosition(dummyBroomTransform->position());
    // The turn depends on where the broom stands, so the position is set first.
    translucentBroom->transform()->LookAt(translucentBroomDirPosition);
  }
  // Repeats the hint while the head stays up: with fixTime 3 it plays just past 3 s after the
  // carry, then about 3 s after that, since both places reset the counter.
  if (fixTimeCnt > fixTime) {
    fixTimeCnt = 0.0f;
    if (inGameVoiceManager) inGameVoiceManager->GeneralVoicePlay(MagicBroomMove::kTiltHeadVoice);
  }
  if (magicBroomMove && magicBroomMove->GetCanStartHeadPosition()) {
    isSetBroom = true;
    if (showItemUIService) showItemUIService->FinishRespawning();
  }
}

void DecelerationDetection::CallyPlayer() {
  fixTimeCnt = 0.0f;
  if (showItemUIService) showItemUIService->StartRespawning();
  Transform* player = transform();
  if (InSinglePlayerScene()) {
    if (RespawnPassPoint* target = courseOutManager ? courseOutManager->TargetPassPoint() : nullptr) {
      Transform* t = target->PassPointTransform();
      // A section end has no next point to aim at, so the guide looks one unit ahead of the point
      // along its own forward. Otherwise it looks at the last linked point, and a missing
      // transform leaves the old target.
      if (target->SectionInfoType() == "end") {
        if (t) translucentBroomDirPosition = t->position() + t->forward();
      } else if (Transform* edge = target->LastEdgeToTransform()) {
        translucentBroomDirPosition = edge->position();
      }
    }
  } else if (InOnlineBattleScene()) {
    if (auto restart = FindInterface<RestartPointSource>())
      if (Transform* point = restart->GetRestartTransform()) {
        respawnTransform = point;
        // The online branch also turns the player; in single player only the position changes.
        player->SetRotation(point->rotation());
      }
  }
  if (respawnTransform) player->SetPosition(respawnTransform->position());
  else Debug::LogWarning("DecelerationDetection: no respawn point; the player stays where it is");
  Ref<DecelerationDetection> self(this);
  Tweens::DelayedCall(kLandingDelay, [self] {
    if (self) self->LandingStep();
  })->SetLink(this);
}

// Runs about 0.55 s after the first respawn step: 0.25 s to the carry plus 0.3 s here.
void DecelerationDetection::LandingStep() {
  if (GameManager* gm = GameInstance::GameManager()) StartRoutine(gm->ScreenFadeIn(kFadeInTime));
  // GetNowProcessing turns false here even if the player has yet to lower the head;
  // isManualRespawn may keep the steps running longer.
  isRespawnProcess = false;
  // If the head pose was accepted before the carry, RespawnStep hid the icon too early and
  // CallyPlayer showed it again, so it is hidden here.
  if (magicBroomMove && magicBroomMove->GetCanStartHeadPosition() && showItemUIService)
    showItemUIService->FinishRespawning();
  if (InSinglePlayerScene()) {
    if (inGameVoiceManager) inGameVoiceManager->RespawnVoice();
    if (courseOutManager) courseOutManager->SetNowRespawning(false);
  }
  NotifyGhosts(false);
}
