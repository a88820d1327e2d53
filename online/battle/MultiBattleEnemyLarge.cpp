#include "online/battle/MultiBattleEnemyLarge.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(MultiBattleEnemyLarge)

using Ghost = MultiBattleEnemyLarge;
using S = MultiBattleEnemyLargeState;

class MultiBattleEnemyLarge::StateStand : public State<Ghost> {
 public:
  using State::State;
  void Enter() override { engine::Debug::Log("StateStand Enter()"); }
  void Execute() override {
    if (!owner->IsMineInNetworkView()) return owner->MirrorEffects();
    if (!owner->ActionStarted()) return;
    owner->DecideTargetPlayer();
    if (!owner->IsSenseThePlayer()) return;
    owner->FaceTheDirectionOfTheTargetPosition(owner->targetPlayer->transform()->position());
    if (!owner->IsNearToPlayer()) owner->ChangeState(S::FOLLOW);
  }
};

class MultiBattleEnemyLarge::StateFollow : public State<Ghost> {
 public:
  using State::State;
  void Enter() override { engine::Debug::Log("StateFollow Enter()"); }
  void Execute() override {
    if (!owner->IsMineInNetworkView()) return;
    owner->DecideTargetPlayer();
    if (owner->IsSenseThePlayer()) {
      owner->FaceTheDirectionOfTheTargetPosition(owner->targetPlayer->transform()->position());
      if (!owner->IsNearToPlayer()) {
        owner->Acceleration();
        owner->Move();
        return;
      }
    }
    owner->ChangeState(S::STAND);
  }
};

class MultiBattleEnemyLarge::StateSlow : public State<Ghost> {
 public:
  using State::State;
  void Enter() override { owner->EnterSlow(); }
  void Execute() override {
    if (!owner->IsMineInNetworkView()) return;
    owner->DecideTargetPlayer();
    if (owner->IsSenseThePlayer()) {
      owner->FaceTheDirectionOfTheTargetPosition(owner->targetPlayer->transform()->position());
      if (owner->IsNearToPlayer()) {
        owner->ChangeState(S::STAND);
      } else {
        owner->Acceleration();
        owner->Move();
      }
    }
    owner->SlowTimer();
  }
  void Exit() override { owner->ExitSlow(); }
};

class MultiBattleEnemyLarge::StateStan : public State<Ghost> {
 public:
  using State::State;
  void Enter() override { owner->EnterStun(); }
  void Execute() override {
    if (owner->IsMineInNetworkView()) owner->StunStep();
  }
  void Exit() override { owner->ExitStun(); }
};

void MultiBattleEnemyLarge::Init(std::vector<engine::Ref<PlayerSyncController>>* list) {
  InitCommon(list, MultiBattleEnemyType::Large);
  stateList.clear();
  stateList.push_back(std::make_unique<StateStand>(this));
  stateList.push_back(std::make_unique<StateFollow>(this));
  stateList.push_back(std::make_unique<StateSlow>(this));
  stateList.push_back(std::make_unique<StateStan>(this));
  stateMachine = std::make_unique<StateMachine<Ghost>>();
  ChangeState(S::STAND);
}
