#pragma once
// The battle layer of one single-player stage. The race scene finds it at set-up (races and
// hunts, not the tutorial race), hands it the racers' bullet values and the race type,
// starts it at the race start, ends it at the race end, passes the player's warps on and
// reads its kill counts for the results.
//
// On a race the wand fires plain bullets and the computer-controlled racers get their own
// bullet pool; on a hunt the ghosts pop around the pacer, the kill board counts and the
// wand's weapon is the one the equipped battle skills choose. The manager also owns the
// wand's laser pointer (mounted at the start, its energy ball following the weapon's
// ready flag) and the wand's fire effect.
#include <cstdint>
#include <vector>

#include "battle/core/BattleHuntSeams.h"
#include "battle/core/BattleSkillTotalling.h"
#include "core/types/SingleRaceUpdateObject.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "flight/move/FlightLookup.h"
#include "race/scene/RaceBattleLayer.h"
#include "race/scene/SingleRaceSceneManager.h"

class BattleSkill;
class DealMagicEffectManager;
class InGameAnimationManager;
class InGameVoiceManager;
class MagicGageManager;
class PlayerStatus;
class SingleRacePartner;
class SinglePlayBattleBulletManager;
class SinglePlayBattleLaserPointer;
class SinglePlayBattleNPCBulletManager;
namespace engine {
class ParticleSystem;
}

#define SINGLE_PLAY_BATTLE_BULLET_TYPE_MEMBERS(X) X(BULLET, 0) X(AUTO_AIM, 1) X(HOMING, 2)

class SinglePlayBattleManager : public engine::Component, public SingleRaceUpdateObject, public RaceBattleLayer {
 public:
  ENGINE_ENUM_IN_CLASS(BulletType, int, SINGLE_PLAY_BATTLE_BULLET_TYPE_MEMBERS)
  using BattleSkillStruct = ::BattleSkillStruct;
  using TotallingOfBattleSkillStruct = ::TotallingOfBattleSkillStruct;
  using GhostType = BattleGhostType;

  using SingleRaceType = SingleRaceSceneManager::SingleRaceType;

  // Largest distance between partner and boss at which the partner attacks.
  static constexpr float PARTNER_ATTACK_RANGE = 250.0f;
  static constexpr float kPartnerShotDelay = 0.5f;
  static constexpr float kFireEffectSeconds = 0.5f;
  static constexpr float kFireEffectDistance = 0.5f;
  static constexpr engine::Vector3 kLaserPointerLocalPosition{0, 0, 0.5f};
  static constexpr const char* kPlayerTag = "Player";
  static constexpr const char* kStartPositionName = "PF_PlayerStartPosition";
  static constexpr const char* kWandName = "SM_Wand";
  static constexpr const char* kFireEffectParticleName = "FX_id002";

  // ---- designers' settings ----
  // The "BattleSkill" rows; the game's master data when the scene gives none.
  const BattleSkill* battleSkill = nullptr;
  float bulletFireIntervalDefault = 0.3f;
  float bulletSpeedDefault = 120.0f;
  float bulletSizeDefault = 1.0f;
  float bulletFireAngleDefault = 6.0f;
  int bulletFireNumDefault = 1;
  float lockOnMarkerTime = 1.5f;
  float lockOnAngle = 20.0f;
  float lockOnRange = 150.0f;
  float autoAimBulletMoveSpeedAcceleration = 4.0f;
  float partnerAttackRateAtGhostPop = 30.0f;
  int numOfKillForGhostWhenPartnerActs = 10;
  // The kill board's object (its component implements BattleKillBoard).
  engine::Ref<engine::GameObject> huntUIManger;
  engine::Ref<engine::GameObject> wandBulletFireEffect;
  engine::PrefabRef laserPointerPrefab;

  float partnerAttackIntervalMin = 5.0f;

  // ---- run-time state ----
  SingleRaceType singleRaceType = SingleRaceType::NONE;
  std::vector<BattleSkillStruct> battleSkillList;
  TotallingOfBattleSkillStruct totallingOfBattleSkillStruct;
  BulletType bulletType = BulletType::BULLET;
  float npcBulletMoveSpeedMax = 0;
  float npcBulletSize = 0;
  int numOfKillForNormalGhost = 0;
  int numOfKillForSeekerGhost = 0;
  bool isInit = false;
  bool isGameEnd = false;

  engine::Ref<engine::GameObject> player;
  engine::Ref<PlayerStatus> playerStatus;
  engine::Ref<MagicGageManager> magicGageManager;
  engine::Ref<SingleRacePartner> partnerOfPlayer;
  engine::Ref<InGameVoiceManager> ingameVoiceManager;
  engine::Ref<InGameAnimationManager> ingameAniamtionManager;
  engine::Ref<DealMagicEffectManager> dealMagicEffectManager;
  InterfaceRef<BattleGhostField> ghostManager;
  std::vector<engine::Ref<engine::GameObject>> allGhostList;
  engine::Ref<SinglePlayBattleBulletManager> bulletManager;
  InterfaceRef<BattleLockOnWeapon> autoAimBulletManager;
  InterfaceRef<BattleLockOnWeapon> homingBulletManager;
  InterfaceRef<BattleLockOnMarkers> lockOnMarkerManager;
  engine::Ref<SinglePlayBattleNPCBulletManager> npcBulletManager;
  engine::Ref<engine::GameObject> wand;
  engine::Ref<engine::ParticleSystem> wandBulletFireEffectParticleSystem;
  engine::Ref<SinglePlayBattleLaserPointer> laserPointer;
  bool previousFrameIsReadyToFire = false;
  float elapsedTimeSinceLastPartnerAttack = 0;

  // ---- operations ----
  void SetNPCBulletParameter(float npcBulletMoveSpeedMax, float npcBulletSize) override;
  void Init(SingleRaceType singleRaceType, SingleRacePartner* partnerOfPlayer) override;
  void GameStart() override;
  void GameEnd() override;
  void PlayerWarpStart() override;
  void PlayerWarpEnd() override;
  void RaceSceneUpdate() override;
  void KillGhost(GhostType ghostType);
  void GhostPop();
  void PlayWandBulletFireEffect();
  engine::Component* GetNPCBulletManager() const override;
  int NumOfKillForNormalGhost() const override { return numOfKillForNormalGhost; }
  int NumOfKillForSeekerGhost() const override { return numOfKillForSeekerGhost; }
  engine::GameObject* HuntUIObject() const override { return huntUIManger.get(); }
  engine::GameObject* GhostPacerObject() const override;
  // The kill board on huntUIManger (empty when there is none).
  InterfaceRef<BattleKillBoard> HuntUI() const;

  // The weapon defaults as the totals start from them.
  BattleWeaponDefaults WeaponDefaults() const;
  // Matches the equipped accessories' skills against the rows (battleSkillList).
  void SetBattleSkillParameter();
  // Sums battleSkillList into totallingOfBattleSkillStruct and picks the stage's weapon.
  void TotallingOfBattleSkill();
  // The partner's attack at a ghost pop, tested gate by gate.
  void PartnerAttack();
  // The weapon's ready flag this frame (false when it has none).
  bool ActiveWeaponIsReadyToFire() const;

  bool IsHunt() const { return singleRaceType == SingleRaceType::HUNT; }

  void Fields(engine::Archive& ar) override;

 private:
  const BattleSkill& Skills() const;
  void SetUpPlainBullets();
  void SetUpLockOnMarkers();
  void SetUpLockOnWeapon(BulletType type);
  void SetUpNPCBullets();
  void PartnerShot();
};

ENGINE_ENUM_TABLE(SinglePlayBattleManager::BulletType, SINGLE_PLAY_BATTLE_BULLET_TYPE_MEMBERS)
