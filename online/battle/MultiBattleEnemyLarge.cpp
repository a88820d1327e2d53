/*
 * Switches a ghost between standing and chasing by two tests: whether the target is sensed and
 * whether it is near. StateFollow picks the target itself and acts only where IsMineInNetworkView
 * holds, while StandStep and SlowStep rely on a target that is already chosen.
 */
#include "online/battle/MultiBattleEnemyLarge.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(MultiBattleEnemyLarge)

using Ghost = MultiBattleEnemyLarge;
using S = MultiBattleEnemyLargeState;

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
    // Reached when the target is not sensed or is already near; the return above keeps the chase
    // going.
    owner->ChangeState(S::STAND);
  }
};

void MultiBattleEnemyLarge::StandStep() {
  if (!IsSenseThePlayer()) return;
  FaceTheDirectionOfTheTargetPosition(targetPlayer->transform()->position());
  if (!IsNearToPlayer()) ChangeState(S::FOLLOW);
}

void MultiBattleEnemyLarge::SlowStep() {
  if (!IsSenseThePlayer()) return;
  FaceTheDirectionOfTheTargetPosition(targetPlayer->transform()->position());
  if (IsNearToPlayer()) {
    ChangeState(S::STAND);
  } else {
    Acceleration();
    Move();
  }
}

void MultiBattleEnemyLarge::Init(PlayerListRef list) { InitAs<StateFollow>(std::move(list), MultiBattleEnemyType::Large); }
