#pragma once
// The timed hunt: a master scene of its own in which the player has 60 seconds to shoot two
// lines of ghosts with plain bullets on the trigger and a lock-on weapon on the grip and a
// swing, for 100 points a normal ghost and 200 a seeker. A debug panel in front of the
// camera says "START!" and, at the end, the score and the kills. Everything here steps
// itself each frame; the race scene's dispatcher is not involved.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/timedhunt/SinglePlayHuntGhostManager.h"
#include "core/sceneflow/BaseMasterSceneManager.h"
#include "engine/Archive.h"
#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Task.h"

class BattleSkill;
class MagicGageManager;
class PlayerStatus;
class SinglePlayHuntAutoAimBulletManager;
class SinglePlayHuntBulletManager;
class SinglePlayHuntHomingBulletManager;
class SinglePlayHuntLockOnMarkerManager;
class SinglePlayHuntMagicBroomMove;

#define SINGLE_PLAY_HUNT_MAGIC_MEMBERS(X) X(AUTO_AIM, 0) X(HOMING, 1)

class SinglePlayHuntManager : public BaseMasterSceneManager {
 public:
  ENGINE_ENUM_IN_CLASS(Magic, int, SINGLE_PLAY_HUNT_MAGIC_MEMBERS)

  // One matched battle-skill row; -1 leaves a value unchanged.
  struct BulletParameterStruct {
    std::int32_t skillID = 0;
    float bulletSpeed = -1;
    float bulletSize = -1;
    float bulletFireInterval = -1;
    std::int32_t numOfBulletFire = -1;
    float bulletFireAngle = -1;
  };

  // The plain bullets' values before the skills.
  struct PlainBulletValues {
    float bulletSpeed = 40;
    float bulletSize = 1;
    float bulletFireInterval = 1;
    int numOfBulletFire = 1;
    float bulletFireAngle = 5;
  };

  static constexpr const char* kPlayerTag = "Player";
  static constexpr const char* kStartPositionName = "PF_PlayerStartPosition";
  static constexpr const char* kDebugPanelName = "DebugPanel";
  static constexpr const char* kVoiceUIName = "PF_VoiceUI";
  static constexpr int kNormalGhostPoints = 100;
  static constexpr int kSeekerGhostPoints = 200;
  static constexpr float kCountdownSeconds = 2.0f;
  static constexpr float kCameraFarClip = 5000.0f;
  static constexpr const char* kSkillLogPrefix = "スキルID：";

  // ---- designers' settings ----
  // The "BattleSkill" rows; the game's master data when the scene gives none.
  const BattleSkill* battleSkill = nullptr;
  Magic selectMagic = Magic::HOMING;
  float timeLimit = 60;

  // ---- run-time state ----
  int score = 0;
  int numOfKillForNormalGhost = 0;
  int numOfKillForSeekerGhost = 0;
  bool isInit = false;
  bool isGameEnd = false;
  engine::Ref<engine::GameObject> player;
  engine::Ref<PlayerStatus> playerStatus;
  engine::Ref<MagicGageManager> magicGageManager;
  engine::Ref<SinglePlayHuntMagicBroomMove> singlePlayHuntMagicBroomMove;
  engine::Ref<SinglePlayHuntGhostManager> ghostManager;
  std::vector<engine::Ref<engine::GameObject>> allGhostList;
  engine::Ref<SinglePlayHuntBulletManager> bulletManager;
  engine::Ref<SinglePlayHuntAutoAimBulletManager> autoAimBulletManager;
  engine::Ref<SinglePlayHuntHomingBulletManager> homingBulletManager;
  engine::Ref<SinglePlayHuntLockOnMarkerManager> lockOnMarkerManager;
  // The ghost manager's record arrays.
  std::vector<SinglePlayHuntGhostManager::GhostNormalStruct>* ghostNormalStructArray = nullptr;
  std::vector<SinglePlayHuntGhostManager::GhostSeekerStruct>* ghostSeekerStructArray = nullptr;
  engine::Ref<engine::GameObject> debugPanel;
  std::vector<BulletParameterStruct> bulletParameterList;

  engine::Task<> SceneInit() override;
  void SceneStart() override;
  void Dispose() override;
  void Init();
  void GameStart();
  void GameEnd();
  void StopPlayer();
  void KillGhost(SinglePlayHuntGhostManager::GhostType ghostType);
  void SetBulletParameter();

  // The plain bullets' values after the rows: speeds add up, the other values are replaced
  // by the last row that gives them. Each row's result goes to the developer log.
  static PlainBulletValues ApplyBulletParameters(const PlainBulletValues& start,
                                                 const std::vector<BulletParameterStruct>& rows);

  // The panel's text: a line set, or a line added.
  void SetText(const std::string& text);
  void AddText(const std::string& text);
  std::string PanelText() const;

  void Update() override;
  void Fields(engine::Archive& ar) override;

 private:
  engine::Task<> Countdown();
  void SetWeaponsGameStart(bool value);
  void SetWeaponsGameEnd(bool value);
};

ENGINE_ENUM_TABLE(SinglePlayHuntManager::Magic, SINGLE_PLAY_HUNT_MAGIC_MEMBERS)
