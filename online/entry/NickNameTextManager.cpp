/*
 * Looks up the localisation manager once in Start, and Refresh then writes its texts into the
 * labels bound by Fields. Start has to run first: without the manager, Refresh returns false and
 * leaves the labels as they were.
 */
#include "online/entry/NickNameTextManager.h"

#include "core/localize/LocalizeManager.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/Archive.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/render/TextMesh.h"

ENGINE_REGISTER_COMPONENT(NickNameTextManager)

void NickNameTextManager::Fields(engine::Archive& ar) {
  ar("nickNameSelect", nickNameSelect);
  ar("nickNameList_A", nickNameList_A);
  ar("nickNameList_B", nickNameList_B);
}

void NickNameTextManager::Start() {
  localizeManager = GameInstance::LocalizeManager().get();
  if (!localizeManager) engine::Debug::LogError("NickNameTextManager: no localisation manager");
}

bool NickNameTextManager::Refresh() {
  LocalizeManager* lm = localizeManager.get();
  if (!lm) return false;
  if (nickNameSelect) nickNameSelect->SetText(lm->GetText(StringID::MULTI_NICKNAME_EXPLANATION));
  // The position picks the text: index 2 shows 1513 in list A and 1524 in list B. List A has room
  // for 11 entries before its numbers reach B's.
  for (size_t i = 0; i < nickNameList_A.size(); ++i) {
    if (nickNameList_A[i]) nickNameList_A[i]->SetText(lm->GetText(static_cast<StringID>(1511 + static_cast<int>(i))));
    if (i < nickNameList_B.size() && nickNameList_B[i])
      nickNameList_B[i]->SetText(lm->GetText(static_cast<StringID>(1522 + static_cast<int>(i))));
  }
  return true;
}
