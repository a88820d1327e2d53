#pragma once
// One line of the speech-window stepper of a development scene: who speaks, what, and where
// the window stands.
#include <string>

#include "engine/Archive.h"
#include "engine/Object.h"
#include "engine/Transform.h"

struct AdvDebug {
  int id{};
  std::string text{};
  engine::Ref<engine::Transform> position{};

  void Fields(engine::Archive& ar) {
    ar("id", id);
    ar("text", text);
    ar("position", position);
  }
};
