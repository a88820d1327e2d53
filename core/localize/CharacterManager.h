#pragma once
// Names of the story's characters in the current text language.
#include <string>

#include "engine/Enum.h"

class CharacterManager {
 public:
#define CHARACTER_MANAGER_CHARACTER_MEMBERS(X) \
  X(Player, 0) X(Mirt, 1) X(Pelva, 2) X(Orvy, 3) X(Selka, 4) X(Brisca, 5) X(Tamarika, 6) X(Gretholde, 7) X(Max, 8)
  ENGINE_ENUM_IN_CLASS(Character, int, CHARACTER_MANAGER_CHARACTER_MEMBERS)

  // The short name ("Mirt"); the player, Max and unknown values give "".
  static std::string GetCharacterName(Character character);
  static std::string GetCharacterName(int character);
  // The full name; the same rule.
  static std::string GetCharacterFullName(Character character);
  static std::string GetCharacterFullName(int character);
};

ENGINE_ENUM_TABLE(CharacterManager::Character, CHARACTER_MANAGER_CHARACTER_MEMBERS)
