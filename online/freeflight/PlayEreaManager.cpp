/*
 * Keeps an inside/outside state that PlayerExit and PlayerEnter switch and Update advances. While
 * outside, Update counts time, requests a respawn at the recorded exit point once the limit has
 * passed, and then drives it through RaceSceneUpdate until PlayerEnter clears the flags. The alarm
 * follows the same isEreaOut flag with its own played flag, so it can go on fading after the
 * player is back. Start looks up the player's components, and each later use checks them for null.
 */
#include "online/freeflight/PlayEreaManager.h"

#include "core/audio/AudioManager.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "flight/respawn/DecelerationDetection.h"
#include "flight/respawn/PlayerStatus.h"

ENGINE_REGISTER_COMPONENT(PlayEreaManager)

void PlayEreaManager::Fields(engine::Archive& ar) {
  ar("respwanPosition", respwanPosition);
  ar("counOutTime", counOutTime);
  ar("audioVolume", audioVolume);
}

void PlayEreaManager::Start() {
  if (engine::GameObject* player = engine::GameObject::FindWithTag("Player")) {
    playerStatus = player->GetComponentInChildren<PlayerStatus>(true);
    decelerationDetection = player->GetComponentInChildren<DecelerationDetection>(true);
  }
  audioManager = GameInstance::AudioManager().get();
  if (DecelerationDetection* d = decelerationDetection.get()) {
    d->Init();
    d->isRaceStart = true;  // respawn requests are taken in this room
  } else {
    engine::Debug::LogError("PlayEreaManager: the player has no DecelerationDetection; no respawn outside the area");
  }
}

void PlayEreaManager::PlayerExit(float x, float y, float z) {
  engine::Debug::Log("Exit");
  isEreaOut = true;
  outTimeCnt = 0;
  // The look target takes the exit point's own y, so the respawn turn stays level whatever the
  // height.
  if (engine::Transform* r = respwanPosition.get()) {
    r->SetPosition({x, y, z});
    // Straight above or below the fixed point there is no horizontal way to face: keep the turn.
    if (x != kFixedX || z != kFixedZ) r->LookAt({kFixedX, y, kFixedZ});
  }
}

void PlayEreaManager::PlayerEnter() {
  engine::Debug::Log("Enter");
  isEreaOut = false;
  isRespawn = false;
  outTimeCnt = 0;
}

void PlayEreaManager::ExitMulti() {
  if (isCourseOutAlartPlayed)
    if (AudioManager* a = audioManager.get()) a->StopAmbient(AudioContainerType::MasterScene, kAlarmClip);
}

void PlayEreaManager::Update() {
  if (isEreaOut) {
    PlayerStatus* status = playerStatus.get();
    // A forced stop freezes the count without resetting it. Without a PlayerStatus the time simply
    // runs.
    if (!status || !status->isForcedStop) outTimeCnt += engine::Time::deltaTime();
    if (outTimeCnt > counOutTime) {
      engine::Debug::Log("TimeOut");
      if (DecelerationDetection* d = decelerationDetection.get()) d->PlayerRespawnFromOtherClass(false, respwanPosition.get());
      // Restarting the count repeats the request for a player who stays outside: with a limit of
      // 3, after about 3, 6 and 9 seconds.
      outTimeCnt = 0;
      isRespawn = true;
    }
    if (isEreaOut && isRespawn)
      if (DecelerationDetection* d = decelerationDetection.get()) d->RaceSceneUpdate();
  }
  PlayCourseOutAlart();
}

void PlayEreaManager::PlayCourseOutAlart() {
  AudioManager* a = audioManager.get();
  const float dt = engine::Time::deltaTime();
  if (isEreaOut) {
    // The flag stays set during a fade-out, so leaving again before silence raises the volume from
    // where it is instead of starting the clip a second time.
    if (!isCourseOutAlartPlayed) {
      if (a) a->PlayAmbient(AudioContainerType::MasterScene, kAlarmClip, audioVolume);
      isCourseOutAlartPlayed = true;
      return;
    }
    if (audioVolume > kAlarmTop) audioVolume = kAlarmTop;
    else audioVolume += kAlarmRate * dt;
    if (a) a->SetAmibientVolume(AudioContainerType::MasterScene, kAlarmClip, audioVolume);
    return;
  }
  if (!isCourseOutAlartPlayed) return;
  // At 0.5 per second, a fade from the top volume of 0.5 takes about one second.
  audioVolume -= kAlarmRate * dt;
  if (a) a->SetAmibientVolume(AudioContainerType::MasterScene, kAlarmClip, audioVolume);
  if (audioVolume < 0) {
    if (a) a->StopAmbient(AudioContainerType::MasterScene, kAlarmClip);
    isCourseOutAlartPlayed = false;
    audioVolume = kAlarmTop;
  }
}
