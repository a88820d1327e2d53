#pragma once
// The free-flight room's weapon: the equipped accessories' battle skills totalled onto the
// designers' defaults, the wand's fire effect and laser pointer, and a small table of the
// other players' bullet settings.
#include <array>
#include <vector>

#include "battle/core/BattleSkillTotalling.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine
class BattleSkill;
class PlayerStatus;
class MagicGageManager;
class DealMagicEffectManager;
class InGameVoiceManager;
class SinglePlayBattleLaserPointer;
class MultiPlayBattleBulletManager;

class MultiPlayBattleManager : public engine::Component {
 public:
  enum class BulletType { BULLET = 0, AUTO_AIM = 1, HOMING = 2 };
  // The totals and rows are the stage wand's: one set of rules serves both.
  using BattleSkillStruct = ::BattleSkillStruct;
  using TotallingOfBattleSkillStruct = ::TotallingOfBattleSkillStruct;
  static constexpr int kOtherPlayers = 10;
  static constexpr float kFireEffectSeconds = 0.5f;
  static constexpr const char* kSkillLogPrefix = "MultiPlay skill ID: ";

  const BattleSkill* battleSkill = nullptr;  // tests; otherwise the master data's rows
  float bulletFireIntervalDefault = 0.3f;
  float bulletSpeedDefault = 60.0f;
  float bulletSizeDefault = 1.0f;
  float bulletFireAngleDefault = 6.0f;
  int bulletFireNumDefault = 1;
  std::vector<BattleSkillStruct> battleSkillList;
  TotallingOfBattleSkillStruct totallingOfBattleSkillStruct;
  BulletType bulletType = BulletType::BULLET;
  bool isInit = false;
  bool isGameEnd = false;
  engine::Ref<engine::GameObject> player;
  engine::Ref<PlayerStatus> playerStatus;
  engine::Ref<MagicGageManager> magicGageManager;
  engine::Ref<MultiPlayBattleBulletManager> bulletManager;
  engine::Ref<DealMagicEffectManager> dealMagicEffectManager;
  engine::Ref<InGameVoiceManager> ingameVoiceManager;
  engine::Ref<engine::GameObject> wand;
  engine::Ref<engine::GameObject> wandBulletFireEffect;
  engine::Ref<engine::ParticleSystem> wandBulletFireParticle;
  engine::PrefabRef laserPointerTemplate;
  engine::Ref<SinglePlayBattleLaserPointer> laserPointer;
  bool previousFrameIsReadyToFire = false;
  std::array<int, kOtherPlayers> playerNumber{};
  std::array<bool, kOtherPlayers> isFirstFire{};
  std::array<float, kOtherPlayers> otherPlayerBulletSpeed{};
  std::array<float, kOtherPlayers> otherPlayerBulletSize{};
  std::array<int, kOtherPlayers> otherPlayerBulletNum{};

  void Fields(engine::Archive& ar) override;
  void Update() override;

  void Init();
  void GameStart();
  void GameEnd();
  // No caller in play: sets up a hunt's kill board when the scene holds one.
  void InitHuntUIManger();
  void PlayWandBulletFireEffect();
  void FirstFire(int num, float speed, float size, int numOfBullet);
  void ExitOtherPlayer(int num);

 private:
  void FindWand();
  void TotalSkills();
};
