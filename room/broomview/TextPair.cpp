#include "room/broomview/TextPair.h"

#include "core/localize/LocalizeManager.h"
#include "core/sceneflow/GameInstance.h"

std::string LocalisedText(const std::string& textKey) {
  LocalizeManager* lm = GameInstance::LocalizeManager();
  return lm ? lm->GetText(std::string_view(textKey)) : textKey;
}
