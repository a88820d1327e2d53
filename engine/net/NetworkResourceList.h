#pragma once
// A scene's list of the templates that may be created over the network. A resource name is
// the last part of a template's path ("templates/PF_TestMultiPlayer" is "PF_TestMultiPlayer");
// a creation, local or from a peer, of any other name is refused.
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

class Prefab;

class NetworkResourceList : public Component {
 public:
  std::vector<std::string> templates;

  void Fields(Archive& ar) override;

  // The template of a resource name on any loaded list; nullptr when none lists it.
  static const Prefab* Find(const std::string& resource);
};

}  // namespace engine
