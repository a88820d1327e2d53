/*
 * Keeps the mini-map in step with the battle: Init collects the panels and scene objects, AddIcon
 * and RemovePlayer maintain the lists, and LateUpdate moves icons and refreshes panels every
 * frame. playerSyncControllerList and enemyStatusPanelArray are matched by index, so panel k
 * describes player k, while iconList pairs an icon with the object it follows. Init has to run
 * before AddIcon, because it finds the icon template and empties the lists.
 */
#include "online/battle/MultiBattleMiniMapUI.h"

#include <algorithm>

#include "core/masterdata/ItemLot.h"
#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/TextMesh.h"
#include "online/battle/MultiBattleMiniMapUIIcon.h"
#include "online/battle/PlayerSyncController.h"

ENGINE_REGISTER_COMPONENT(MultiBattleMiniMapUI)

void MultiBattleMiniMapUI::Fields(engine::Archive& ar) {
  // Panels are stored as their canvas groups and three texts each (name, HP, item).
  ar("statusPanels", panelGroups_);
  ar("statusPanelTexts", panelTexts_);
}

void MultiBattleMiniMapUI::BuildPanels() {
  enemyStatusPanelArray.assign(panelGroups_.size(), {});
  for (size_t i = 0; i < panelGroups_.size(); ++i) {
    enemyStatusPanelArray[i].canvasGroup = panelGroups_[i];
    // The texts lie flat, three to a panel, so panel 1 takes entries 3, 4 and 5. With too few
    // texts the refs stay empty, which LateUpdate tests before writing.
    if (3 * i + 2 < panelTexts_.size()) {
      enemyStatusPanelArray[i].nameText = panelTexts_[3 * i];
      enemyStatusPanelArray[i].hpText = panelTexts_[3 * i + 1];
      enemyStatusPanelArray[i].itemText = panelTexts_[3 * i + 2];
    }
  }
}

void MultiBattleMiniMapUI::Init() {
  BuildPanels();
  playerIconOrigin = engine::GameObject::Find("IconPlayerOrigin");
  npcIconOrigin = engine::GameObject::Find("IconNPCOrigin");
  minimap = engine::GameObject::Find("MiniMap");
  // The templates are moved far out of view but not deactivated: AddIcon copies the player one and
  // does not switch its copies on.
  for (auto* o : {&playerIconOrigin, &npcIconOrigin})
    if (*o) (*o)->transform()->SetPosition({9999, 9999, 9999});
  playerSyncControllerList.clear();
  iconList.clear();
  isInit = true;
}

void MultiBattleMiniMapUI::AddIcon(PlayerSyncController* player, int iconType, int playerIdNum) {
  (void)playerIdNum;
  if (!player || !playerIconOrigin || (iconType != IconType::PLAYER && iconType != IconType::NPC)) return;
  // Every icon is a copy of the player template: it carries the four coloured images.
  engine::Vector3 at = player->playerObject ? player->playerObject->transform()->position() : engine::Vector3{};
  engine::GameObject* icon = engine::Instantiate(playerIconOrigin.get());
  icon->transform()->SetPositionAndRotation(at, engine::Quaternion::identity());
  if (iconType == IconType::NPC) {
    // Read before the push_back below, so k is the index this player is about to get. A player
    // beyond the last panel still gets an icon and a list entry, only no panel.
    const size_t k = playerSyncControllerList.size();
    if (k < enemyStatusPanelArray.size()) {
      enemyStatusPanelArray[k].iconObject = icon;
      if (enemyStatusPanelArray[k].canvasGroup) enemyStatusPanelArray[k].canvasGroup->alpha = 1;
    }
    playerSyncControllerList.push_back(player);
  } else if (auto* cam = engine::Camera::main()) {
    // The local player's own icon brings the whole map under the main camera, so the map moves
    // with the view.
    transform()->SetParent(cam->transform(), false);
    transform()->SetLocalPosition({0, 0, 0});
    transform()->SetLocalRotation(engine::Quaternion::identity());
    if (minimap) {
      minimap->transform()->SetLocalPosition({0, -0.6f, 2});
      minimap->transform()->SetLocalRotation(engine::Quaternion::identity());
      minimap->transform()->SetLocalScale({0.002f, 0.002f, 0.002f});
    }
  }
  if (auto* i = icon->GetComponent<MultiBattleMiniMapUIIcon>()) i->Init(player);
  if (minimap) icon->transform()->SetParent(minimap->transform(), false);
  icon->transform()->SetRotation(engine::Quaternion::identity());
  icon->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
  iconList.push_back({player->playerObject, icon});
}

void MultiBattleMiniMapUI::RemovePlayer(PlayerSyncController* player) {
  // Only NPC icons put their player in this list, so a call for the local player ends here.
  auto it = std::find_if(playerSyncControllerList.begin(), playerSyncControllerList.end(), [&](auto& p) { return p.get() == player; });
  if (it == playerSyncControllerList.end()) return;
  const size_t k = static_cast<size_t>(it - playerSyncControllerList.begin());
  playerSyncControllerList.erase(it);
  if (k < enemyStatusPanelArray.size()) {
    auto& panel = enemyStatusPanelArray[k];
    if (panel.iconObject) engine::Object::Destroy(panel.iconObject.get());
    // The panels after it move up one place, so panel k stands for player k again.
    for (size_t j = k; j + 1 < enemyStatusPanelArray.size(); ++j) enemyStatusPanelArray[j].iconObject = enemyStatusPanelArray[j + 1].iconObject;
    // Clears the place left over by the shift. With 3 panels and 3 players, removing player 0
    // leaves 2 players and empties slot 2; the min keeps the index inside the array when players
    // outnumber panels.
    enemyStatusPanelArray[std::min(playerSyncControllerList.size(), enemyStatusPanelArray.size() - 1)].iconObject = nullptr;
    for (size_t j = 0; j < enemyStatusPanelArray.size(); ++j)
      if (enemyStatusPanelArray[j].canvasGroup) enemyStatusPanelArray[j].canvasGroup->alpha = j < playerSyncControllerList.size() ? 1.0f : 0.0f;
  }
  std::erase_if(iconList, [](const Icon& i) { return !i.icon || !i.origin; });
}

void MultiBattleMiniMapUI::LateUpdate() {
  if (!isInit) return;
  for (auto& i : iconList) {
    if (!i.icon || !i.origin) continue;
    const engine::Vector3 p = i.origin->transform()->position();
    // World z runs along the map's x and world x down its y, at 0.256 map units per world unit: a
    // player at x 100, z 50 lands at (12.8, -25.6).
    i.icon->transform()->SetLocalPosition({p.z * 0.256f, p.x * -0.256f, 0});
    // Yaw grows clockwise on the map and the z angle counter-clockwise, hence the minus: yaw 0
    // gives 90, yaw 90 gives 0.
    i.icon->transform()->SetLocalEulerAngles({0, 0, 90.0f - i.origin->transform()->eulerAngles().y});
  }
  for (size_t k = 0; k < playerSyncControllerList.size() && k < enemyStatusPanelArray.size(); ++k) {
    auto& player = playerSyncControllerList[k];
    auto& panel = enemyStatusPanelArray[k];
    if (!player) continue;
    if (panel.nameText) panel.nameText->SetText(player->name());
    if (panel.hpText) panel.hpText->SetText(std::to_string(player->HpNum()));
    if (panel.itemText) panel.itemText->SetText(engine::EnumName(static_cast<ItemLot::ITEM>(player->currentSetItem)));
    // Comes after the icon loop, so the panel takes this frame's icon position.
    if (panel.canvasGroup && panel.iconObject) panel.canvasGroup->transform()->SetLocalPosition(panel.iconObject->transform()->localPosition());
  }
}
