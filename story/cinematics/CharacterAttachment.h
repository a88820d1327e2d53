#pragma once
// What the attachment components share: a named part of a conversation character, and a
// constraint's first source changed keeping its weight.
#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Constraints.h"

namespace CharacterAttachment {

// The first active object named `partName` in character `charaId`'s hierarchy (depth first);
// a missing character or part writes its error and gives nullptr.
engine::GameObject* FindPart(int charaId, const std::string& partName);
// Source 0 of the constraint follows `source` (added when the constraint has none).
void SetFirstSource(engine::ConstraintBase* constraint, engine::Transform* source);

}  // namespace CharacterAttachment
