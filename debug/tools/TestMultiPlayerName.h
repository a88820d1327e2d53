#pragma once
// The name over a network test player: a 3D text on its own object.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class TextMesh;
}

class TestMultiPlayerName : public engine::Component {
 public:
  engine::Ref<engine::TextMesh> TMName;

  void Awake() override;
  void SetName(const std::string& text);
};
