/*
 * Identifies a racer by its SingleRaceCPU component; a null object also gives 0.
 */
#include "battle/weapons/BattleRacerNumber.h"

#include "engine/GameObject.h"
#include "race/racers/SingleRaceCPU.h"

int BattleRacerNumber(engine::GameObject* object) {
  SingleRaceCPU* cpu = object ? object->GetComponent<SingleRaceCPU>() : nullptr;
  return cpu ? cpu->npcID : 0;
}
