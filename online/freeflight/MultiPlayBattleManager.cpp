/*
 * Sets up the local player's wand weapon and passes its state on. Init finds the scene objects,
 * totals the equipped skills and hands the result to the bullet manager; GameStart then hangs the
 * laser pointer on the wand and lets the bullets start. After Init, Update watches the bullet
 * manager's ready flag and resizes the pointer's energy ball when it changes, until GameEnd. The
 * other players' settings stand apart from this, in parallel arrays that share one slot index,
 * with player number 0 marking a free slot.
 */
#include "online/freeflight/MultiPlayBattleManager.h"

#include "battle/ghosts/SinglePlayHuntUI.h"
#include "battle/weapons/SinglePlayBattleLaserPointer.h"
#include "core/masterdata/MasterData.h"
#include "core/sceneflow/GameInstance.h"
#include "core/state/BroomSettingStatusManager.h"
#include "core/util/Util.h"
#include "engine/Archive.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/render/ParticleSystem.h"
#include "flight/magic/DealMagicEffectManager.h"
#include "flight/magic/MagicGageManager.h"
#include "flight/respawn/PlayerStatus.h"
#include "online/freeflight/MultiPlayBattleBulletManager.h"
#include "race/voice/InGameVoiceManager.h"

ENGINE_REGISTER_COMPONENT(MultiPlayBattleManager)

void MultiPlayBattleManager::Fields(engine::Archive& ar) {
  ar("bulletFireIntervalDefault", bulletFireIntervalDefault);
  ar("bulletSpeedDefault", bulletSpeedDefault);
  ar("bulletSizeDefault", bulletSizeDefault);
  ar("bulletFireAngleDefault", bulletFireAngleDefault);
  ar("bulletFireNumDefault", bulletFireNumDefault);
  ar("wandBulletFireEffect", wandBulletFireEffect);
  ar("laserPointerTemplate", laserPointerTemplate);
}

// Runs in Init and again in GameStart while the wand is unset, so a wand that enters the scene
// between the two is still picked up.
void MultiPlayBattleManager::FindWand() {
  wand = engine::GameObject::Find("SM_Wand");
  if (!wand) {
    engine::Debug::LogError("MultiPlayBattleManager: no \"SM_Wand\"");
    return;
  }
  if (wandBulletFireEffect) {
    engine::Transform* w = wand->transform();
    wandBulletFireEffect->transform()->SetParent(w);
    // This is a world position, half a unit along the wand's forward axis, set after parenting so
    // that the effect then follows the wand.
    wandBulletFireEffect->transform()->SetPosition(w->position() + w->forward() * 0.5f);
    if (engine::GameObject* fx = Util::GetObjectInAllChildren(wandBulletFireEffect.get(), "FX_id002"))
      wandBulletFireParticle = fx->GetComponent<engine::ParticleSystem>();
    if (!wandBulletFireParticle) engine::Debug::LogError("MultiPlayBattleManager: the wand effect has no \"FX_id002\"");
  }
}

// Without a broom setting manager the id list stays empty and the totalling still runs, so the
// bullet manager receives totals in that case too.
void MultiPlayBattleManager::TotalSkills() {
  std::vector<std::int32_t> ids;
  if (BroomSettingStatusManager* broomSet = GameInstance::BroomSettingStatusManager())
    ids = BattleSkillTotalling::EquippedSkillIds(broomSet->GetEquipedAccessoryStatusList(true), kSkillLogPrefix);
  const BattleSkill& rows = battleSkill ? *battleSkill : MasterData::Instance().battleSkill;
  battleSkillList = BattleSkillTotalling::MatchRows(rows, ids);
  totallingOfBattleSkillStruct = BattleSkillTotalling::Total(
      {bulletSpeedDefault, bulletSizeDefault, bulletFireIntervalDefault, bulletFireNumDefault, bulletFireAngleDefault},
      battleSkillList);
  // Update returns early for a type other than BULLET, so the total also decides whether the
  // energy ball reacts to readiness.
  bulletType = static_cast<BulletType>(totallingOfBattleSkillStruct.bulletType);
}

void MultiPlayBattleManager::Init() {
  player = engine::GameObject::FindWithTag("Player");
  if (player) {
    playerStatus = player->GetComponentInChildren<PlayerStatus>(true);
    magicGageManager = player->GetComponentInChildren<MagicGageManager>(true);
  }
  FindWand();
  dealMagicEffectManager = engine::FindObjectOfType<DealMagicEffectManager>(true);
  TotalSkills();
  ingameVoiceManager = engine::FindObjectOfType<InGameVoiceManager>(true);
  bulletManager = engine::FindObjectOfType<MultiPlayBattleBulletManager>(true);
  if (MultiPlayBattleBulletManager* bm = bulletManager.get()) {
    // TotalSkills must have run by now: the totals are handed over here, before the bullet
    // manager's own Init, and Update does not pass them again.
    bm->SetExternalParameter(totallingOfBattleSkillStruct);
    bm->Init(this, magicGageManager.get(), dealMagicEffectManager.get());
  } else {
    engine::Debug::LogError("MultiPlayBattleManager: no MultiPlayBattleBulletManager");
  }
  previousFrameIsReadyToFire = false;
  // Zeroes free every slot for FirstFire. The speed, size and count arrays need no reset, because
  // FirstFire writes them when it takes a slot.
  playerNumber.fill(0);
  isFirstFire.fill(false);
  isInit = true;
}

// Call after Init, which finds the bullet manager used at the end. A missing template or wand
// costs only the laser pointer; the bullets are started either way.
void MultiPlayBattleManager::GameStart() {
  if (!wand) FindWand();
  if (const engine::Prefab* p = laserPointerTemplate.get(); p && wand) {
    engine::GameObject* go = engine::Instantiate(*p, wand->transform()->position(), engine::Quaternion::identity());
    go->transform()->SetParent(wand->transform());
    // These are local values, so they must follow SetParent: set earlier, they would not be
    // measured from the wand.
    go->transform()->SetLocalPosition({0, 0, 0.5f});
    go->transform()->SetLocalEulerAngles({0, 0, 0});
    laserPointer = go->GetComponent<SinglePlayBattleLaserPointer>();
    if (SinglePlayBattleLaserPointer* lp = laserPointer.get()) lp->Init();
  } else {
    engine::Debug::LogError("MultiPlayBattleManager: no laser pointer template or no wand");
  }
  if (MultiPlayBattleBulletManager* bm = bulletManager.get()) bm->GameStart();
}

void MultiPlayBattleManager::InitHuntUIManger() {
  if (SinglePlayHuntUI* board = engine::FindObjectOfType<SinglePlayHuntUI>()) board->Init();
  else engine::Debug::LogWarning("MultiPlayBattleManager.InitHuntUIManger: the scene has no kill board");
}

// Init does not clear isGameEnd, so once it is set the energy ball keeps the size it was last
// given.
void MultiPlayBattleManager::GameEnd() {
  isGameEnd = true;
  if (MultiPlayBattleBulletManager* bm = bulletManager.get()) bm->GameEnd();
}

void MultiPlayBattleManager::PlayWandBulletFireEffect() {
  engine::ParticleSystem* ps = wandBulletFireParticle.get();
  if (!ps) return;
  ps->Play();
  // The delayed stop tests its own reference because the particle system may be gone when the half
  // second is over.
  engine::Ref<engine::ParticleSystem> fx(ps);
  engine::Tweens::DelayedCall(kFireEffectSeconds, [fx] {
    if (fx) fx->Stop();
  }, true)->SetLink(gameObject());
}

// Takes the first slot whose number is 0: with {4, 0, 7, 0, ...}, player 9 goes into slot 1. A
// full table leaves the newcomer out. Pass a nonzero num, since 0 would leave the slot free, and
// call once per player, since num is not looked up first.
void MultiPlayBattleManager::FirstFire(int num, float speed, float size, int numOfBullet) {
  for (int i = 0; i < kOtherPlayers; ++i) {
    if (playerNumber[i] != 0) continue;
    playerNumber[i] = num;
    isFirstFire[i] = true;
    otherPlayerBulletSpeed[i] = speed;
    otherPlayerBulletSize[i] = size;
    otherPlayerBulletNum[i] = numOfBullet;
    return;
  }
}

// Writing 0 is what frees the slot; the old speed, size and count stay until FirstFire overwrites
// them. An unknown number changes nothing.
void MultiPlayBattleManager::ExitOtherPlayer(int num) {
  for (int i = 0; i < kOtherPlayers; ++i) {
    if (playerNumber[i] != num) continue;
    playerNumber[i] = 0;
    isFirstFire[i] = false;
    return;
  }
}

void MultiPlayBattleManager::Update() {
  if (!isInit || isGameEnd || bulletType != BulletType::BULLET) return;
  MultiPlayBattleBulletManager* bm = bulletManager.get();
  if (!bm) return;
  const bool ready = bm->isReadyToFire;
  if (ready != previousFrameIsReadyToFire) {
    if (SinglePlayBattleLaserPointer* lp = laserPointer.get()) {
      if (ready) lp->MakeEnergyBallBigger();
      else lp->MakeEnergyBallSmaller();
    }
  }
  // Stored even when there is no laser pointer, so a pointer that arrives later answers the next
  // change and not an old one.
  previousFrameIsReadyToFire = ready;
}
