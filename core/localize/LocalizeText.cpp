#include "core/localize/LocalizeText.h"

#include "core/localize/LocalizeManager.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/Archive.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(LocalizeText)

void LocalizeText::Fields(engine::Archive& ar) { ar("stringId", stringId); }

void LocalizeText::Setup() {
  LocalizeManager* lm = GameInstance::LocalizeManager();
  if (!lm) return;
  text_ = lm->GetText(stringId);
}

void LocalizeText::ChangeFont(const std::string& font) {}
