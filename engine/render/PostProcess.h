#pragma once
// Post-processing as data: volumes with a weight, and the layer on a camera that applies them.
#include "engine/Archive.h"
#include "engine/Component.h"

namespace engine {

class PostProcessVolume : public Component {
 public:
  float weight = 1.0f;
  bool isGlobal = true;
  void Fields(Archive& ar) override {
    ar("weight", weight);
    ar("isGlobal", isGlobal);
  }
};

class PostProcessLayer : public Component {};

}  // namespace engine
