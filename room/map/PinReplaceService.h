#pragma once
// A pin number left on some of the map's objects for the designers; nothing reads it.
#include "engine/Archive.h"
#include "engine/Component.h"

class PinReplaceService : public engine::Component {
 public:
  int PINNUMBER = 0;
  void Fields(engine::Archive& ar) override { ar("PINNUMBER", PINNUMBER); }
};
