#pragma once
// The player's debug status board (on "PF_PlayerStatusUI"): kept by the race scene, not
// driven by it.
// Until its behaviour is built, every operation here does nothing.
#include "engine/Archive.h"
#include "engine/Component.h"

class PlayerStatusUIManager : public engine::Component {
 public:
  static constexpr const char* kObjectName = "PF_PlayerStatusUI";

  void Fields(engine::Archive& ar) override;
};
