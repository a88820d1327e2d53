/*
 * Caches its object's text in Awake, ready for components that call SetName from their Start.
 */
#include "debug/tools/TestMultiPlayerName.h"

#include "engine/Registry.h"
#include "engine/render/TextMesh.h"

ENGINE_REGISTER_COMPONENT(TestMultiPlayerName)

void TestMultiPlayerName::Awake() { TMName = GetComponent<engine::TextMesh>(); }

void TestMultiPlayerName::SetName(const std::string& text) {
  if (TMName) TMName->SetText(text);
}
