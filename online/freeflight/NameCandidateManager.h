#pragma once
// A name plate: a player's two nickname words in the language they were picked in, the
// player's actor number as three digits, and a normal or a backer frame.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class Transform;
struct NetworkPlayer;
}  // namespace engine
class NameCandidateList;

class NameCandidateManager : public engine::Component {
 public:
  static constexpr int kJapanese = 22;

  bool isParent = false;
  engine::Ref<engine::GameObject> parent;
  engine::Ref<NameCandidateList> nameList_EN;
  engine::Ref<NameCandidateList> nameList_JP;
  engine::Ref<NameCandidateList> playerNumberList;
  engine::Ref<engine::GameObject> nomalFrame;
  engine::Ref<engine::GameObject> backerFrame;

  void Fields(engine::Archive& ar) override;
  void Awake() override;

  void NameDiactiove();
  void NameActive(int nameNum1, int nameNum2, int playerNum, int languageNum, bool isbacker, const std::string& onlineName);
  // The plate of a room player from its properties and actor number. A player without name
  // keys (an online-battle client) shows its number only. Returns false in that case.
  bool ShowPlayer(const engine::NetworkPlayer& player);
};
