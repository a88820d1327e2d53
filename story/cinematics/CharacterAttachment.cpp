/*
 * FindPart goes from character id to character to named part, and SetFirstSource puts that part
 * into a constraint; callers use the two in that order.
 */
#include "story/cinematics/CharacterAttachment.h"

#include "core/util/SceneObjectExtensions.h"
#include "engine/Log.h"
#include "story/cinematics/TalkCharacters.h"

namespace CharacterAttachment {

engine::GameObject* FindPart(int charaId, const std::string& partName) {
  engine::GameObject* chara = TalkCharacters::Find(charaId);
  if (!chara) {
    engine::Debug::LogError("Attach Faild : Cannot Find Character.");
    return nullptr;
  }
  engine::GameObject* part = SceneObjectExtensions::FindDeep(chara, partName);
  if (!part) engine::Debug::LogError("Attach Faild : Cannot Find Broom.");
  return part;
}

void SetFirstSource(engine::ConstraintBase* constraint, engine::Transform* source) {
  if (!constraint || !source) return;
  // Setting index 0 needs an existing source, so an empty constraint gets one added instead.
  if (constraint->sourceCount() == 0) constraint->AddSource(source);
  else constraint->SetSource(0, source);
}

}  // namespace CharacterAttachment
