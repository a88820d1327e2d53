#pragma once
// The online ghost battle's master-scene manager. On every client it joins or makes a room,
// creates the local player's networked object, lists every player's object with a score row
// and records the battle state; on the room's master client it also hands out ids and start
// points, starts and ends rounds, counts scores and ranks, places item boxes and creates the
// attacks players ask for.
//
// Trust: state changes, ids, positions, panels and scores come only from the master client;
// the master scores kills itself (from a ghost's death), takes an attack request only for
// the sender's own player near where it flies and not faster than the attack reloads, and a
// new box only from the owner of a box that was taken there.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/sceneflow/BaseMasterSceneManager.h"
#include "engine/Reactive.h"
#include "engine/Tween.h"
#include "engine/net/NetworkView.h"
#include "online/NetworkEvent.h"
#include "online/battle/MultiBattleEnemy.h"
#include "core/masterdata/MultiBattleSettings.h"
#include "online/battle/MultiBattleState.h"
#include "online/battle/PlayerListRef.h"

class PlayerSyncController;
class MultiBattleMiniMapUI;
class MultiPlayerMapManager;
class RuntimeStatusUpdateFromSpreadSheetsService;

class MultiBattleSceneManager : public BaseMasterSceneManager, public engine::NetworkCallReceiver {
 public:
  struct Score {
    int hp = 3;
    int largeEnemyKillCount = 0;
    int mediumEnemyKillCount = 0;
    int smallEnemyKillCount = 0;
    int score = 0;
    int rank = 0;
    void Reset() {
      hp = 3;
      largeEnemyKillCount = mediumEnemyKillCount = smallEnemyKillCount = score = 0;
    }
    void AddKillCount(int enemyType);
  };
#define MULTI_BATTLE_LASER_MEMBERS(X) X(Cylinder, 0) X(Cone, 1)
  ENGINE_ENUM_IN_CLASS(UseLaserType, int, MULTI_BATTLE_LASER_MEMBERS)
#define MULTI_BATTLE_PARTNER_MEMBERS(X) X(MIRT, 0) X(PELVA, 1) X(ORVY, 2)
  ENGINE_ENUM_IN_CLASS(PartnerCharacterKey, int, MULTI_BATTLE_PARTNER_MEMBERS)

  static constexpr const char* kComponent = "MultiBattleSceneManager";
  static constexpr const char* kRefreshObjectName = "DEBUG_RuntimeStatusUpdateFromSpreadSheets";
  static constexpr int kSceneView = 900;  // the manager's view; the ghosts' follow it
  static constexpr float kRuntimeUpdateWaitSeconds = 3.0f;
  static constexpr float kPlayDelaySeconds = 3.3f;
  static constexpr int kMaxPlayers = 10;
  static constexpr float kAttackRequestReach = 12.0f;  // units from the requester's player

  // Raised by SetState; per world; cleared when the scene ends.
  static NetworkEvent<MultiBattleState>& StateChanged();

  MultiBattleState CurrentState() const { return currentState_; }
  engine::Ref<engine::GameObject> playerObject;
  engine::Ref<engine::NetworkView> networkView;
  engine::Ref<PlayerSyncController> playerTemplate;
  std::string playerTemplateName = "PF_MultiBattlePlayer";
  PlayerSyncControllerList playerSyncControllerList;
  int roundStartTimeStamp = -1;
  MultiBattleSettings multiBattleSettings;
  engine::ReactiveProperty<int> remainingTimeProperty{0};
  engine::ReactiveProperty<int> alivePlayerCountProperty{0};
  std::vector<engine::Subscription> masterClinetRPList;
  // Actor number -> row, enumerated in the order the rows were added.
  std::vector<std::pair<int, Score>> scoreDictionary;
  std::vector<engine::Ref<engine::GameObject>> itemPopPointArray;
  std::vector<engine::Ref<engine::GameObject>> popItemArray;
  std::vector<MultiBattleEnemy*> multiBattleEnemyList;
  // The ghosts that still exist (the map may end before the master scene).
  std::vector<MultiBattleEnemy*> LiveEnemies() const;
  bool isInit = false;
  bool isRuntimeStatusUpdateCompleteOrGiveUp = false;
  engine::Ref<RuntimeStatusUpdateFromSpreadSheetsService> runtimeStatusUpdateFromSpreadSheetsService;
  bool isExistRuntimeStatusUpdateFromSpreadSheetsService = false;
  float runtimeStatusUpdateElapsedTime = 0;
  UseLaserType currentUseLaserType = UseLaserType::Cone;
  engine::Ref<MultiBattleMiniMapUI> multiBattleMiniMap;

  void Fields(engine::Archive& ar) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  engine::Task<> SceneInit() override;
  void SceneStart() override;
  void Dispose() override;

  void SetState(MultiBattleState state);
  void RPCGameState(MultiBattleState state);
  void SyncGameState(MultiBattleState state);
  int GetRoundTime() const;
  static int RoundTimeBetween(uint32_t now, int stamp) { return static_cast<int>(now - static_cast<uint32_t>(stamp)); }

  void SetPlayerController(PlayerSyncController* player);
  PlayerSyncController* GetPlayerSyncControllerByOwnerID(int ownerId) const;
  void SetMiniMapPlayer(PlayerSyncController* player, int iconType);

  void RoundStart();
  void RoundEnd();
  void SceneReset();
  void SceneReset(const MultiBattleSettings& settings);
  void GiveItemEffectsToAllGhosts(float duration, float factor);

  void AttackObjectRequest(int ownerId, int attackType, engine::Vector3 position);
  void ItemPopRequest(int positionId);
  // The master's own count of a kill, from a ghost's death (in Play only).
  void ScoreKill(int attackerActor, int enemyType);
  // The master learns a box was taken: its owner may ask for one new box there.
  void NoteBoxTaken(int positionId, int ownerActor);

  // Pure rules, shared with the tests.
  static int CalcuTotalScoreAndRank(std::vector<std::pair<int, Score>>& rows, const std::vector<int>& listedActors);
  std::string BuildScoreText() const;
  const Score* ScoreOf(int actor) const;
  bool IsReady() const { return isRuntimeStatusUpdateCompleteOrGiveUp; }
  MultiPlayerMapManager* Map() const;

  bool OnNetworkCall(std::string_view method, const std::vector<net::Value>& args, const engine::NetworkCallInfo& info) override;

 private:
  void Init();
  void OnJoinedRoom();
  void OnPlayerLeftRoom(const engine::NetworkPlayer& player);
  void OnMasterClientSwitched(const engine::NetworkPlayer& master);
  void InitMasterClient();
  void OnStateChangedEnd(MultiBattleState state);
  void SendPlayerScore();
  void ItemPop();
  void PopItemAt(int index);
  void AttackObjectInstantiate(int ownerId, int attackType, engine::Vector3 position, const engine::NetworkCallInfo& info);
  void RandomItemPop(int positionId, const engine::NetworkCallInfo& info);
  void SchedulePlay(float seconds);
  void TakeRefreshedSettings();
  engine::Vector3 StartPoint(size_t i) const;
  std::vector<PlayerSyncController*> Listed() const;
  void Prune();

  MultiBattleState currentState_ = MultiBattleState::None;
  // The ghosts' references to the player list, cleared when the scene ends.
  PlayerListOwner playerListOwner_{playerSyncControllerList};
  std::vector<engine::Ref<engine::Component>> enemyLife_;
  std::vector<engine::Subscription> handlers_;
  engine::Subscription endHandler_;
  std::vector<engine::TweenPtr> playTimers_;
  // Per requester and attack type: when the last request was taken (unscaled seconds).
  std::map<std::pair<int, int>, double> lastAttack_;
  // Pop point -> the actor that may ask for a new box there.
  std::map<int, int> pendingPops_;
  bool dialogShown_ = false;
  std::optional<MultiBattleState> loggedState_;
  int loggedAlive_ = -1;
};
