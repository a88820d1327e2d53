#include "race/courseout/UnitColliderManager.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "race/courseout/CourseOutColliderDitecter.h"
#include "race/courseout/CourseOutManager.h"

ENGINE_REGISTER_COMPONENT(UnitColliderManager)

using namespace engine;

void UnitColliderManager::Init() {}
void UnitColliderManager::SetDitecterReaction(int ditecterID, bool isOutside) {}
void UnitColliderManager::Update() {}
