#pragma once
// The stage maps whose course documents we ship, for tests that walk every course.
#include <functional>
#include <string>
#include <vector>

#include "core/types/SceneTypes.h"
#include "engine/Enum.h"
#include "engine/SceneManager.h"

namespace race_test {

// The scene names `keep` takes whose documents are found, in scene id order.
inline std::vector<std::string> ShippedMaps(const std::function<bool(const std::string&)>& keep) {
  std::vector<std::string> maps;
  for (const auto& m : engine::EnumMembers<SC_SceneType>()) {
    const std::string name(m.name);
    if (keep(name) && !engine::SceneManager::FindSceneDocument(name).empty()) maps.push_back(name);
  }
  return maps;
}

}  // namespace race_test
