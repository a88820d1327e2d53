/*
 * Looks a resource name up among the templates of the lists it finds and loads the first path
 * whose last part matches.
 */
#include "engine/net/NetworkResourceList.h"

#include "engine/Archive.h"
#include "engine/Find.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(NetworkResourceList)

void NetworkResourceList::Fields(Archive& ar) { ar("templates", templates); }

const Prefab* NetworkResourceList::Find(const std::string& resource) {
  if (resource.empty()) return nullptr;
  for (auto* list : FindObjectsOfType<NetworkResourceList>(true)) {
    for (const auto& path : list->templates) {
      auto slash = path.find_last_of('/');
      // A path without a slash is its own name; one ending in a slash gives "", which matches
      // nothing.
      std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
      if (name == resource) return Prefab::Load(path);
    }
  }
  return nullptr;
}

}  // namespace engine
