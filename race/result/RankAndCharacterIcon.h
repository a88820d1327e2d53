#pragma once
// One racer's plate on the cup result board: the placing's number and decoration and the
// racer's face (the player, or the partner witch flying beside a computer racer).
#include <map>
#include <vector>
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "race/scene/SingleRaceSceneManager.h"

class RankAndCharacterIcon : public engine::Component {
 public:
  using CharacterKey = SingleRaceSceneManager::SingleRaceCharacterKey;

  engine::Ref<engine::SpriteRenderer> rankNum;
  engine::Ref<engine::SpriteRenderer> rankDecoration;
  engine::Ref<engine::SpriteRenderer> icon;
  // Indexed by placing - 1.
  std::vector<engine::SpritePtr> spriteRankNumArray;
  std::vector<engine::SpritePtr> spriteRankDecorationArray;
  // Indexed by character key (PLAYER 0 .. GRETHOLDE 7).
  std::vector<engine::SpritePtr> spriteCharacterIconArray;
  std::map<CharacterKey, engine::SpritePtr> characterKeyAndIconSpriteDictionary;

  void Init(int rank, CharacterKey characterKey);
  // Null for a key with no picture.
  engine::SpritePtr GetCharacterIconSpriteByCharacterKey(CharacterKey characterKey) const;

  void Fields(engine::Archive& ar) override;
};
