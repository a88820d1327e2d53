#pragma once
// What the lock-on markers and weapons ask about a ghost by id: whether it is dead, its kind
// and where it is. Taken from the hunt's ghost manager at set-up; a scene with another
// ghost field answers "alive, normal, at its reported position".
#include <functional>

#include "battle/core/BattleHuntSeams.h"
#include "battle/ghosts/SinglePlayBattleGhostManager.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

struct LockOnGhostQueries {
  std::function<bool(int id)> isDead;
  std::function<BattleGhostType(int id)> typeOf;
  std::function<engine::Vector3(int id)> positionOf;

  static LockOnGhostQueries From(BattleGhostField* field) {
    LockOnGhostQueries q;
    auto* manager = dynamic_cast<SinglePlayBattleGhostManager*>(field);
    engine::Ref<SinglePlayBattleGhostManager> ref(manager);
    if (manager) {
      q.isDead = [ref](int id) { return !ref || ref->IsGhostDead(id); };
      q.typeOf = [ref](int id) { return ref ? ref->GetGhostTypeByID(id) : BattleGhostType::BOSS; };
      q.positionOf = [ref](int id) { return ref ? ref->GetGhostPositionByID(id) : engine::Vector3{}; };
    } else {
      q.isDead = [](int) { return false; };
      q.typeOf = [](int) { return BattleGhostType::FOLLOW; };
      engine::Ref<engine::Component> owner(dynamic_cast<engine::Component*>(field));
      q.positionOf = [owner, field](int id) { return owner ? field->GetGhostPositionByID(id) : engine::Vector3{}; };
    }
    return q;
  }
};
