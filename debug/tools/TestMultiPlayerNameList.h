#pragma once
// The network test scene's panel of players: slot 0 shows the local player's display name
// (actor number as three digits, a space, the nickname), the other slots the other players
// in room order; an arrival message shows for five seconds.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/net/NetworkService.h"

namespace engine {
class GameObject;
class TextMesh;
}  // namespace engine

class TestMultiPlayerNameList : public engine::Component {
 public:
  static constexpr float kEnterMessageSeconds = 5.0f;

  std::vector<engine::Ref<engine::TextMesh>> playerNameTexts;  // slot 0: the local player
  engine::Ref<engine::TextMesh> playerNameHeadline;
  engine::Ref<engine::GameObject> frame;
  engine::Ref<engine::TextMesh> enterPlayer;
  std::vector<engine::NetworkPlayer> listPlayer;
  engine::NetworkPlayer player;
  int nameListNum = 1;
  float enterMessageCnt = 0;
  bool isEnterMassage = false;

  // "007 name" for actor 7: three digits, then a space and the nickname.
  static std::string DisplayName(int actorNumber, const std::string& nickname);

  void Fields(engine::Archive& ar) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  int AddPlayer(const engine::NetworkPlayer& p);
  int LeftPlayer(const engine::NetworkPlayer& p);
  void UpdatePlayerName();
  void UIChange(bool show);
  void PlayerEnterText(const std::string& name);
};
