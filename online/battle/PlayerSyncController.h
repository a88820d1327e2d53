#pragma once
// Every battle player's networked object. On its owner's client it follows the rig, reads the
// controllers for attacks and for running the round, shows the panels and streams the head,
// position, held item and buff; elsewhere it moves the remote avatar from that stream. It
// takes the master client's calls (id, panels, scores, positions, countdown).
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/Reactive.h"
#include "engine/input/Keyboard.h"
#include "engine/net/NetworkView.h"
#include "core/masterdata/MultiBattleSettings.h"
#include "online/battle/MultiBattleState.h"

namespace engine {
class TextMesh;
}
class PlayerUIController;
class MultiBattleSceneManager;
class MultiBattleLockOnManager;
class MultiBattleMagicBulletManager;
class MultiBattlePartner;
class NetworkAttackObject;
class MagicGageManager;
class PlayerMagicManager;
class FlightStatusManager;
class MagicBroomMove;
class InputManager;

class PlayerSyncController : public engine::Component, public engine::NetworkCallReceiver, public engine::NetworkObservable {
 public:
#define PLAYER_SYNC_ITEM_TYPE_MEMBERS(X) X(None, 0) X(Bomb, 1) X(Laser, 2) X(Potion, 3)
  ENGINE_ENUM_IN_CLASS(ItemType, int, PLAYER_SYNC_ITEM_TYPE_MEMBERS)
  static constexpr const char* kComponent = "PlayerSyncController";
  static constexpr size_t kAttackerListLimit = 32;
  static constexpr float kDebugMoveSpeed = 20.0f;
  static constexpr int kBombCost = 45;
  static constexpr int kLaserCost = 60;

  engine::Ref<engine::TextMesh> nameText;
  engine::Ref<engine::NetworkView> networkView;
  engine::Ref<engine::GameObject> avatarObject;
  engine::Ref<PlayerUIController> playerUIController;
  engine::Ref<engine::GameObject> playerColliderObject;
  MultiBattleSettings multiBattleSettings = MultiBattleSettings::Stored();
  engine::ReactiveProperty<int> hpReactiveProperty{3};
  engine::Ref<MultiBattleSceneManager> multiBattleSceneManager;
  engine::Ref<MultiBattleLockOnManager> multiBattleLockOnManager;
  engine::Ref<MultiBattleMagicBulletManager> multiBattleMagicBulletManager;
  int PlayerIdNum = -1;
  engine::Quaternion networkRotation = engine::Quaternion::identity();
  engine::Vector3 networkPosition{};
  std::vector<int> attackOwnerIdList;
  engine::Ref<engine::GameObject> playerObject;
  float recieveDamageNum = 0;
  float invincibleTimeNum = 1;
  int currentSetItem = 0;  // ItemLot::ITEM
  engine::Ref<MagicGageManager> magicGageManager;
  engine::Ref<PlayerMagicManager> playerMagicManager;
  engine::Ref<FlightStatusManager> flightStatusManager;
  engine::Ref<engine::GameObject> buffEffectManager;
  int currentBuffStatus = 0;  // None, Buff, Debuff
  engine::Ref<MagicBroomMove> magicBroomMove;
  engine::Ref<MultiBattlePartner> partner;
  // The item draw table (nothing draws from it: a box grants nothing).
  std::map<ItemType, float> itemDrawTable;
  float itemDrawTableSum = 0;

  void Fields(engine::Archive& ar) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The creation steps; run once, at once for the local player (registration included).
  void OnCreated();
  bool IsOwnerCopy() const;
  int OwnerActorNr() const;
  int HpNum() const { return hpReactiveProperty.Value(); }
  static engine::Color GetColor(int id);
  engine::Color GetColor() const { return GetColor(PlayerIdNum); }

  void RecieveDamage(NetworkAttackObject& attackObject);
  void AddMP(float mp);
  void AddScore(int ownerActorNr, int enemyId);
  void UpdateMultiBattleSettings(const engine::Worksheet& sheet);
  // Starts the read of the settings row's worksheet where the spreadsheet reader's settings
  // point; nothing without settings (the stored row stays).
  void ReadMultiBattleSettings();

  void RPCInitState(int id);
  void RPCSetUIType(MultiBattleState state);
  void RPCSetTotalData(const std::string& text);
  void RPCSetResultData(const std::string& text);
  void RPCSetScoreData(int score, int totalScore);
  void RPCSetPosition(engine::Vector3 position);
  void RPCCountDownStart(int sec);
  void RPCItemPickup();

  void InitState(int id);
  void SetPosition(engine::Vector3 position);

  bool OnNetworkCall(std::string_view method, const std::vector<net::Value>& args, const engine::NetworkCallInfo& info) override;
  void OnNetworkSerialize(engine::NetworkStream& stream) override;

 private:
  void RebuildItemDrawTable();
  void AttackRequests();
  void AddPartner();
  engine::GameObject* Broom() const;
  void SetForcedStop(bool stop);
  void Send(const char* method, net::RpcTarget target, std::vector<net::Value> args = {}, bool keepLast = false);

  bool created_ = false;
  bool registered_ = false;
  engine::Subscription hpWatch_;
  engine::Subscription stateWatch_;
  std::vector<engine::KeyClaim> keys_;
};
