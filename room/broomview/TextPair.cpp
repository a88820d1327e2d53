#include "room/broomview/TextPair.h"

#include "core/localize/LocalizeManager.h"
#include "core/sceneflow/GameInstance.h"

std::string LocalisedText(const std::string& textKey) {
  // No key is no text (the empty slot's row has no short description), not a missing id.
  if (textKey.empty()) return {};
  LocalizeManager* lm = GameInstance::LocalizeManager();
  return lm ? lm->GetText(std::string_view(textKey)) : textKey;
}
