#include "battle/weapons/BattleRacerNumber.h"

#include "engine/GameObject.h"

#if __has_include("race/racers/SingleRaceCPU.h")
#include "race/racers/SingleRaceCPU.h"
int BattleRacerNumber(engine::GameObject* object) {
  SingleRaceCPU* cpu = object ? object->GetComponent<SingleRaceCPU>() : nullptr;
  return cpu ? cpu->npcID : 0;
}
#else
int BattleRacerNumber(engine::GameObject*) { return 0; }
#endif
