#include "race/racers/RaceBroomChanger.h"

#include "engine/Registry.h"
#include "engine/Transform.h"

ENGINE_REGISTER_COMPONENT(RaceBroomChanger)

void RaceBroomChanger::Init(bool, float, float, float) {}
void RaceBroomChanger::MultiInit(int, float, float, float) {}
engine::GameObject* RaceBroomChanger::InstantiateBroom(int, engine::Transform*) { return nullptr; }
engine::GameObject* RaceBroomChanger::GetRaceBroomTemplate() { return nullptr; }
int RaceBroomChanger::TemplateIndexOf(int) const { return 0; }

void RaceBroomChanger::Fields(engine::Archive& ar) {
  ar("broomArray", broomArray);
  ar("broomInstanceTr", broomInstanceTr);
  ar("quibOnBroomTr", quibOnBroomTr);
  ar("translucentBroomTr", translucentBroomTr);
  ar("translucentMaterial", translucentMaterial);
}
