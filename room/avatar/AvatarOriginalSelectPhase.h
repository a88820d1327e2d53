#pragma once
// The confirmation of the special avatar: its ids are 99 and its hair black, whatever was
// picked before.
#include "room/avatar/BaseAvatarSelectPhaseManager.h"

class AvatarOriginalSelectPhase : public BaseAvatarSelectPhaseManager {
 public:
  void PhaseInit() override;
};
