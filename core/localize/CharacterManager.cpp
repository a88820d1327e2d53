/*
 * Turns a character number into a localized name by computing a text id, so no name is stored
 * here. The enum overloads cast to int, and the int overloads share TextOf, passing it a different
 * first id for short and for full names.
 */
#include "core/localize/CharacterManager.h"

#include "core/localize/LocalizeManager.h"
#include "core/localize/StringID.h"
#include "core/sceneflow/GameInstance.h"

namespace {

std::string TextOf(int character, int firstId) {
  // Mirt to Gretholde map onto consecutive ids from the first one.
  if (character < 1 || character > 7) return {};
  LocalizeManager* lm = GameInstance::LocalizeManager();
  if (!lm) return {};
  // Character 1 adds 0 and gives the first id, character 7 adds 6, so reordering those ids in
  // StringID would mix up the names.
  return lm->GetText(static_cast<StringID>(firstId + character - 1));
}

}  // namespace

std::string CharacterManager::GetCharacterName(Character character) {
  return GetCharacterName(static_cast<int>(character));
}

std::string CharacterManager::GetCharacterName(int character) {
  return TextOf(character, static_cast<int>(StringID::GAME_CHARACTER_MIRT));
}

std::string CharacterManager::GetCharacterFullName(Character character) {
  return GetCharacterFullName(static_cast<int>(character));
}

std::string CharacterManager::GetCharacterFullName(int character) {
  return TextOf(character, static_cast<int>(StringID::GAME_CHARACTER_MIRT_FULL));
}
