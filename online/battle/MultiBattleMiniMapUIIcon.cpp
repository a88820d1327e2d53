/*
 * Finds the four coloured images under an icon, hides them, and then tries each frame to show the
 * one for its player's id until that succeeds.
 */
#include "online/battle/MultiBattleMiniMapUIIcon.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "online/battle/PlayerSyncController.h"

ENGINE_REGISTER_COMPONENT(MultiBattleMiniMapUIIcon)

void MultiBattleMiniMapUIIcon::Init(PlayerSyncController* player) {
  playerSyncController = player;
  gameObject()->VisitHierarchy(true, [&](engine::GameObject* go) {
    if (go->name() == "ImageRed") imageRed = go;
    if (go->name() == "ImageBlue") imageBlue = go;
    if (go->name() == "ImageGreen") imageGreen = go;
    if (go->name() == "ImageYellow") imageYellow = go;
    return true;
  });
  // All four start hidden, as SetIconColor only switches one on and hides none.
  for (auto* r : {&imageRed, &imageBlue, &imageGreen, &imageYellow})
    if (*r) (*r)->SetActive(false);
}

void MultiBattleMiniMapUIIcon::SetIconColor() {
  if (!playerSyncController) return;
  engine::Ref<engine::GameObject>* image = nullptr;
  switch (playerSyncController->PlayerIdNum) {
    case 1: image = &imageRed; break;
    case 2: image = &imageBlue; break;
    case 3: image = &imageGreen; break;
    case 4: image = &imageYellow; break;
    // An id outside 1 to 4 leaves isSetIcon false, so Update tries again next frame.
    default: return;
  }
  if (*image) (*image)->SetActive(true);
  isSetIcon = true;
}

void MultiBattleMiniMapUIIcon::Update() {
  if (!isSetIcon) SetIconColor();
}
