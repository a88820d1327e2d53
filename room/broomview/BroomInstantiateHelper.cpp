/*
 * Picks a prefab from a table by an id that counts from 1.
 */
#include "room/broomview/BroomInstantiateHelper.h"

#include <algorithm>

#include "engine/Registry.h"

const engine::PrefabRef* TemplateById(const std::vector<engine::PrefabRef>& table, int id) {
  if (table.empty()) return nullptr;
  // In a table of five, id 0 gives the first row and id 9 the last. The empty table has to be
  // ruled out first, as the upper bound would be -1.
  const int i = std::clamp(id - 1, 0, static_cast<int>(table.size()) - 1);
  return &table[static_cast<size_t>(i)];
}

ENGINE_REGISTER_COMPONENT(BroomInstantiateHelper)
