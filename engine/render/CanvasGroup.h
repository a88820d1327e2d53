#pragma once
// A group of interface elements that fade together.
#include "engine/Archive.h"
#include "engine/Component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  void Fields(Archive& ar) override {
    ar("alpha", alpha);
    ar("interactable", interactable);
    ar("blocksRaycasts", blocksRaycasts);
  }
};

}  // namespace engine
