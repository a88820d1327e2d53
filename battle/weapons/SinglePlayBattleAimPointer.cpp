#include "battle/weapons/SinglePlayBattleAimPointer.h"

#include "engine/Registry.h"
#include "engine/Time.h"

void SinglePlayBattleAimPointer::Init(engine::GameObject* target) {}
void SinglePlayBattleAimPointer::ResetPosition() {}
void SinglePlayBattleAimPointer::UpdateTargetPosition() {}
void SinglePlayBattleAimPointer::SuckToTargetPosition(float dt) {}
void SinglePlayBattleAimPointer::Deceleration(float dt) {}
void SinglePlayBattleAimPointer::Acceleration(float dt) {}
void SinglePlayBattleAimPointer::Move(float dt) {}
void SinglePlayBattleAimPointer::MoveWithTargetObjectParent() {}
void SinglePlayBattleAimPointer::Rotation() {}
void SinglePlayBattleAimPointer::Update() {}
void SinglePlayBattleAimPointer::Fields(engine::Archive& ar) { ar("moveSpeedDeceleration", moveSpeedDeceleration); }

ENGINE_REGISTER_COMPONENT(SinglePlayBattleAimPointer)
