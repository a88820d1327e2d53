/*
 * Fills in a player's plate by blanking the three lists first and then switching on the chosen
 * words, number and frame. ShowPlayer reads a room player's properties and passes them to
 * NameActive, which calls NameDiactiove before it shows anything, so one plate can be reused for
 * another player. The list and frame references may be null, and whatever is missing is skipped.
 */
#include "online/freeflight/NameCandidateManager.h"

#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/net/NetworkService.h"
#include "online/freeflight/NameCandidateList.h"

ENGINE_REGISTER_COMPONENT(NameCandidateManager)

void NameCandidateManager::Fields(engine::Archive& ar) {
  ar("isParent", isParent);
  ar("parent", parent);
  ar("nameList_EN", nameList_EN);
  ar("nameList_JP", nameList_JP);
  ar("playerNumberList", playerNumberList);
  ar("nomalFrame", nomalFrame);
  ar("backerFrame", backerFrame);
}

void NameCandidateManager::Awake() {
  if (isParent && parent) transform()->SetParent(parent->transform(), false);
}

void NameCandidateManager::NameDiactiove() {
  if (playerNumberList) playerNumberList->Diactive();
  if (nameList_EN) nameList_EN->Diactive();
  if (nameList_JP) nameList_JP->Diactive();
}

void NameCandidateManager::NameActive(int nameNum1, int nameNum2, int playerNum, int languageNum, bool isbacker,
                                      const std::string&) {
  engine::Debug::Log("Num: " + std::to_string(playerNum));
  NameDiactiove();
  // Only language 22 picks the Japanese list; every other value, including the 0 that ShowPlayer
  // passes for a missing property, picks the English one.
  NameCandidateList* words = languageNum == kJapanese ? nameList_JP.get() : nameList_EN.get();
  if (words) words->PlayerNameActive(nameNum1, nameNum2);
  if (playerNumberList) playerNumberList->PlayerNumActive(playerNum);
  // The frames switch only as a pair: if either is missing, the other keeps its state.
  if (nomalFrame && backerFrame) {
    backerFrame->SetActive(isbacker);
    nomalFrame->SetActive(!isbacker);
  }
}

bool NameCandidateManager::ShowPlayer(const engine::NetworkPlayer& player) {
  auto name1 = player.Get<int32_t>("Name1");
  auto name2 = player.Get<int32_t>("Name2");
  const int language = player.Get<int32_t>("Language").value_or(0);
  const bool backer = player.Get<int32_t>("Backer").value_or(0) == 1;
  if (!name1 || !name2) {
    // No words to show: the number alone, in the normal frame.
    NameActive(99, 99, player.actorNumber, language, false, "");
    return false;
  }
  NameActive(*name1, *name2, player.actorNumber, language, backer, "");
  return true;
}
