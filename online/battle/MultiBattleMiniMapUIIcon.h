#pragma once
// One mini-map icon: shows the colour of its player's id once the id is known.
#include "engine/Component.h"
#include "engine/Object.h"

class PlayerSyncController;

class MultiBattleMiniMapUIIcon : public engine::Component {
 public:
  engine::Ref<engine::GameObject> imageRed, imageBlue, imageGreen, imageYellow;
  bool isSetIcon = false;
  engine::Ref<PlayerSyncController> playerSyncController;

  void Init(PlayerSyncController* player);
  void SetIconColor();
  void Update() override;
};
