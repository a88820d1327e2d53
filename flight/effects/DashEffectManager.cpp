/*
 * Turns the player's speed into particles in one of two ways, chosen by useEffect. Start collects
 * the components that the chosen way needs, and Update waits for loading to end before it passes
 * on to UpdateDash or UpdateWind. The dash way names a level with LevelForSpeed and hands it to
 * ChangeParticle, which starts one particle system and stops the others through the isPlaying
 * flags. The wind way keeps a single system running and rescales it each frame, and drives the
 * sparkles from the ring combo.
 */
#include "flight/effects/DashEffectManager.h"

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/types/EnumExtensions.h"
#include "engine/Find.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "flight/move/MagicBroomMove.h"
#include "flight/respawn/PlayerStatus.h"
#include "flight/status/FlightStatusManager.h"

namespace {

// Compares enum values as numbers, so it relies on the tutorial child scenes lying next to each
// other in the enum.
bool IsTutorialChild(SC_SceneType child) {
  int v = static_cast<int>(child);
  return v >= static_cast<int>(SC_SceneType::SC_Tutorial_00) && v <= static_cast<int>(SC_SceneType::SC_Tutorial_04);
}

bool MasterIs(ISMS_SceneType ja) {
  GameManager* gm = GameInstance::GameManager();
  return gm && EnumExtensions::Equals(gm->currentMasterSceneType, ja, true);
}

}  // namespace

void DashEffectManager::Start() {
  GameManager* gm = GameInstance::GameManager();
  if (gm && IsTutorialChild(gm->currentChildSceneType)) {
    isTutorial = true;
    dummyBroom_ = engine::GameObject::Find("DummyBroom");
  }
  if (MasterIs(ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP)) {
    isSingleRace = true;
    if (engine::GameObject* race = engine::GameObject::Find("PF_SingleRaceSceneManager"))
      if (!race->components().empty()) singleRaceSceneManager_ = race->components().front().get();
  }

  // The dash look needs only the player's status; it starts with the three levels stopped and
  // skips the wind setup below.
  if (useEffect == USE_EFFECT::BTH_DASH_EFFECT) {
    playerStatus_ = engine::FindObjectOfType<PlayerStatus>();
    LowStop();
    MidStop();
    HighStop();
    return;
  }

  if (engine::GameObject* go = engine::GameObject::Find(FlightStatusManager::kObjectName))
    flightStatusManager_ = go->GetComponent<FlightStatusManager>();
  if (engine::GameObject* p = engine::GameObject::FindWithTag("Player")) {
    playerStatus_ = p->GetComponent<PlayerStatus>();
    playerBody_ = p->GetComponent<engine::Rigidbody>();
    magicBroomMove_ = p->GetComponent<MagicBroomMove>();
  }
  // The wind particles sit on the template's first child. The template itself is what UpdateWind
  // rotates.
  if (windEffectTemplate && windEffectTemplate->transform()->childCount() > 0)
    wind_ = windEffectTemplate->transform()->GetChild(0)->gameObject()->GetComponent<engine::ParticleSystem>();
  if (wind_) wind_->Play();
  if (ps_Kira) {
    ps_Kira->main.startSpeed = kSparkleSpeed;
    ps_Kira->main.startSpeed = 0.0f;
    ps_Kira->emission.rateOverTime = 0.0f;
  }
}

void DashEffectManager::Update() {
  GameManager* gm = GameInstance::GameManager();
  const bool loading = gm && gm->IsLoading;
  // Runs once, on the first frame that is not loading, and so puts off the ring manager lookup
  // until then. Without a game manager the scene counts as loaded.
  if (!loading && !isLoadingEnd) {
    isLoadingEnd = true;
    if (!isTutorial && !MasterIs(ISMS_SceneType::MS_NetTestInGame_ja_JP))
      leyRingManager_ = InterfaceOnObject<RingComboSource>("LeyRingManager");
  }
  if (loading) return;

  PlayerStatus* status = playerStatus_.get();
  // The cap of 500 applies to playerSpeed alone; UpdateDash reads the uncapped speed from the
  // status.
  playerSpeed = status ? std::min(status->speedPerHour, kMaxWindSpeed) : 0.0f;

  if (useEffect == USE_EFFECT::BTH_DASH_EFFECT) UpdateDash(status);
  else UpdateWind();
}

// The comparisons are strict and run from the highest threshold down. With the defaults 5, 500 and
// 1000, a speed of 5 is "stop", 300 is "low", 501 and 1000 are "mid", and 1001 is "high".
std::string DashEffectManager::LevelForSpeed(float speedPerHour, bool forcedStop) const {
  if (speedPerHour == 0 || forcedStop) return "stop";
  if (speedPerHour > highSpeedValue) return "high";
  if (speedPerHour > midSpeedValue) return "mid";
  if (speedPerHour > lowSpeedValue) return "low";
  return "stop";
}

void DashEffectManager::UpdateDash(PlayerStatus* status) {
  if (engine::Camera* main = engine::Camera::main()) transform()->SetPosition(main->transform()->position());
  // A zero velocity has no direction to look along, so the last rotation is kept while the player
  // stands still.
  if (player && player->velocity.sqrMagnitude() > 0)
    transform()->SetRotation(engine::Quaternion::LookRotation(player->velocity));
  // With autoControll off the effect still follows the camera, but its level changes only when
  // other code calls ChangeParticle or the play and stop methods.
  if (!autoControll) return;
  // The raw speed matters here: the capped one could never exceed the default mid threshold of
  // 500.
  ChangeParticle(LevelForSpeed(status ? status->speedPerHour : 0.0f, status && status->isForcedStop));
}

void DashEffectManager::UpdateWind() {
  engine::Transform* windObject = windEffectTemplate ? windEffectTemplate->transform() : nullptr;
  if (isTutorial) {
    engine::Vector3 move = magicBroomMove_ ? magicBroomMove_->GetMoveVector() : engine::Vector3{};
    // Replaces the value Update has just set. The squared length is used, so a move vector of
    // length 20 gives 400 * 0.1 = 40, and no cap applies.
    playerSpeed = move.sqrMagnitude() * 0.1f;
    if (windObject && dummyBroom_) windObject->SetRotation(dummyBroom_->transform()->rotation());
  } else if (windObject && playerBody_ && playerBody_->velocity.sqrMagnitude() > 0) {
    windObject->SetRotation(engine::Quaternion::LookRotation(playerBody_->velocity));
  }

  if (wind_) {
    // With the default factors a speed of 200 gives a rate of 100, a trail width of 0.6, a start
    // speed of 400 and a shape offset of -6 along z.
    wind_->emission.rateOverTime = playerSpeed * emitVolumeMagnitude;
    wind_->trails.widthOverTrail.constantMax = playerSpeed * lineWidthMagnitude;
    wind_->main.startSpeed = playerSpeed * emitSpeedMagnitude;
    wind_->shape.position.z = -playerSpeed * effectZAxisMovementMagnitude;
  }

  if (!isTutorial && leyRingManager_ && ps_Kira) {
    // With the fallback of 10 the combo has to pass 8, so sparkles begin at 9.
    const float maxCombo = flightStatusManager_ ? flightStatusManager_->maxRingCombo : 10.0f;
    if (static_cast<float>(leyRingManager_->CurrentRingCombo()) > 0.8f * maxCombo) {
      ps_Kira->emission.rateOverTime = kSparkleRate;
      ps_Kira->main.startSpeed = kSparkleSpeed;
    } else {
      ps_Kira->emission.rateOverTime = 0.0f;
      ps_Kira->main.startSpeed = 0.0f;
    }
  }
}

// ---- levels ----------------------------------------------------------------------------

void DashEffectManager::ChangeParticle(const std::string& level) {
  auto start = [](bool playing, engine::ParticleSystem* ps, auto play) {
    // A level that is already playing is left alone, so calling this each frame with the same
    // level does not restart it.
    if (playing) return;
    // Particles still fading from an earlier stop are removed first, so the new run begins empty.
    if (ps && !ps->isEmitting()) ps->Clear();
    play();
  };
  if (level == "low") start(isPlaying_Low, lowParticle.get(), [this] { LowPlay(); });
  else if (level == "mid") start(isPlaying_Mid, midParticle.get(), [this] { MidPlay(); });
  else if (level == "high") start(isPlaying_High, highParticle.get(), [this] { HighPlay(); });
  else if (level == "stop") {
    LowStop();
    MidStop();
    HighStop();
    return;
  }
  // Settles the flags after a start, which matters most for "high", since HighPlay does not stop
  // the other levels itself. An unknown level name starts nothing but still gets here.
  StopCheck();
}

void DashEffectManager::LowPlay() {
  isPlaying_Low = true;
  if (lowParticle) lowParticle->Play();
  MidStop();
  HighStop();
}

void DashEffectManager::MidPlay() {
  isPlaying_Mid = true;
  if (midParticle) midParticle->Play();
  LowStop();
  HighStop();
}

void DashEffectManager::HighPlay() {
  isPlaying_High = true;
  if (highParticle) highParticle->Play();
}

// At the limit itself the particles are cleared: with keepAbove 10, 11 live particles fade out and
// 10 vanish at once. The callers reset their flag first, so it is cleared even when the particle
// system is missing.
void DashEffectManager::StopLevel(engine::ParticleSystem* ps, int keepAbove) {
  if (!ps) return;
  // Many live particles fade out on their own; a few are simply cleared.
  ps->Stop(true, ps->particleCount() > keepAbove ? engine::ParticleSystemStopBehavior::StopEmitting
                                                 : engine::ParticleSystemStopBehavior::StopEmittingAndClear);
}

void DashEffectManager::LowStop() {
  isPlaying_Low = false;
  StopLevel(lowParticle.get(), 10);
}

void DashEffectManager::MidStop() {
  isPlaying_Mid = false;
  StopLevel(midParticle.get(), 10);
}

void DashEffectManager::HighStop() {
  isPlaying_High = false;
  StopLevel(highParticle.get(), 20);
}

void DashEffectManager::StopCheck() {
  // A higher level wins because its stops clear the lower flags before those are tested. With high
  // and low both set, this block resets low, and the block for low is then passed over.
  if (isPlaying_High) {
    MidStop();
    LowStop();
  }
  if (isPlaying_Mid) {
    HighStop();
    LowStop();
  }
  if (isPlaying_Low) {
    HighStop();
    MidStop();
  }
  if (isPlaying_Mid && isPlaying_Low && !isPlaying_High) {
    LowStop();
    MidStop();
    HighStop();
  }
}

void DashEffectManager::ChangeRotation(engine::Vector3 eulerAngles) { transform()->SetEulerAngles(eulerAngles); }

void DashEffectManager::EnableSoftWind() {
  if (softwind) softwind->SetActive(true);
}

void DashEffectManager::Fields(engine::Archive& ar) {
  ar("useEffect", useEffect);
  ar("autoControll", autoControll);
  ar("lowSpeedValue", lowSpeedValue);
  ar("midSpeedValue", midSpeedValue);
  ar("highSpeedValue", highSpeedValue);
  ar("lowParticle", lowParticle);
  ar("midParticle", midParticle);
  ar("highParticle", highParticle);
  ar("player", player);
  ar("windEffectTemplate", windEffectTemplate);
  ar("emitVolumeMagnitude", emitVolumeMagnitude);
  ar("emitSpeedMagnitude", emitSpeedMagnitude);
  ar("lineWidthMagnitude", lineWidthMagnitude);
  ar("effectZAxisMovementMagnitude", effectZAxisMovementMagnitude);
  ar("ps_Kira", ps_Kira);
  ar("softwind", softwind);
}

ENGINE_REGISTER_COMPONENT(DashEffectManager)
