/*
 * Looks up a text mesh in Init and writes to it in ShowText, which does nothing while textArea is
 * empty, as before Init or without a matching descendant.
 */
#include "story/talk/TalkTextWindow.h"

#include "core/util/Util.h"
#include "engine/Registry.h"

namespace Talk {

void TalkTextWindow::Init() {
  engine::GameObject* text = Util::GetObjectInAllChildren(gameObject(), "Text");
  textArea = engine::Ref<engine::TextMesh>(text ? text->GetComponent<engine::TextMesh>() : nullptr);
}

void TalkTextWindow::ShowText(const std::string& text) {
  if (engine::TextMesh* area = textArea.get()) area->SetText(text);
}

}  // namespace Talk

ENGINE_REGISTER_COMPONENT_AS(Talk::TalkTextWindow, TalkTextWindow)
