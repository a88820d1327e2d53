#pragma once
// The floating list of the room's players: ten plates in two columns of five, the local
// player on plate 0, the others on plates 1 to 9 in the room's order. A failed set-up is
// tried again every frame until it completes.
#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/net/NetworkService.h"

namespace engine {
class GameObject;
}
class NameCandidateManager;

class MultiPlayerNameList : public engine::Component {
 public:
  static constexpr int kPlates = 10;
  static constexpr int kColumnLength = 5;

  std::vector<engine::Ref<NameCandidateManager>> nameCandidateManagers;
  std::array<int, kPlates> playerActorNumberList{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int nameListNum = 1;
  engine::NetworkPlayer player;
  engine::Ref<engine::GameObject> frame;
  engine::Ref<engine::GameObject> ListHeadline;
  engine::Ref<NameCandidateManager> enterPlayer;
  std::vector<engine::Ref<engine::GameObject>> userLogin;
  engine::Ref<engine::GameObject> loginMassage;
  engine::Vector3 offsetLocalPosition{-5.7f, -1.85f, 0};
  engine::Vector3 offsetLocalPosition_Y{0, -0.63f, 0};
  engine::Vector3 offsetLocalPosition_X{6.518f, 0, 0};
  engine::Vector3 offsetLocalScale{1, 1, 1};
  bool isInit = false;

  void Fields(engine::Archive& ar) override;
  void Start() override;
  void Update() override;

  void Init();
  void UpdatePlayerName();
  void AddPlayer(const engine::NetworkPlayer& p);
  void UIChange(bool active);
  // Plate i's local position in the two columns.
  engine::Vector3 PlatePosition(int i) const;
};
