#pragma once
// Sets the playback speed of conversation character `charaID`'s animator (a timeline signal
// or an animation event slows or freezes a character).
#include "engine/Archive.h"
#include "engine/Component.h"

class SetAnimatorPlayingSpeed : public engine::Component {
 public:
  int charaID = 0;

  void SetSpeed(float speed);
  void Fields(engine::Archive& ar) override { ar("charaID", charaID); }
};
