/*
 * Makes a ghost flee while it senses its target. StandStep starts the escape, and StateEscape
 * picks the target afresh on each run, then steers by GetTargetPositionWhenEscape until nothing is
 * sensed.
 */
#include "online/battle/MultiBattleEnemyMedium.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(MultiBattleEnemyMedium)

using Ghost = MultiBattleEnemyMedium;
using S = MultiBattleEnemyMediumState;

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

void MultiBattleEnemyMedium::StandStep() {
  if (IsSenseThePlayer()) ChangeState(S::ESCAPE);
}

void MultiBattleEnemyMedium::SlowStep() {
  // Unlike StateEscape, losing the target here changes no state: the ghost just gets no push in
  // this step.
  if (!IsSenseThePlayer()) return;
  FaceTheDirectionOfTheTargetPosition(GetTargetPositionWhenEscape());
  Acceleration();
  Move();
}

void MultiBattleEnemyMedium::Init(PlayerListRef list) { InitAs<StateEscape>(std::move(list), MultiBattleEnemyType::Medium); }
