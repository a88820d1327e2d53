#pragma once
// A ghost's networked part: its HP, hits decided on the owner's client (the master), the
// "DamageEffect" and "Dead" calls on every client with the kill's reward, particles in the
// attacker's colour and the return 10 s later, and the ghost's stream.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Reactive.h"
#include "engine/net/NetworkView.h"

namespace engine {
class ParticleSystem;
}
class MultiBattleEnemy;
class MultiBattleSceneManager;
class NetworkAttackObject;

class EnemySyncController : public engine::Component, public engine::NetworkCallReceiver, public engine::NetworkObservable {
 public:
  static constexpr const char* kComponent = "EnemySyncController";
  static constexpr int MAX_HP_NUM = 1;
  static constexpr float kRespawnSeconds = 10.0f;

  engine::Ref<engine::GameObject> enemyObject;
  std::vector<engine::Ref<engine::ParticleSystem>> deathEffectParticleArray;
  engine::ReactiveProperty<int> hpReactiveProperty{MAX_HP_NUM};
  engine::Ref<MultiBattleSceneManager> multiBattleSceneManager;
  engine::Vector3 startPoint{};
  float MpRecovery = 30;
  engine::Vector3 currentPosition{};
  MultiBattleEnemy* multiBattleEnemy = nullptr;

  void Fields(engine::Archive& ar) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  int HpNum() const { return hpReactiveProperty.Value(); }
  void RecieveDamage(NetworkAttackObject& attackObject);
  void DamageEffect(int hp, int attackOnwerId);
  void Dead(int attackOnwerId);
  void Respawn();
  // Alive, or killed during this frame (by the very shot that is asking).
  bool StopsShots() const;

  bool OnNetworkCall(std::string_view method, const std::vector<net::Value>& args, const engine::NetworkCallInfo& info) override;
  void OnNetworkSerialize(engine::NetworkStream& stream) override;

 private:
  bool started_ = false;
  int deadFrame_ = -1;
};
