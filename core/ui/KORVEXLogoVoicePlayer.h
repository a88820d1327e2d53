#pragma once
// Plays one of the seven mascot voices of the studio logo, at random, whenever its object
// is switched on.
#include "core/audio/clips/IS_GameInstance_AC_Enum.h"
#include "engine/Component.h"

class KORVEXLogoVoicePlayer : public engine::Component {
 public:
  // The clip for a draw r of 1 to 7.
  static IS_GameInstance_AC_Enum VoiceFor(int r);
  void OnEnable() override;
};
