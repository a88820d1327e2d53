#include "online/battle/MultiBattleEnemyMedium.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(MultiBattleEnemyMedium)

using Ghost = MultiBattleEnemyMedium;
using S = MultiBattleEnemyMediumState;

class MultiBattleEnemyMedium::StateStand : public State<Ghost> {
 public:
  using State::State;
  void Enter() override { engine::Debug::Log("StateStand Enter()"); }
  void Execute() override {
    if (!owner->IsMineInNetworkView()) return owner->MirrorEffects();
    if (!owner->ActionStarted()) return;
    owner->DecideTargetPlayer();
    if (owner->IsSenseThePlayer()) owner->ChangeState(S::ESCAPE);
  }
};

class MultiBattleEnemyMedium::StateEscape : public State<Ghost> {
 public:
  using State::State;
  void Enter() override { engine::Debug::Log("StateEscape Enter()"); }
  void Execute() override {
    if (!owner->IsMineInNetworkView()) return;
    owner->DecideTargetPlayer();
    if (!owner->IsSenseThePlayer()) return owner->ChangeState(S::STAND);
    owner->FaceTheDirectionOfTheTargetPosition(owner->GetTargetPositionWhenEscape());
    owner->Acceleration();
    owner->Move();
  }
};

class MultiBattleEnemyMedium::StateSlow : public State<Ghost> {
 public:
  using State::State;
  void Enter() override { owner->EnterSlow(); }
  void Execute() override {
    if (!owner->IsMineInNetworkView()) return;
    owner->DecideTargetPlayer();
    if (owner->IsSenseThePlayer()) {
      owner->FaceTheDirectionOfTheTargetPosition(owner->GetTargetPositionWhenEscape());
      owner->Acceleration();
      owner->Move();
    }
    owner->SlowTimer();
  }
  void Exit() override { owner->ExitSlow(); }
};

class MultiBattleEnemyMedium::StateStan : public State<Ghost> {
 public:
  using State::State;
  void Enter() override { owner->EnterStun(); }
  void Execute() override {
    if (owner->IsMineInNetworkView()) owner->StunStep();
  }
  void Exit() override { owner->ExitStun(); }
};

void MultiBattleEnemyMedium::Init(std::vector<engine::Ref<PlayerSyncController>>* list) {
  InitCommon(list, MultiBattleEnemyType::Medium);
  stateList.clear();
  stateList.push_back(std::make_unique<StateStand>(this));
  stateList.push_back(std::make_unique<StateEscape>(this));
  stateList.push_back(std::make_unique<StateSlow>(this));
  stateList.push_back(std::make_unique<StateStan>(this));
  stateMachine = std::make_unique<StateMachine<Ghost>>();
  ChangeState(S::STAND);
}
