#pragma once
// Added to every ley ring when the ring manager sets the course up; remembers whether the
// ring has been passed in any lap, so the passage rate counts each ring once.
#include "engine/Archive.h"
#include "engine/Component.h"

class LeyRingStatus : public engine::Component {
 public:
  bool isPassed = false;

  void Fields(engine::Archive& ar) override { ar("isPassed", isPassed); }
};
