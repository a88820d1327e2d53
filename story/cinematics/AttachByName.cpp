/*
 * Start looks for the constraints on the object itself, and Attach finds the character's part and
 * passes it to both through CharacterAttachment, which skips a missing constraint. The event
 * operation registered below passes the event's integer as the character id.
 */
#include "story/cinematics/AttachByName.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/events/EventList.h"
#include "story/cinematics/CharacterAttachment.h"

void AttachByName::Start() {
  if (!pConst) pConst = engine::Ref<engine::ParentConstraint>(gameObject()->GetComponent<engine::ParentConstraint>());
  if (!sConst) sConst = engine::Ref<engine::ScaleConstraint>(gameObject()->GetComponent<engine::ScaleConstraint>());
}

void AttachByName::Attach(int charaId) {
  // An event may arrive before Start has run, so the constraints are looked up here if neither is
  // set.
  if (!pConst && !sConst) Start();
  engine::GameObject* part = CharacterAttachment::FindPart(charaId, objName);
  // FindPart has already logged the reason; both constraints keep their old sources.
  if (!part) return;
  CharacterAttachment::SetFirstSource(pConst.get(), part->transform());
  CharacterAttachment::SetFirstSource(sConst.get(), part->transform());
}

void AttachByName::Fields(engine::Archive& ar) {
  ar("pConst", pConst);
  ar("sConst", sConst);
  ar("charaID", charaID);
  ar("objName", objName);
}

namespace {
const auto kAttach = engine::EventOperationOf<AttachByName>(
    "AttachByName", "Attach", [](AttachByName& b, const engine::EventArgument& a) { b.Attach(a.intValue); });
}  // namespace

ENGINE_REGISTER_COMPONENT(AttachByName)
