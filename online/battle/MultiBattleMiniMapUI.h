#pragma once
// The mini-map below the view: one coloured icon per player and a small status panel for
// every other player (name, HP, held item).
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class CanvasGroup;
class TextMesh;
}  // namespace engine
class PlayerSyncController;

class MultiBattleMiniMapUI : public engine::Component {
 public:
  struct Icon {
    engine::Ref<engine::GameObject> origin;
    engine::Ref<engine::GameObject> icon;
  };
  struct EnemyStatusPanel {
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::TextMesh> nameText, hpText, itemText;
    engine::Ref<engine::GameObject> iconObject;
  };
#define MINI_MAP_ICON_TYPE_MEMBERS(X) X(PLAYER, 0) X(NPC, 1)
  struct IconType {
    static constexpr int PLAYER = 0;
    static constexpr int NPC = 1;
  };

  std::vector<EnemyStatusPanel> enemyStatusPanelArray;
  std::vector<engine::Ref<PlayerSyncController>> playerSyncControllerList;
  std::vector<Icon> iconList;
  engine::Ref<engine::GameObject> playerIconOrigin;
  engine::Ref<engine::GameObject> npcIconOrigin;
  engine::Ref<engine::GameObject> minimap;
  bool isInit = false;

  void Fields(engine::Archive& ar) override;
  void Init();
  void AddIcon(PlayerSyncController* player, int iconType, int playerIdNum);
  // A player who left: its icon and status panel go.
  void RemovePlayer(PlayerSyncController* player);
  void LateUpdate() override;

 private:
  void BuildPanels();
  std::vector<engine::Ref<engine::CanvasGroup>> panelGroups_;
  std::vector<engine::Ref<engine::TextMesh>> panelTexts_;
};
