/*
 * Runs the battle side of a stage in phases: Init resolves the scene's objects and picks one
 * weapon, GameStart and GameEnd switch that weapon on and off, and RaceSceneUpdate works between
 * them. The race type and bulletType are the shared state on which nearly all branches turn, so
 * both are settled before a weapon is looked up. A scene object that can't be found costs a
 * warning rather than the stage: its reference stays empty and later steps test for that. Ghost
 * events come in through KillGhost and GhostPop, and a pop may lead to a delayed shot from the
 * partner.
 */
#include "battle/core/SinglePlayBattleManager.h"

#include <string>

#include "battle/weapons/SinglePlayBattleBulletManager.h"
#include "battle/weapons/SinglePlayBattleLaserPointer.h"
#include "battle/weapons/SinglePlayBattleNPCBulletManager.h"
#include "core/masterdata/MasterData.h"
#include "core/sceneflow/GameInstance.h"
#include "core/state/BroomSettingStatusManager.h"
#include "core/util/Util.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "flight/magic/DealMagicEffectManager.h"
#include "flight/magic/MagicGageManager.h"
#include "flight/respawn/PlayerStatus.h"
#include "race/racers/InGameAnimationManager.h"
#include "race/racers/SingleRacePartner.h"
#include "race/voice/InGameVoiceManager.h"

using engine::Debug;
using engine::GameObject;

namespace {

// Returns void, so that a void set-up step can warn and leave in one statement: return
// Missing(...).
void Missing(const std::string& what) {
  Debug::LogWarning("SinglePlayBattleManager: " + what + " is missing in the scene; that step is skipped");
}

}  // namespace

// Only stores the two values. SetUpNPCBullets reads them during Init, so this has to be called
// first; otherwise the pool is initialised with the 0 defaults.
void SinglePlayBattleManager::SetNPCBulletParameter(float speed, float size) {
  npcBulletMoveSpeedMax = speed;
  npcBulletSize = size;
}

// The order of the steps matters: the race type decides IsHunt, the totals need IsHunt to choose
// bulletType, and the weapons in step 8 need the ghosts, the magic gauge and the effects found
// before them.
void SinglePlayBattleManager::Init(SingleRaceType raceType, SingleRacePartner* partner) {
  // 1. The race type and the partner.
  singleRaceType = raceType;
  partnerOfPlayer = partner;

  // 2. The player, frozen until the race start releases the broom.
  player = GameObject::FindWithTag(kPlayerTag);
  if (player) {
    playerStatus = player->GetComponent<PlayerStatus>();
    magicGageManager = player->GetComponent<MagicGageManager>();
    if (playerStatus) playerStatus->isForcedStop = true;
    else Missing("the player's PlayerStatus");
  } else {
    Missing("the object tagged \"Player\"");
  }

  // 3. The start position.
  if (GameObject* start = GameObject::Find(kStartPositionName)) {
    if (player) player->transform()->SetPositionAndRotation(start->transform()->position(), start->transform()->rotation());
  } else {
    Missing(std::string("\"") + kStartPositionName + "\"");
  }

  // 4. The wand and its fire effect.
  wand = GameObject::Find(kWandName);
  if (!wand) Missing(std::string("\"") + kWandName + "\"");
  // The world position is set after the parent, so the effect starts kFireEffectDistance ahead of
  // the wand along its forward and then moves with it.
  if (wandBulletFireEffect && wand) {
    engine::Transform* w = wand->transform();
    wandBulletFireEffect->transform()->SetParent(w);
    wandBulletFireEffect->transform()->SetPosition(w->position() + w->forward() * kFireEffectDistance);
  }
  // Looked up even without a wand: the effect can then still play, it just isn't mounted.
  if (wandBulletFireEffect) {
    GameObject* fx = Util::GetObjectInAllChildren(wandBulletFireEffect.get(), kFireEffectParticleName);
    wandBulletFireEffectParticleSystem = fx ? fx->GetComponent<engine::ParticleSystem>() : nullptr;
  }
  if (!wandBulletFireEffectParticleSystem) Missing(std::string("the fire effect's \"") + kFireEffectParticleName + "\"");

  // 5. The magic effects.
  dealMagicEffectManager = engine::FindObjectOfType<DealMagicEffectManager>();
  if (!dealMagicEffectManager) Missing("DealMagicEffectManager");

  // 6. The weapon from the equipped battle skills.
  SetBattleSkillParameter();
  // Has to follow the matching above, whose list it sums, and come before step 8, which switches
  // on the bulletType chosen here.
  TotallingOfBattleSkill();

  // 7. Voices and gestures.
  ingameVoiceManager = engine::FindObjectOfType<InGameVoiceManager>();
  if (!ingameVoiceManager) Missing("InGameVoiceManager");
  ingameAniamtionManager = engine::FindObjectOfType<InGameAnimationManager>();
  if (!ingameAniamtionManager) Missing("InGameAnimationManager");

  // 8. The ghosts, the board and the weapons.
  if (IsHunt()) {
    // The ghost field comes before any weapon because the weapon set-ups hand it on. The ghost
    // list is asked for after the field's Init and kept as this class's own vector, so ghosts the
    // field adds later don't appear in it.
    ghostManager = FindInterface<BattleGhostField>();
    if (ghostManager) {
      ghostManager->Init(this, player.get());
      allGhostList = ghostManager->AllGhostList();
    } else {
      Missing("the ghost manager");
    }
    if (huntUIManger) {
      huntUIManger->SetActive(true);
      if (auto board = HuntUI()) board->Init();
      else Missing("the kill board's component");
    } else {
      Missing("the kill board");
    }
    switch (bulletType) {
      case BulletType::HOMING:
      case BulletType::AUTO_AIM:
        // Markers first: the weapon's setup carries the marker manager, which would still be empty
        // the other way round.
        SetUpLockOnMarkers();
        SetUpLockOnWeapon(bulletType);
        break;
      default:
        SetUpPlainBullets();
        break;
    }
  } else {
    // On a race ghostManager was never looked up, so the plain bullets get an empty ghost field
    // here.
    SetUpPlainBullets();
    SetUpNPCBullets();
  }

  // 9.
  previousFrameIsReadyToFire = false;
  // Set last, since RaceSceneUpdate does nothing until it is true.
  isInit = true;
}

// Shared by races and by hunts whose skills choose no lock-on weapon. The totals are handed over
// before the bullet manager's Init.
void SinglePlayBattleManager::SetUpPlainBullets() {
  bulletManager = engine::FindObjectOfType<SinglePlayBattleBulletManager>();
  if (!bulletManager) return Missing("SinglePlayBattleBulletManager");
  bulletManager->SetExternalParameter(totallingOfBattleSkillStruct);
  bulletManager->Init(this, ghostManager, magicGageManager.get(), dealMagicEffectManager.get(), partnerOfPlayer.get());
}

void SinglePlayBattleManager::SetUpLockOnMarkers() {
  lockOnMarkerManager = FindInterface<BattleLockOnMarkers>();
  if (!lockOnMarkerManager) return Missing("the lock-on markers");
  engine::Camera* camera = engine::Camera::main();
  lockOnMarkerManager->Setup(lockOnMarkerTime, player.get(), this, ghostManager.get(),
                             camera ? camera->gameObject() : nullptr);
}

// Homing and auto-aim bullets implement the same interface, so finding the interface alone could
// return the wrong one. The search also compares the bullet type each weapon reports.
void SinglePlayBattleManager::SetUpLockOnWeapon(BulletType type) {
  InterfaceRef<BattleLockOnWeapon> found;
  engine::ForEachObjectInScenes(false, [&](GameObject* go) {
    for (auto& c : go->components()) {
      auto w = InterfaceOf<BattleLockOnWeapon>(c.get());
      // The interface reports a plain number: AUTO_AIM is compared as 1, HOMING as 2.
      if (w && w->WeaponBulletType() == engine::ToInt(type)) {
        found = w;
        return false;
      }
    }
    return true;
  });
  // Only the reference for the chosen type is filled and the other stays empty, which is why the
  // start, end and shot code select by bulletType.
  if (!found) return Missing(type == BulletType::HOMING ? "the homing bullets" : "the auto-aim bullets");
  (type == BulletType::HOMING ? homingBulletManager : autoAimBulletManager) = found;
  // Gathers what the earlier steps found; a pointer in it is null where such a step found nothing.
  BattleLockOnWeaponSetup setup;
  setup.totals = totallingOfBattleSkillStruct;
  setup.lockOnAngle = lockOnAngle;
  setup.lockOnRange = lockOnRange;
  setup.autoAimBulletMoveSpeedAcceleration = autoAimBulletMoveSpeedAcceleration;
  setup.battleManager = this;
  setup.ghostManager = ghostManager.get();
  setup.magicGageManager = magicGageManager.get();
  setup.allGhostList = allGhostList;
  setup.lockOnMarkerManager = lockOnMarkerManager.get();
  setup.partnerOfPlayer = partnerOfPlayer.get();
  found->Setup(setup);
}

void SinglePlayBattleManager::SetUpNPCBullets() {
  npcBulletManager = engine::FindObjectOfType<SinglePlayBattleNPCBulletManager>();
  if (!npcBulletManager) return Missing("SinglePlayBattleNPCBulletManager");
  npcBulletManager->Init(this, dealMagicEffectManager.get(), npcBulletMoveSpeedMax, npcBulletSize, 0.0f);
}

void SinglePlayBattleManager::GameStart() {
  // 1. The laser pointer on the wand.
  const engine::Prefab* prefab = laserPointerPrefab.get();
  // The pointer is created at the wand's position, then parented, and only then given its local
  // position and rotation. These last two fix its place relative to the wand, whatever parenting
  // did to it.
  if (prefab && wand) {
    GameObject* go = engine::Instantiate(*prefab, wand->transform()->position(), engine::Quaternion::identity());
    laserPointer = go->GetComponent<SinglePlayBattleLaserPointer>();
    go->transform()->SetParent(wand->transform());
    go->transform()->SetLocalPosition(kLaserPointerLocalPosition);
    go->transform()->SetLocalRotation(engine::Quaternion::identity());
    if (laserPointer) laserPointer->Init();
    else Missing("the laser pointer's component");
  } else {
    // With a template present, the wand must be what is missing. If both are missing, only the
    // template is reported.
    Missing(prefab ? "the wand for the laser pointer" : "the laser pointer's template \"" + laserPointerPrefab.path + "\"");
  }

  if (!IsHunt()) {
    // 2. Races.
    if (bulletManager) bulletManager->GameStart();
    if (npcBulletManager) npcBulletManager->isGameStart = true;
    return;
  }
  // 3. Hunts.
  if (ghostManager) ghostManager->GameStart();
  // The same choice by bulletType as in Init and GameEnd; a new weapon type needs a case in each,
  // or it falls to the plain bullets.
  switch (bulletType) {
    case BulletType::HOMING:
      if (lockOnMarkerManager) lockOnMarkerManager->SetGameStart();
      if (homingBulletManager) homingBulletManager->GameStart();
      break;
    case BulletType::AUTO_AIM:
      if (lockOnMarkerManager) lockOnMarkerManager->SetGameStart();
      if (autoAimBulletManager) autoAimBulletManager->GameStart();
      break;
    default:
      if (bulletManager) bulletManager->GameStart();
      break;
  }
  // 4. The lock-on weapons aim without the beam.
  if (bulletType != BulletType::BULLET && laserPointer) laserPointer->HideLaser();
}

void SinglePlayBattleManager::GameEnd() {
  if (IsHunt()) {
    if (ghostManager) ghostManager->GameEnd();
    if (auto board = HuntUI()) board->GameEnd();
    if (ingameAniamtionManager) ingameAniamtionManager->PartnerAnimate(0, InGameAnimationManager::ANIM_TYPE::STORE_WAND);
    switch (bulletType) {
      case BulletType::HOMING:
        if (lockOnMarkerManager) lockOnMarkerManager->SetGameEnd();
        if (homingBulletManager) homingBulletManager->GameEnd();
        break;
      case BulletType::AUTO_AIM:
        if (lockOnMarkerManager) lockOnMarkerManager->SetGameEnd();
        if (autoAimBulletManager) autoAimBulletManager->GameEnd();
        break;
      default:
        if (bulletManager) bulletManager->GameEnd();
        break;
    }
  } else {
    if (bulletManager) bulletManager->GameEnd();
    if (npcBulletManager) {
      npcBulletManager->isGameEnd = true;
      npcBulletManager->ALLNPCBulletDelete();
    }
  }
  if (laserPointer) laserPointer->gameObject()->SetActive(false);
  // Stops RaceSceneUpdate and makes a partner shot that is still waiting do nothing.
  isGameEnd = true;
}

// Has no effect on a race, where there is no ghost field.
void SinglePlayBattleManager::PlayerWarpStart() {
  if (ghostManager) ghostManager->PlayerWarpStart();
}

void SinglePlayBattleManager::PlayerWarpEnd() {
  if (ghostManager) ghostManager->PlayerWarpEnd();
}

// A race reads the plain bullets whatever the type. On a hunt the last line is reached only for
// HOMING.
bool SinglePlayBattleManager::ActiveWeaponIsReadyToFire() const {
  if (!IsHunt() || bulletType == BulletType::BULLET) return bulletManager && bulletManager->isReadyToFire;
  if (bulletType == BulletType::AUTO_AIM) return autoAimBulletManager && autoAimBulletManager->IsReadyToFire();
  return homingBulletManager && homingBulletManager->IsReadyToFire();
}

void SinglePlayBattleManager::RaceSceneUpdate() {
  if (!isInit || isGameEnd) return;
  const bool ready = ActiveWeaponIsReadyToFire();
  if (laserPointer) {
    // Acts on changes only. For ready flags false, true, true, false the ball grows on the second
    // frame, is left alone on the third and shrinks on the fourth.
    if (ready && !previousFrameIsReadyToFire) laserPointer->MakeEnergyBallBigger();
    else if (!ready && previousFrameIsReadyToFire) laserPointer->MakeEnergyBallSmaller();
  }
  previousFrameIsReadyToFire = ready;
  // Counts from 0 once Init is done, so the partner's first attack also has to wait out
  // partnerAttackIntervalMin.
  elapsedTimeSinceLastPartnerAttack += engine::Time::deltaTime();
}

void SinglePlayBattleManager::KillGhost(GhostType ghostType) {
  auto board = HuntUI();
  if (ghostType == GhostType::ESCAPE) {
    ++numOfKillForSeekerGhost;
    if (board) board->ShowRareGhostKills(numOfKillForSeekerGhost);
  } else if (ghostType == GhostType::FOLLOW) {
    ++numOfKillForNormalGhost;
    if (board) board->ShowNormalGhostKills(numOfKillForNormalGhost);
  }
  const int total = numOfKillForNormalGhost + numOfKillForSeekerGhost;
  // The partner cheers at each multiple of the combined count: with 10, seven normal and three
  // seeker kills trigger it, an eleventh kill doesn't. The test for 0 comes first because it
  // switches the cheer off and keeps the remainder from dividing by zero.
  if (numOfKillForGhostWhenPartnerActs != 0 && total % numOfKillForGhostWhenPartnerActs == 0) {
    Debug::Log("特定の数の幽霊を殺した時のパートナーの行動");
    if (ingameVoiceManager) ingameVoiceManager->PartnerCheerWhenDefeatGhost();
  }
}

void SinglePlayBattleManager::GhostPop() { PartnerAttack(); }

void SinglePlayBattleManager::PartnerAttack() {
  if (!partnerOfPlayer || !ghostManager) return;
  const engine::Vector3 boss = ghostManager->GetGhostPositionByID(BattleGhostField::kBossGhostID);
  // Exactly PARTNER_ATTACK_RANGE is already too far.
  if (engine::Vector3::Distance(partnerOfPlayer->transform()->position(), boss) >= PARTNER_ATTACK_RANGE) return;
  if (ingameVoiceManager && ingameVoiceManager->isPartnerClose) return;
  // The roll runs from 0 to 100 and passes up to the rate, so a rate of 30 lets about three pops
  // in ten through. A failed roll leaves the clock alone, and the next pop may try again.
  if (engine::Random::Range(0.0f, 100.0f) > partnerAttackRateAtGhostPop) return;
  if (elapsedTimeSinceLastPartnerAttack < partnerAttackIntervalMin) return;

  // The interval runs from the order, not from the shot: with an order at 0 s the shot comes at
  // 0.5 s, and the next order is possible from 5 s.
  elapsedTimeSinceLastPartnerAttack = 0;
  if (ingameVoiceManager) ingameVoiceManager->PartnerAttack();
  // On real time, so that the shot also comes during a pause.
  engine::Tweens::DelayedCall(kPartnerShotDelay, [this] { PartnerShot(); }, true)->SetLink(this);
}

// Uses the player's own weapon, chosen when the delay is over: lock-on weapons are told to lock
// on, plain bullets are fired directly.
void SinglePlayBattleManager::PartnerShot() {
  // A shot ordered just before the end arrives after it: the battle is over, nothing fires.
  if (isGameEnd) return;
  switch (bulletType) {
    case BulletType::AUTO_AIM:
      if (autoAimBulletManager) autoAimBulletManager->LockOn(true);
      break;
    case BulletType::HOMING:
      if (homingBulletManager) homingBulletManager->LockOn(true);
      break;
    default:
      if (bulletManager) bulletManager->FireBullet(true);
      break;
  }
}

void SinglePlayBattleManager::PlayWandBulletFireEffect() {
  engine::ParticleSystem* fx = wandBulletFireEffectParticleSystem.get();
  if (!fx) return;
  fx->Play();
  // The delayed call holds this reference instead of the raw pointer and tests it, as the particle
  // system may be gone when the time is up.
  engine::Ref<engine::ParticleSystem> ref(fx);
  engine::Tweens::DelayedCall(kFireEffectSeconds, [ref] {
    if (ref) ref->Stop();
  }, true)->SetLink(this);
}

// Defined here because the header only forward-declares the bullet manager, and converting to the
// base class needs its full type.
engine::Component* SinglePlayBattleManager::GetNPCBulletManager() const { return npcBulletManager.get(); }

engine::GameObject* SinglePlayBattleManager::GhostPacerObject() const {
  return ghostManager ? ghostManager->GhostPacerObject() : nullptr;
}

// Looked up anew at each call, so it follows huntUIManger if that changes.
InterfaceRef<BattleKillBoard> SinglePlayBattleManager::HuntUI() const {
  return InterfaceOn<BattleKillBoard>(huntUIManger.get());
}

BattleWeaponDefaults SinglePlayBattleManager::WeaponDefaults() const {
  // The values go in by position, in the order of BattleWeaponDefaults, which differs from the
  // order of this class's fields. Four of them are floats, so a swapped pair would still compile.
  return {bulletSpeedDefault, bulletSizeDefault, bulletFireIntervalDefault, bulletFireNumDefault,
          bulletFireAngleDefault};
}

void SinglePlayBattleManager::SetBattleSkillParameter() {
  std::vector<std::int32_t> ids;
  if (BroomSettingStatusManager* broomSet = GameInstance::BroomSettingStatusManager())
    ids = BattleSkillTotalling::EquippedSkillIds(broomSet->GetEquipedAccessoryStatusList(true));
  else
    Missing("BroomSettingStatusManager");
  // Replaces the list, so a second call doesn't add the skills twice. With no ids nothing matches
  // and the weapon keeps its defaults.
  battleSkillList = BattleSkillTotalling::MatchRows(Skills(), ids);
}

void SinglePlayBattleManager::TotallingOfBattleSkill() {
  totallingOfBattleSkillStruct = BattleSkillTotalling::Total(WeaponDefaults(), battleSkillList);
  // The cast relies on MatchRows leaving out types beyond 0 to 2. Rows with types -1, 1 and 2 give
  // HOMING on a hunt; on a race the weapon stays BULLET, yet the summed speed, size and other
  // totals still reach it.
  bulletType = IsHunt() ? static_cast<BulletType>(totallingOfBattleSkillStruct.bulletType) : BulletType::BULLET;
}

// Returns a reference to rows this class doesn't own; a battleSkill set from outside has to
// outlive its use here.
const BattleSkill& SinglePlayBattleManager::Skills() const {
  return battleSkill ? *battleSkill : MasterData::Instance().battleSkill;
}

// battleSkill and partnerAttackIntervalMin are not listed, so they keep their initial values
// unless code sets them.
void SinglePlayBattleManager::Fields(engine::Archive& ar) {
  ar("bulletFireIntervalDefault", bulletFireIntervalDefault);
  ar("bulletSpeedDefault", bulletSpeedDefault);
  ar("bulletSizeDefault", bulletSizeDefault);
  ar("bulletFireAngleDefault", bulletFireAngleDefault);
  ar("bulletFireNumDefault", bulletFireNumDefault);
  ar("lockOnMarkerTime", lockOnMarkerTime);
  ar("lockOnAngle", lockOnAngle);
  ar("lockOnRange", lockOnRange);
  ar("autoAimBulletMoveSpeedAcceleration", autoAimBulletMoveSpeedAcceleration);
  ar("partnerAttackRateAtGhostPop", partnerAttackRateAtGhostPop);
  ar("numOfKillForGhostWhenPartnerActs", numOfKillForGhostWhenPartnerActs);
  ar("huntUIManger", huntUIManger);
  ar("wandBulletFireEffect", wandBulletFireEffect);
  ar("laserPointerPrefab", laserPointerPrefab);
}

ENGINE_REGISTER_COMPONENT(SinglePlayBattleManager)
