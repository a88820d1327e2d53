#include "race/racers/NPCTandrilLineManager.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(NPCTandrilLineManager)

NPCTandrilLineManager::~NPCTandrilLineManager() = default;

void NPCTandrilLineManager::LeylineClac::Execute(int, engine::TransformAccess&) const {}
void NPCTandrilLineManager::Init(int numOfNPC) { numOfNPCCnt = numOfNPC; }
void NPCTandrilLineManager::UpdateLines() {}
void NPCTandrilLineManager::LateUpdate() {}
void NPCTandrilLineManager::OnDestroy() {}
void NPCTandrilLineManager::Release() {}

void NPCTandrilLineManager::Fields(engine::Archive& ar) {
  ar("LineArray", LineArray);
  ar("StartSphereArray", StartSphereArray);
  ar("TerminalSphereArray", TerminalSphereArray);
}
