#pragma once
// The game's logo after the supporters' names: fades in, stays, fades out; a second later the
// avatar's photo follows.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/render/SpriteRenderer.h"

namespace Ending {

class EndingManager;

class EndingLogo : public engine::Component {
 public:
  static constexpr float PhotoDelay = 1.0f;

  float totalTimeToFinish = 7;
  float animationTime = 2;
  float alphaNum = 0;
  EndingManager* endingManager = nullptr;
  engine::SpriteRenderer* spriteRenderer = nullptr;

  void Init(EndingManager* manager);
  void StartShow();
  void CompleteShow();
  void StartRemove();
  void CompleteRemove();
  void ChangeTransparency(float alpha);

  void Awake() override;
  void Fields(engine::Archive& ar) override;
};

}  // namespace Ending
