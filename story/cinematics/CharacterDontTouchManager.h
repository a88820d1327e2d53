#pragma once
// Keeps the player's head out of the conversation characters: the screen fades out while the
// head is within reach of a character (horizontally) or lower than the scene allows, and fades
// back in once it has moved away.
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Transform.h"
#include "story/talk/TalkCompanions.h"

namespace Talk {
class TalkManager;
}

class CharacterDontTouchManager : public engine::Component, public Talk::CharacterPositionKeeper {
 public:
  static constexpr int kCharacters = 10;
  static constexpr int kHeads = 8;

  engine::Ref<engine::Transform> playerHead;
  engine::Ref<Talk::TalkManager> talkManager;
  // A squared horizontal distance, m².
  float touchDistance = 0.1f;
  float ngHight = 0;
  std::vector<engine::Ref<engine::Transform>> characterPositions;
  std::vector<engine::Ref<engine::Transform>> characterHeadPositions;
  engine::Vector3 pos1, pos2;
  // The lowest eye height the scene allows.
  float ngHightOffset = 0;
  bool isInit = false;
  bool isNearFadeChack = false;
  bool isHightFade = false;
  bool isFadeOut = false;

  void GetCharacterPosition() override;
  void GetCharacterHeadPosition();

  void Start() override;
  void Update() override;
  void Fields(engine::Archive& ar) override;

 private:
  void Fade(bool out);
};
