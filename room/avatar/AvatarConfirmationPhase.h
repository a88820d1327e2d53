#pragma once
// The confirmation of a made avatar: Next reads "Yes".
#include "room/avatar/BaseAvatarSelectPhaseManager.h"

class AvatarConfirmationPhase : public BaseAvatarSelectPhaseManager {
 public:
  void PhaseInit() override;
};
