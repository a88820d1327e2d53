#pragma once
// The characters of the pose and face preview tools; the value is also the index of their
// per-character lists (pose lists, character meshes).
#include "engine/Enum.h"

#define CHARACTER_NAME_MEMBERS(X)                                                                          \
  X(Mirt, 0) X(Pelva, 1) X(Orvy, 2) X(Selka, 3) X(Tovisa, 4) X(Quellin, 5) X(Brisca, 6) X(Gretholde, 7) \
  X(Tamarika, 8) X(Dorvin, 9) X(Vaune, 10) X(Solvane, 11) X(Pexil, 12) X(Fenwyra, 13) X(Emmerl, 14)    \
  X(Zumbeli, 15)
ENGINE_ENUM(CharacterName, int, CHARACTER_NAME_MEMBERS)

constexpr int kCharacterCount = 16;
