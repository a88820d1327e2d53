#pragma once
// The conversation characters by id, found by their tags: 1 to 9 the cast, 10 the mascot's
// broom. An id outside the table, or a tag that finds no object, is a missing character.
#include "engine/GameObject.h"

namespace TalkCharacters {

inline constexpr int kCast = 9;
inline constexpr int kWithBroom = 10;

// The tag of character `id`, or nullptr outside 1 to 10.
const char* TagOf(int id);
// The active object carrying the tag, or nullptr.
engine::GameObject* Find(int id);

}  // namespace TalkCharacters
