/*
 * Searches for cloths afresh on each focus change, so ones loaded since the last change are
 * included, then resets them if there are any.
 */
#include "flight/camera/ResetClothOnFocusChanged.h"

#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Registry.h"

void ResetClothOnFocusChanged::OnApplicationFocus(bool focused) {
  clothes.clear();
  for (engine::Cloth* cloth : engine::FindObjectsOfType<engine::Cloth>()) clothes.emplace_back(cloth);
  if (clothes.empty()) return;
  engine::Debug::Log("Reset Cloth");
  for (auto& cloth : clothes)
    if (cloth) cloth->ResetSimulation();
}

ENGINE_REGISTER_COMPONENT(ResetClothOnFocusChanged)
