/*
 * Turns a character id into a scene tag through a table indexed by id minus one, and the tag into
 * an object.
 */
#include "story/cinematics/TalkCharacters.h"

namespace TalkCharacters {
namespace {
const char* const kTags[kWithBroom] = {
    "AdventureCharacter/Mirt",   "AdventureCharacter/Pelva",     "AdventureCharacter/Orvy",
    "AdventureCharacter/Selka",  "AdventureCharacter/Brisca",    "AdventureCharacter/Tamarika",
    "AdventureCharacter/Gretholde", "AdventureCharacter/Quib",   "AdventureCharacter/Gretbot",
    "AdventureCharacter/QuibBroom"};
}  // namespace

const char* TagOf(int id) { return id >= 1 && id <= kWithBroom ? kTags[id - 1] : nullptr; }

engine::GameObject* Find(int id) {
  // Narrower than TagOf: id 10 has a tag there but gives nullptr here.
  const char* tag = id >= 1 && id <= kCast ? TagOf(id) : nullptr;
  return tag ? engine::GameObject::FindWithTag(tag) : nullptr;
}

}  // namespace TalkCharacters
