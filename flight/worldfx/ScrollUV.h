#pragma once
// Scrolls its renderer's own main texture with game time.
#include "engine/Archive.h"
#include "engine/Component.h"

class ScrollUV : public engine::Component {
 public:
  float ScrollX = 0.5f;
  float ScrollY = 0.5f;

  void Update() override;
  void Fields(engine::Archive& ar) override;
};
