#pragma once
// Which conversation a talk child scene plays: its stage and its part (0 going out, any
// other value coming home).
#include "engine/Archive.h"
#include "engine/Component.h"

namespace Talk {

class EpisodeInfo : public engine::Component {
 public:
  int stageID = 0;
  int advPart = 0;

  void Fields(engine::Archive& ar) override {
    ar("stageID", stageID);
    ar("advPart", advPart);
  }
};

}  // namespace Talk
