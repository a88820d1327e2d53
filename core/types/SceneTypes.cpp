/*
 * Builds the table of scene names by writing both enums into one list at their values, skipping
 * None at -1.
 */
#include "core/types/SceneTypes.h"

std::vector<std::string> SceneBuildList() {
  // Values 0 to 89 fit exactly, so a scene numbered 90 needs a longer list here.
  std::vector<std::string> list(90);
  for (const auto& e : engine::EnumMembers<ISMS_SceneType>())
    if (engine::ToInt(e.value) >= 0) list[static_cast<size_t>(engine::ToInt(e.value))] = std::string(e.name);
  for (const auto& e : engine::EnumMembers<SC_SceneType>())
    if (engine::ToInt(e.value) >= 0) list[static_cast<size_t>(engine::ToInt(e.value))] = std::string(e.name);
  return list;
}
