#pragma once
// The scripted flyer of the tutorial race's free flight (on "VelmaruneController").
// Until its behaviour is built, every operation here does nothing.
#include "engine/Archive.h"
#include "engine/Component.h"

class VelmaruneController : public engine::Component {
 public:
  static constexpr const char* kObjectName = "VelmaruneController";

  // Starts the flyer's run after its own delay.
  void DelayedPlay();

  void Fields(engine::Archive& ar) override;
};
