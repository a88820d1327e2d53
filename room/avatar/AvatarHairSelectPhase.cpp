/*
 * Shows the chosen body with the four hair styles and records which is picked. PhaseInit must find
 * bodyID already set: it decides the body root to show and the head offset for the hair. The hair
 * models are the phase manager's own, moved here under headBaseRoot, so later phases take the
 * chosen one away by giving it a new parent.
 */
#include "room/avatar/AvatarHairSelectPhase.h"

#include "engine/Registry.h"
#include "room/avatar/AvatarSelectPhaseManager.h"

ENGINE_REGISTER_COMPONENT(AvatarHairSelectPhase)

void AvatarHairSelectPhase::PhaseInit() {
  if (!isRegisterRayEvent) {
    dicAction[HairNames[0]] = [this] { SelectSet01(); };
    dicAction[HairNames[1]] = [this] { SelectSet02(); };
    dicAction[HairNames[2]] = [this] { SelectSet03(); };
    dicAction[HairNames[3]] = [this] { SelectSet04(); };
    ActivateUIRayCaster(true);
  }
  AdjustListPosition();
  AvatarSelectPhaseManager* m = phaseManager();
  if (m) m->SetButtonLanguage(StringID::AVATAR_UI_NEXT);
  // Hidden first, because an earlier visit may have left another body's root on.
  HideAllBaseBody();
  if (m) {
    if (m->bodyID >= 0 && m->bodyID < static_cast<int>(hairBaseBodyRootArray.size()))
      if (auto& root = hairBaseBodyRootArray[static_cast<size_t>(m->bodyID)]) root->SetActive(true);
    SetHeadOffset(m->bodyID);
  }
  BaseAvatarSelectPhaseManager::PhaseInit();
}

// The hair offsets run from -1.5 to 3 in x, with their middle at 0.75; the x of -0.75 here brings
// that middle to 0.
void AvatarHairSelectPhase::AdjustListPosition() { transform()->SetPosition(ListPosition); }

void AvatarHairSelectPhase::HideAllBaseBody() {
  for (auto& root : hairBaseBodyRootArray)
    if (root) root->SetActive(false);
}

void AvatarHairSelectPhase::SetHeadOffset(int bodyId) {
  AvatarSelectPhaseManager* m = phaseManager();
  engine::Transform* head = headBaseRoot.get();
  if (!m || !head) return;
  head->SetLocalPosition(m->HeadOffset(bodyId));
  // Hair i stands at its own offset from the head root, 1.5 apart in x.
  for (int i = 0; i < static_cast<int>(hairLocalPosArray.size()); ++i)
    if (AvatarHairManager* hair = m->GetHairManager(i))
      hair->SetParentAndLocalPosition(head, hairLocalPosArray[static_cast<size_t>(i)]);
}

void AvatarHairSelectPhase::SelectHair(int id) {
  AvatarSelectPhaseManager* m = phaseManager();
  if (!m) return;
  m->isNowPhaseSelected = true;
  m->ChangeButtonState(true);
  m->hairID = id;
  if (id < static_cast<int>(hairObjectArray.size()) && hairObjectArray[static_cast<size_t>(id)]) {
    engine::Transform* t = hairObjectArray[static_cast<size_t>(id)]->transform();
    m->SetSelectCircleToPosition(t->position(), t->localScale());
  }
}

void AvatarHairSelectPhase::Fields(engine::Archive& ar) {
  BaseAvatarSelectPhaseManager::Fields(ar);
  ar("hairBaseBodyRootArray", hairBaseBodyRootArray);
  ar("headBaseRoot", headBaseRoot);
  ar("hairObjectArray", hairObjectArray);
}
