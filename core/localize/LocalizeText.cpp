/*
 * Copies a localized string into the text meshes beside it. Setup pulls the text once through the
 * LocalizeManager, so a changed id or language shows only after the next Setup.
 */
#include "core/localize/LocalizeText.h"

#include "core/localize/LocalizeManager.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/render/TextMesh.h"

ENGINE_REGISTER_COMPONENT(LocalizeText)

void LocalizeText::Fields(engine::Archive& ar) { ar("stringId", stringId); }

void LocalizeText::Setup() {
  LocalizeManager* lm = GameInstance::LocalizeManager();
  if (!lm) return;
  text_ = lm->GetText(stringId);
  // An id that no table knows yields "", which clears the labels.
  for (engine::TextMesh* mesh : gameObject()->GetComponents<engine::TextMesh>()) mesh->SetText(text_);
}

void LocalizeText::ChangeFont(const std::string& font) {
  auto* mesh = GetComponent<engine::TextMesh>();
  // Asking for the recorded font again returns here and saves a mesh rebuild.
  if (!mesh || font == font_) return;
  engine::Debug::Log("ChangeFont:" + font_ + " to " + font);
  font_ = font;
  mesh->ForceMeshUpdate();
}
