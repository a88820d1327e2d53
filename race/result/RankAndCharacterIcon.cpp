/*
 * Puts the three pictures on a racer's plate, choosing each from a sprite list by index. Init
 * rebuilds the key-to-face map from the icon list before reading it, so it can be called again for
 * another racer. An index outside its list gives a null sprite instead of a failure.
 */
#include "race/result/RankAndCharacterIcon.h"

#include "engine/Log.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(RankAndCharacterIcon)

void RankAndCharacterIcon::Fields(engine::Archive& ar) {
  ar("rankNum", rankNum);
  ar("rankDecoration", rankDecoration);
  ar("icon", icon);
  ar("spriteRankNumArray", spriteRankNumArray);
  ar("spriteRankDecorationArray", spriteRankDecorationArray);
  ar("spriteCharacterIconArray", spriteCharacterIconArray);
}

namespace {
engine::SpritePtr At(const std::vector<engine::SpritePtr>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : nullptr;
}
}  // namespace

void RankAndCharacterIcon::Init(int rank, CharacterKey characterKey) {
  characterKeyAndIconSpriteDictionary.clear();
  for (const auto& member : engine::EnumMembers<CharacterKey>())
    characterKeyAndIconSpriteDictionary[member.value] = At(spriteCharacterIconArray, engine::ToInt(member.value));
  // The warning does not end the call. Placing 0, for example, becomes index -1, so number and
  // decoration get a null sprite while the face is still set.
  if (rank < 1 || rank > static_cast<int>(spriteRankNumArray.size()))
    engine::Debug::LogWarning(engine::Format("RankAndCharacterIcon.Init: no picture for placing {0}", rank));
  if (engine::SpriteRenderer* r = rankNum.get()) r->sprite = At(spriteRankNumArray, rank - 1);
  if (engine::SpriteRenderer* r = rankDecoration.get()) r->sprite = At(spriteRankDecorationArray, rank - 1);
  if (engine::SpriteRenderer* r = icon.get()) r->sprite = GetCharacterIconSpriteByCharacterKey(characterKey);
}

engine::SpritePtr RankAndCharacterIcon::GetCharacterIconSpriteByCharacterKey(CharacterKey characterKey) const {
  auto it = characterKeyAndIconSpriteDictionary.find(characterKey);
  return it != characterKeyAndIconSpriteDictionary.end() ? it->second : nullptr;
}
