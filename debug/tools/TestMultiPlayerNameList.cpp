/*
 * Keeps a panel of player names in step with the room. Start publishes the local player's display
 * name and fills slot 0, and UpdatePlayerName rebuilds the remaining slots from the network
 * service's own list. AddPlayer and LeftPlayer maintain listPlayer separately from that.
 * PlayerEnterText starts a timed message, which Update hides again.
 */
#include "debug/tools/TestMultiPlayerNameList.h"

#include <algorithm>
#include <cstdio>

#include "core/localize/LocalizeManager.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/render/TextMesh.h"

ENGINE_REGISTER_COMPONENT(TestMultiPlayerNameList)

std::string TestMultiPlayerNameList::DisplayName(int actorNumber, const std::string& nickname) {
  char digits[16];
  // The width pads but does not cut: 7 gives "007" and 1234 stays "1234".
  std::snprintf(digits, sizeof digits, "%03d", actorNumber);
  return std::string(digits) + " " + nickname;
}

void TestMultiPlayerNameList::Fields(engine::Archive& ar) {
  ar("playerNameTexts", playerNameTexts);
  ar("frame", frame);
  ar("enterPlayer", enterPlayer);
}

void TestMultiPlayerNameList::Awake() {
  listPlayer.reserve(10);
  playerNameHeadline = GetComponent<engine::TextMesh>();
}

void TestMultiPlayerNameList::Start() {
  if (enterPlayer) enterPlayer->gameObject()->SetActive(false);
  player = engine::NetworkService::LocalPlayer();
  // Every client sees the display name from now on.
  engine::NetworkService::SetNickName(DisplayName(player.actorNumber, player.nickName));
  // The copy in player was taken before the name was set, so its nickname is refreshed before it
  // is shown.
  player.nickName = engine::NetworkService::NickName();
  if (!playerNameTexts.empty() && playerNameTexts[0]) playerNameTexts[0]->SetText(player.nickName);
  engine::Debug::Log("Your Name: " + net::EscapeForLog(player.nickName));
  UpdatePlayerName();
}

void TestMultiPlayerNameList::Update() {
  if (!isEnterMassage) return;
  enterMessageCnt += engine::Time::deltaTime();
  if (enterMessageCnt > kEnterMessageSeconds) {
    if (enterPlayer) enterPlayer->gameObject()->SetActive(false);
    isEnterMassage = false;
    enterMessageCnt = 0;
  }
}

int TestMultiPlayerNameList::AddPlayer(const engine::NetworkPlayer& p) {
  engine::Debug::LogError("listAdd:" + net::EscapeForLog(p.nickName));
  // Only the list changes here; the panel is not redrawn, as it is in LeftPlayer.
  listPlayer.push_back(p);
  return static_cast<int>(listPlayer.size());
}

int TestMultiPlayerNameList::LeftPlayer(const engine::NetworkPlayer& p) {
  // Matched by user id, and at most one entry goes. An unknown player leaves the list as it is,
  // but the panel is still redrawn.
  auto it = std::find_if(listPlayer.begin(), listPlayer.end(), [&](const engine::NetworkPlayer& e) { return e.userId == p.userId; });
  if (it != listPlayer.end()) listPlayer.erase(it);
  UpdatePlayerName();
  return static_cast<int>(listPlayer.size());
}

void TestMultiPlayerNameList::UpdatePlayerName() {
  // Slot 0 is kept for the local player. With four slots and two others in the room, slots 1 and 2
  // are filled, nameListNum ends at 3 and slot 3 is blanked.
  nameListNum = 1;
  const int slots = static_cast<int>(playerNameTexts.size());
  for (const auto& p : engine::NetworkService::PlayerList()) {
    // Players beyond the last slot are not shown; with no slots at all, both loops do nothing.
    if (nameListNum >= slots) break;
    // The local player by its actor number: two players may well share a nickname.
    if (p.actorNumber == engine::NetworkService::LocalActorNumber()) continue;
    if (auto& slot = playerNameTexts[nameListNum]) slot->SetText(p.nickName);
    ++nameListNum;
  }
  for (int i = nameListNum; i < slots; ++i)
    if (auto& slot = playerNameTexts[i]) slot->SetText("  ");
}

void TestMultiPlayerNameList::UIChange(bool show) {
  if (frame) frame->SetActive(show);
  for (auto& slot : playerNameTexts)
    if (slot) slot->gameObject()->SetActive(show);
}

void TestMultiPlayerNameList::PlayerEnterText(const std::string& name) {
  if (!enterPlayer) return;
  // Without a localize manager the message is the bare name.
  std::string pattern = "{0}";
  if (LocalizeManager* localize = GameInstance::LocalizeManager()) pattern = localize->GetText(StringID::MULTI_PLAYER_LABEL_USER_LOGIN);
  enterPlayer->gameObject()->SetActive(true);
  enterPlayer->SetText(engine::FormatPositional(pattern, {name}));
  // Restarting the count gives a name that arrives during another's message its full five seconds.
  enterMessageCnt = 0;
  isEnterMassage = true;
}
