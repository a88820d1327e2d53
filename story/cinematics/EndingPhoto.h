#pragma once
// The player's avatar as a photo, the last picture of the ending; the title follows it.
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace Ending {

class EndingManager;

class EndingPhoto : public engine::Component {
 public:
  // The body id avatar creation saves for its special avatar.
  static constexpr int SpecialBodyID = 99;
  static constexpr int SkinColourCount = 3;

  float totalTimeToFinish = 10;
  float animationTime = 2;
  float alphaNum = 0;
  EndingManager* endingManager = nullptr;
  // One photo per hair and skin colour pair, at hairID × 3 + skinColorID.
  std::vector<engine::SpritePtr> spriteArray;
  engine::SpritePtr backerSprite;
  engine::Ref<engine::GameObject> photo;
  engine::SpriteRenderer* photoSpriteRenderer = nullptr;

  void Init(EndingManager* manager);
  void StartShow();
  engine::SpritePtr GetSpriteByAvatarInfo() const;
  void ChangeTransparency(float alpha);
  void CompleteShow();

  void Awake() override;
  void Fields(engine::Archive& ar) override;
};

}  // namespace Ending
