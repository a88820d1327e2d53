/*
 * Start finds the constraint on the object, and AttachBroom makes the character's broom position
 * its source, called by the event operation below with the event's integer as character id.
 */
#include "story/cinematics/BroomAttacher.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/events/EventList.h"
#include "story/cinematics/CharacterAttachment.h"

void BroomAttacher::Start() {
  if (!pConst) pConst = engine::Ref<engine::ParentConstraint>(gameObject()->GetComponent<engine::ParentConstraint>());
}

void BroomAttacher::AttachBroom(int charaId) {
  // Covers an event that arrives before Start.
  if (!pConst) Start();
  if (engine::GameObject* part = CharacterAttachment::FindPart(charaId, kBroomPosition))
    CharacterAttachment::SetFirstSource(pConst.get(), part->transform());
}

void BroomAttacher::Fields(engine::Archive& ar) { ar("pConst", pConst); }

namespace {
const auto kAttach = engine::EventOperationOf<BroomAttacher>(
    "BroomAttacher", "AttachBroom", [](BroomAttacher& b, const engine::EventArgument& a) { b.AttachBroom(a.intValue); });
}  // namespace

ENGINE_REGISTER_COMPONENT(BroomAttacher)
