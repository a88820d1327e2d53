/*
 * Lays out the name plates and fills them from the network service's player list. Init checks and
 * places the plates, shows the local player on the first and leaves the others to
 * UpdatePlayerName. It sets isInit only at its end, so Update repeats it after an early return.
 * playerActorNumberList records which actor each plate shows, with -1 for a blank one.
 */
#include "online/freeflight/MultiPlayerNameList.h"

#include "core/localize/LocalizeManager.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "online/freeflight/NameCandidateManager.h"

ENGINE_REGISTER_COMPONENT(MultiPlayerNameList)

void MultiPlayerNameList::Fields(engine::Archive& ar) {
  ar("nameCandidateManagers", nameCandidateManagers);
  ar("frame", frame);
  ar("ListHeadline", ListHeadline);
  ar("enterPlayer", enterPlayer);
  ar("userLogin", userLogin);
  ar("offsetLocalPosition", offsetLocalPosition);
  ar("offsetLocalPosition_Y", offsetLocalPosition_Y);
  ar("offsetLocalPosition_X", offsetLocalPosition_X);
  ar("offsetLocalScale", offsetLocalScale);
}

void MultiPlayerNameList::Start() {
  isInit = false;
  Init();
}

void MultiPlayerNameList::Update() {
  if (!isInit) Init();
}

// With the default offsets, plate 2 lies at y -1.85 - 2 * 0.63 = -3.11 and x -5.7. Plate 7 is also
// row 2, but in the second column, so it has the same y and x -5.7 + 6.518 = 0.818.
engine::Vector3 MultiPlayerNameList::PlatePosition(int i) const {
  if (i < kColumnLength) return offsetLocalPosition + offsetLocalPosition_Y * static_cast<float>(i);
  return offsetLocalPosition + offsetLocalPosition_X + offsetLocalPosition_Y * static_cast<float>(i - kColumnLength);
}

void MultiPlayerNameList::Init() {
  // The code below indexes plates 0 to 9 directly, so a shorter list must stop here. Extra plates
  // are left alone.
  if (static_cast<int>(nameCandidateManagers.size()) < kPlates) {
    engine::Debug::LogError("the player name list has " + std::to_string(nameCandidateManagers.size()) + " plates, not 10");
    return;
  }
  if (enterPlayer) {
    enterPlayer->NameDiactiove();
    enterPlayer->gameObject()->SetActive(false);
  }
  for (auto& login : userLogin)
    if (login) login->SetActive(false);
  bool japanese = false;
  if (auto lm = GameInstance::LocalizeManager()) japanese = lm->CurrentTextLanguage() == NameCandidateManager::kJapanese;
  // Entry 1 is for Japanese; entry 0 serves other languages and a missing localize manager. A list
  // too short for the pick leaves loginMassage empty.
  const size_t pick = japanese ? 1 : 0;
  loginMassage = pick < userLogin.size() ? userLogin[pick] : engine::Ref<engine::GameObject>{};
  if (loginMassage) loginMassage->SetActive(false);

  // UpdatePlayerName compares against this copy to leave the local player out, so it must be set
  // before that call.
  player = engine::NetworkService::LocalPlayer();
  for (int i = 0; i < kPlates; ++i) {
    NameCandidateManager* plate = nameCandidateManagers[i].get();
    if (!plate) {
      engine::Debug::LogError("plate " + std::to_string(i) + " of the player name list is missing");
      // Earlier plates are already placed by now. The next attempt sets them again from absolute
      // values, so no offset builds up.
      return;
    }
    plate->NameDiactiove();
    engine::Transform* t = plate->transform();
    t->SetLocalPosition(PlatePosition(i));
    if (i >= 1 && i < kColumnLength) {
      engine::Debug::Log("nameCandidateManagers: " + std::to_string(i) + "  Y: " + engine::ToText(t->localPosition().y));
    }
    t->SetLocalRotation(engine::Quaternion::identity());
    t->SetLocalScale(offsetLocalScale);
  }
  nameCandidateManagers[0]->ShowPlayer(player);
  nameCandidateManagers[0]->transform()->SetLocalPosition(offsetLocalPosition);
  playerActorNumberList[0] = player.actorNumber;
  UpdatePlayerName();
  isInit = true;
}

// Two cursors run here: i over the room's players and nameListNum over plates from 1. With actors
// 3, 5, 8 and local actor 5, plate 1 gets 3, 5 is skipped, plate 2 gets 8, and the remaining seven
// rounds blank plates 3 to 9.
void MultiPlayerNameList::UpdatePlayerName() {
  if (static_cast<int>(nameCandidateManagers.size()) < kPlates) return;
  const auto players = engine::NetworkService::PlayerList();
  nameListNum = 1;
  for (int i = 0; i < kPlates; ++i) {
    if (static_cast<int>(players.size()) > i) {
      const auto& p = players[i];
      engine::Debug::Log("ListNum: " + std::to_string(i) + "  PlayerNum: " + std::to_string(p.actorNumber));
      if (p.actorNumber == player.actorNumber) {
        engine::Debug::Log("あなたの名前だったため、飛ばす");
        continue;
      }
      if (nameListNum >= kPlates) continue;  // a local player not in the list: no room left
      engine::Debug::LogError("ListNum: " + std::to_string(i) + " Player: " + std::to_string(p.actorNumber));
      if (auto* plate = nameCandidateManagers[nameListNum].get()) plate->ShowPlayer(p);
      playerActorNumberList[nameListNum] = p.actorNumber;
      ++nameListNum;
    } else {
      if (nameListNum >= kPlates) continue;
      // A plate marked -1 is already blank, so only plates that lost their player are cleared.
      if (playerActorNumberList[nameListNum] != -1) {
        if (auto* plate = nameCandidateManagers[nameListNum].get()) plate->NameDiactiove();
        playerActorNumberList[nameListNum] = -1;
      }
      ++nameListNum;
    }
  }
}

// The argument is only logged. The names are read again from PlayerList, so the newcomer shows up
// if the service already lists them.
void MultiPlayerNameList::AddPlayer(const engine::NetworkPlayer& p) {
  engine::Debug::LogError("listAdd:" + std::to_string(p.actorNumber));
  UpdatePlayerName();
}

// Switches whole objects and leaves playerActorNumberList as it is, so the plates keep their
// assignments while hidden.
void MultiPlayerNameList::UIChange(bool active) {
  if (frame) frame->SetActive(active);
  if (ListHeadline) ListHeadline->SetActive(active);
  for (auto& plate : nameCandidateManagers)
    if (plate) plate->gameObject()->SetActive(active);
}
