/*
 * Carries a ghost through hit, death and return on every client. The owner's copy turns a hit into
 * one buffered call, OnNetworkCall checks its arguments and sender, and each receiving copy then
 * applies it and times its own return. Between calls the stream brings position and the slow, stun
 * and dead flags from the owner, and Update places the other copies at the last position received.
 */
#include "online/battle/EnemySyncController.h"

#include "engine/Archive.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/render/ParticleSystem.h"
#include "online/battle/BattleWire.h"
#include "online/battle/MultiBattleEnemy.h"
#include "online/battle/MultiBattleSceneManager.h"
#include "online/battle/NetworkAttackObject.h"
#include "online/battle/PlayerSyncController.h"

ENGINE_REGISTER_COMPONENT(EnemySyncController)

void EnemySyncController::Fields(engine::Archive& ar) {
  ar("enemyObject", enemyObject);
  ar("deathEffectParticleArray", deathEffectParticleArray);
  ar("MpRecovery", MpRecovery);
}

void EnemySyncController::Awake() {
  // MultiBattleEnemy is a plain interface and not a component, so it is found by casting each
  // component; if several match, the last one stays.
  for (auto& c : gameObject()->components())
    if (auto* e = dynamic_cast<MultiBattleEnemy*>(c.get())) multiBattleEnemy = e;
}

void EnemySyncController::Start() {
  // A second call must not run the set-up again: startPoint would then become wherever the ghost
  // has moved to, and Respawn would return it there.
  if (started_) return;
  started_ = true;
  startPoint = currentPosition = transform()->position();
  multiBattleSceneManager = engine::FindObjectOfType<MultiBattleSceneManager>();
}

void EnemySyncController::Update() {
  auto* nv = GetComponent<engine::NetworkView>();
  const bool mine = nv && nv->IsMine();
  if (multiBattleEnemy) multiBattleEnemy->SetIsMineInNetworkView(mine);
  if (!mine) transform()->SetPosition(currentPosition);
}

void EnemySyncController::RecieveDamage(NetworkAttackObject& attackObject) {
  auto* nv = GetComponent<engine::NetworkView>();
  if (!nv || !nv->IsMine()) return;
  // With 1 HP, damage 3 leaves -2 and later hits stop here. Damage 1 leaves exactly 0, which
  // passes this test and is caught by the dead flag below.
  if (HpNum() < 0) return;
  // A dead ghost is hidden until it returns: a second hit would count its kill twice.
  if (multiBattleEnemy && multiBattleEnemy->isDead()) return;
  engine::Debug::Log(name() + " Recieve Damae ! damage = " + std::to_string(attackObject.Damege));
  const int hp = HpNum() - attackObject.Damege;
  hpReactiveProperty.SetValue(hp);
  const int attacker = attackObject.OwnerActorNr();
  // Only the latest of each call stays buffered for later joiners.
  if (hp <= 0) nv->RPC(kComponent, "Dead", net::RpcTarget::AllBuffered, {int32_t{attacker}}, true);
  else nv->RPC(kComponent, "DamageEffect", net::RpcTarget::AllBuffered, {int32_t{hp}, int32_t{attacker}}, true);
}

void EnemySyncController::DamageEffect(int hp, int attackOnwerId) {
  (void)attackOnwerId;
  engine::Debug::Log(name() + " DamageEffect ! hp = " + std::to_string(hp));
  hpReactiveProperty.SetValue(hp);
}

void EnemySyncController::Dead(int attackOnwerId) {
  // The reward depends on the manager, so it is looked up here when Start has not yet run or found
  // none.
  if (!multiBattleSceneManager) multiBattleSceneManager = engine::FindObjectOfType<MultiBattleSceneManager>();
  PlayerSyncController* attacker = multiBattleSceneManager ? multiBattleSceneManager->GetPlayerSyncControllerByOwnerID(attackOnwerId) : nullptr;
  // An attacker who can't be found gets no MP and no kill, but the ghost still dies and returns,
  // and its particles keep the colour they had.
  if (attacker) {
    attacker->AddMP(MpRecovery);
    // The master, the ghost's owner, counts the kill itself.
    auto* nv = GetComponent<engine::NetworkView>();
    if (nv && nv->IsMine() && multiBattleEnemy)
      multiBattleSceneManager->ScoreKill(attackOnwerId, static_cast<int>(multiBattleEnemy->EnemyType()));
  }
  if (multiBattleEnemy) multiBattleEnemy->SetDead(true);
  // Lets StopsShots answer true for the rest of this frame, although the dead flag is already set.
  deadFrame_ = engine::Time::frameCount();
  if (enemyObject) enemyObject->SetActive(false);
  if (attacker) {
    const engine::Color c = attacker->GetColor();
    for (auto& p : deathEffectParticleArray)
      if (p) p->main.startColor = engine::MinMaxGradient(c);
  }
  if (!deathEffectParticleArray.empty() && deathEffectParticleArray[0]) deathEffectParticleArray[0]->Play(true);
  // No call announces the return: each copy that ran Dead times it alone. The Ref is tested first
  // because the ghost may be gone after the wait.
  engine::Tweens::DelayedCall(kRespawnSeconds, [ref = engine::Ref<EnemySyncController>(this)] {
    if (ref) ref->Respawn();
  }, true)->SetLink(this);
}

bool EnemySyncController::StopsShots() const {
  // A copy that learned of the death from the stream alone has no matching frame, so it lets shots
  // through at once.
  return !multiBattleEnemy || !multiBattleEnemy->isDead() || deadFrame_ == engine::Time::frameCount();
}

void EnemySyncController::Respawn() {
  hpReactiveProperty.SetValue(MAX_HP_NUM);
  transform()->SetPosition(startPoint);
  // Without this, Update would put a copy that is not the owner's back where the ghost died. Both
  // positions are set before the object is shown, so it doesn't appear at the old place.
  currentPosition = startPoint;
  if (enemyObject) enemyObject->SetActive(true);
  if (multiBattleEnemy) multiBattleEnemy->SetDead(false);
}

// True means the method name belongs to this component, even when the call was refused; false is
// returned for an unknown name only.
bool EnemySyncController::OnNetworkCall(std::string_view method, const std::vector<net::Value>& args, const engine::NetworkCallInfo& info) {
  auto* nv = GetComponent<engine::NetworkView>();
  if (method == "DamageEffect") {
    int hp = 0, attacker = 0;
    if (!battlewire::Int(args, 0, hp) || !battlewire::Int(args, 1, attacker) || !nv || !battlewire::FromController(*nv, info)) {
      battlewire::Refused("DamageEffect on " + name(), info);
      return true;
    }
    DamageEffect(hp, attacker);
    return true;
  }
  if (method == "Dead") {
    int attacker = 0;
    if (!battlewire::Int(args, 0, attacker) || !nv || !battlewire::FromController(*nv, info)) {
      battlewire::Refused("Dead on " + name(), info);
      return true;
    }
    Dead(attacker);
    return true;
  }
  return false;
}

void EnemySyncController::OnNetworkSerialize(engine::NetworkStream& stream) {
  if (stream.IsWriting()) {
    currentPosition = transform()->position();
    stream.Send(battlewire::ToWire(currentPosition));
    // Without a ghost kind these send false, so the reader still finds four values in the order it
    // expects.
    stream.Send(multiBattleEnemy && multiBattleEnemy->isSlowEffectIsActive());
    stream.Send(multiBattleEnemy && multiBattleEnemy->isStunEffectIsActive());
    stream.Send(multiBattleEnemy && multiBattleEnemy->isDead());
    return;
  }
  net::Vec3 p;
  bool slow = false, stun = false, dead = false;
  // All four values are read before one is applied, so a failed read changes nothing. A position
  // that is not finite is dropped alone and the flags still count.
  if (!stream.Receive(p) || !stream.Receive(slow) || !stream.Receive(stun) || !stream.Receive(dead)) return;
  if (battlewire::Finite(battlewire::ToVector(p))) currentPosition = battlewire::ToVector(p);
  if (!multiBattleEnemy) return;
  multiBattleEnemy->SetSlowEffectIsActive(slow);
  multiBattleEnemy->SetStunEffectIsActive(stun);
  multiBattleEnemy->SetDead(dead);
}
