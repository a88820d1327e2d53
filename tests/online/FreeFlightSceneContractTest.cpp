// The free-flight room's documents and the private room's picker hold every object, tag,
// name and reference the online code looks up, in both languages: a missing or misnamed one
// fails here rather than in play.
#include <gtest/gtest.h>

#include <string>

#include "core/dialog/MasterSceneDialogManager.h"
#include "core/ui/Manual.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/net/NetworkResourceList.h"
#include "engine/net/NetworkView.h"
#include "engine/net/TransformSync.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "flight/worldfx/TailLine.h"
#include "online/NetworkRoomManager.h"
#include "online/entry/MultiPlaySystem.h"
#include "online/entry/NickNameTextManager.h"
#include "online/freeflight/FreeFlightMapSceneManager.h"
#include "online/freeflight/FreeFlightMenuUIManager.h"
#include "online/freeflight/FreeFlightPlayerModelManager.h"
#include "online/freeflight/FreeFlightSceneManager.h"
#include "online/freeflight/MultiPlayBattleBulletManager.h"
#include "online/freeflight/MultiPlayBattleManager.h"
#include "online/freeflight/MultiPlayTargetManager.h"
#include "online/freeflight/MultiPlayerNameList.h"
#include "online/freeflight/NameCandidateList.h"
#include "online/freeflight/NameCandidateManager.h"
#include "online/freeflight/PlayEreaManager.h"
#include "online/freeflight/PlayEreaWallManager.h"
#include "room/myroom/MultiPlayObject.h"
#include "support/EngineFixture.h"

namespace {

// Both the hand menu's buttons and the picker's slots must have their colliders on this layer, so
// moving them to another layer means changing the documents and this number together.
constexpr int kPointerLayer = 5;

// The parameter is the language suffix of a master scene's name, so with "ja_JP" the room is
// loaded as "MS_NetTestInGame_ja_JP". The helpers search whatever scenes are loaded at the time,
// so a test must load its scenes before it calls them.
class FreeFlightSceneContractTest : public testing_support::EngineFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  // Walks the loaded scenes and keeps the first object with exactly this name, or returns null if
  // there is none, which callers assert on. The callback returns false once it has a match to end
  // the walk. A second object of the same name goes unnoticed here.
  static engine::GameObject* Named(const std::string& n) {
    engine::GameObject* found = nullptr;
    engine::ForEachObjectInScenes(true, [&](engine::GameObject* go) {
      if (!found && go->name() == n) found = go;
      return !found;
    });
    return found;
  }
  // Works like Named but goes by tag. It says nothing about duplicates, so use CountTagged where
  // the number of tagged objects matters.
  static engine::GameObject* Tagged(const std::string& tag) {
    engine::GameObject* found = nullptr;
    engine::ForEachObjectInScenes(true, [&](engine::GameObject* go) {
      if (!found && go->CompareTag(tag)) found = go;
      return !found;
    });
    return found;
  }
  // The callback returns true for each object, unlike in Named and Tagged, because the count is
  // right only if the walk reaches the end.
  static int CountTagged(const std::string& tag) {
    int n = 0;
    engine::ForEachObjectInScenes(true, [&](engine::GameObject* go) {
      n += go->CompareTag(tag) ? 1 : 0;
      return true;
    });
    return n;
  }
  // A plate: both word lists with six and six words, the number list with its three columns
  // of ten digits once made, and both frames.
  static void ExpectPlate(NameCandidateManager* plate, const std::string& where) {
    // A failed ASSERT leaves only this helper, not the test that called it. The remaining plates
    // are therefore still checked, and the text in where tells which plate failed.
    ASSERT_NE(plate, nullptr) << where;
    // Both word lists are checked whichever language is loaded, because a plate shows the words in
    // the language its player picked: an English name stays English on a Japanese client.
    for (NameCandidateList* words : {plate->nameList_EN.get(), plate->nameList_JP.get()}) {
      ASSERT_NE(words, nullptr) << where;
      EXPECT_EQ(words->listType, NameCandidateList::LIST_TYPE::NAME);
      EXPECT_EQ(words->canditateList0.size(), 6u) << where;
      EXPECT_EQ(words->canditateList1.size(), 6u) << where;
      EXPECT_EQ(words->offsetPosition_List1.size(), 6u) << where;
      for (auto& w : words->canditateList0) EXPECT_FALSE(w->GetComponent<engine::TextMesh>()->text().empty()) << where;
      for (auto& w : words->canditateList1) EXPECT_FALSE(w->GetComponent<engine::TextMesh>()->text().empty()) << where;
    }
    NameCandidateList* number = plate->playerNumberList.get();
    ASSERT_NE(number, nullptr) << where;
    EXPECT_EQ(number->listType, NameCandidateList::LIST_TYPE::NUMBER);
    // Shown once, even on a plate that has not woken yet, it has all three columns.
    number->PlayerNumActive(123);
    // The size is asserted before the digits below are read by index, so a column that was not
    // made stops the check here instead of being read out of range.
    for (auto* column : {&number->canditateList0, &number->canditateList1, &number->canditateList2}) {
      ASSERT_EQ(column->size(), 10u) << where;
      for (auto& d : *column) EXPECT_TRUE(d) << where;
    }
    // The columns run from the ones upwards: canditateList0 holds the ones, canditateList1 the
    // tens and canditateList2 the hundreds. For 123 that lights entry 3, entry 2 and entry 1 in
    // that order. Three different digits are used so that swapped columns would show.
    EXPECT_TRUE(number->canditateList2[1]->activeSelf()) << where;
    EXPECT_TRUE(number->canditateList1[2]->activeSelf()) << where;
    EXPECT_TRUE(number->canditateList0[3]->activeSelf()) << where;
    // Lighting the 3 is not enough: another digit of the same column must stay dark, or two digits
    // would be drawn over each other.
    EXPECT_FALSE(number->canditateList0[0]->activeSelf()) << where;
    EXPECT_TRUE(plate->nomalFrame) << where;
    EXPECT_TRUE(plate->backerFrame) << where;
  }
};

// Works on any reference that converts to bool and prints the checked expression when it fails. It
// is an EXPECT, so one run reports every unset reference it meets; where a later line dereferences
// the reference, the tests use ASSERT instead.
#define EXPECT_SET(ref) EXPECT_TRUE(static_cast<bool>(ref)) << #ref

TEST_P(FreeFlightSceneContractTest, TheRoomAndItsMapHoldWhatTheRoomLooksUp) {
  // Only the master scene has a language in its name; the map is the same document for both. The
  // two stay loaded together, so the lookups below find objects from either.
  ASSERT_NE(engine::SceneManager::LoadScene("MS_NetTestInGame_" + GetParam()), nullptr);
  ASSERT_NE(engine::SceneManager::LoadScene("SC_FreeFlight_01_Ombrahaven"), nullptr);
  // Loading can succeed and still log errors, so each error line logged up to this point fails the
  // test with its own text.
  for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;

  engine::GameObject* managerObject = Named("PF_FreeFlightSceneManager");
  ASSERT_NE(managerObject, nullptr);
  auto* room = managerObject->GetComponent<FreeFlightSceneManager>();
  ASSERT_NE(room, nullptr);
  EXPECT_SET(room->battleManager);
  EXPECT_SET(room->mMultiPlayerNameList);
  // The list must hold exactly one entry, and its scene name must be that of the map loaded above.
  // A renamed map has to be changed in both places.
  ASSERT_EQ(room->raceBGMArray.size(), 1u);
  EXPECT_EQ(room->raceBGMArray[0].sceneName, "SC_FreeFlight_01_Ombrahaven");
  EXPECT_FALSE(room->raceBGMArray[0].normalBGMName.empty());
  ASSERT_TRUE(room->masterSceneDialogManager);
  EXPECT_GE(room->masterSceneDialogManager->GetVideoLengthByIndex(0), 1.0f);
  EXPECT_NE(engine::FindObjectOfType<NetworkRoomManager>(true), nullptr);
  auto* resources = engine::FindObjectOfType<engine::NetworkResourceList>(true);
  ASSERT_NE(resources, nullptr);
  // The whole list is compared, so an extra template fails as well as a missing one. The path is
  // the one the avatar template test below loads.
  EXPECT_EQ(resources->templates, std::vector<std::string>{"templates/online/PF_FreeFlightPlayerModel"});

  // The player, its broom and dummy broom, the wand, the emote place.
  engine::GameObject* player = Tagged("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_NE(player->transform()->Find("PF_RaceBroom"), nullptr);
  EXPECT_NE(Tagged("Broom/DummyBroom"), nullptr);
  EXPECT_NE(Named("SM_Wand"), nullptr);
  EXPECT_NE(Named("MagicItemUI"), nullptr);

  // The wand: its manager above the bullet manager, the fire effect's particles, the pointer.
  engine::GameObject* bullets = Named("MultiPlayBattleBulletManager");
  ASSERT_NE(bullets, nullptr);
  auto* bm = bullets->GetComponent<MultiPlayBattleBulletManager>();
  ASSERT_NE(bm, nullptr);
  EXPECT_SET(bm->bulletTemplate);
  EXPECT_SET(bm->freeFlightSceneManager);
  auto* battle = bullets->transform()->parent()->gameObject()->GetComponent<MultiPlayBattleManager>();
  ASSERT_NE(battle, nullptr);
  EXPECT_SET(battle->laserPointerTemplate);
  ASSERT_TRUE(battle->wandBulletFireEffect);
  engine::GameObject* fx = battle->wandBulletFireEffect->transform()->Find("FX_id002")->gameObject();
  EXPECT_NE(fx->GetComponent<engine::ParticleSystem>(), nullptr);

  // The hand menu: three buttons whose colliders (layer 5) have the names the handlers test
  // as parents and the menu as third ancestor; its own plate, frames and the manual.
  engine::GameObject* menuObject = Named("PF_FreeFlightMenuUIManager");
  ASSERT_NE(menuObject, nullptr);
  auto* menu = menuObject->GetComponent<FreeFlightMenuUIManager>();
  ASSERT_NE(menu, nullptr);
  for (auto* c : {menu->btnReturnMyroomCollider.get(), menu->btnStayFreeFlightCollider.get(), menu->toManualButtonCollider.get()}) {
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->layer(), kPointerLayer);
    EXPECT_NE(c->GetComponent<engine::Collider>(), nullptr);
    // Counting up from a collider: its parent is the named button object, then comes one object
    // between, then the menu itself. Putting a button one level deeper or higher breaks this even
    // if all the names stay right.
    EXPECT_EQ(c->transform()->parent()->parent()->parent()->gameObject(), menuObject);
  }
  EXPECT_EQ(menu->btnReturnMyroomCollider->transform()->parent()->gameObject()->name(), "ReturnMyRoom");
  EXPECT_EQ(menu->btnStayFreeFlightCollider->transform()->parent()->gameObject()->name(), "StayFreeFlight");
  EXPECT_EQ(menu->toManualButtonCollider->transform()->parent()->gameObject()->name(), "PF_UI_ToManualButton");
  EXPECT_SET(menu->menuUI);
  EXPECT_SET(menu->btnReturnMyroomOnImage);
  EXPECT_SET(menu->btnStayFreeFlightOnImage);
  EXPECT_SET(menu->toManualButtonOnImage);
  EXPECT_SET(menu->toManualButtonTextOff);
  EXPECT_SET(menu->toManualButtonTextOn);
  EXPECT_SET(menu->nomalFrame);
  EXPECT_SET(menu->backerFrame);
  EXPECT_SET(menu->multiPlayerNameList);
  ASSERT_TRUE(menu->manual);
  // The link must lead back to this very menu, so a manual that points at some other menu fails
  // too.
  EXPECT_EQ(menu->manual->flightMenuUIManager.get(), menu);
  ExpectPlate(menu->playerName.get(), "the menu's own plate");

  // The name list's ten plates and the pool's nine, each pooled plate's manager on its first child.
  engine::GameObject* listObject = Named("PF_MultiPlayerNameList");
  ASSERT_NE(listObject, nullptr);
  auto* list = listObject->GetComponent<MultiPlayerNameList>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->nameCandidateManagers.size(), 10u);
  for (size_t i = 0; i < 10; ++i) ExpectPlate(list->nameCandidateManagers[i].get(), "list plate " + std::to_string(i));
  EXPECT_SET(list->frame);
  EXPECT_SET(list->ListHeadline);
  EXPECT_SET(list->enterPlayer);
  EXPECT_EQ(list->userLogin.size(), 2u);
  engine::GameObject* pool = Tagged("MultiPlay/NamePlates");
  ASSERT_NE(pool, nullptr);
  // Ten players fill the room. Each client needs a pooled plate for the nine others, while the
  // name list has a tenth plate because it shows the local player as well.
  ASSERT_EQ(pool->transform()->childCount(), 9);
  for (int i = 0; i < 9; ++i)
    ExpectPlate(pool->transform()->GetChild(i)->GetChild(0)->gameObject()->GetComponent<NameCandidateManager>(),
                "pooled plate " + std::to_string(i));

  engine::GameObject* slots = Tagged("MultiPlay/StartPositions");
  ASSERT_NE(slots, nullptr);
  // One start position for each slot StartSlot can give, 0 to 9: the remainder of the actor number
  // by ten when that is free, so actor 14 takes slot 4.
  EXPECT_EQ(slots->transform()->childCount(), 10);
  engine::GameObject* area = Named("PlayEreaManager");
  ASSERT_NE(area, nullptr);
  ASSERT_NE(area->GetComponent<PlayEreaManager>(), nullptr);
  EXPECT_SET(area->GetComponent<PlayEreaManager>()->respwanPosition);

  // The map: its manager, trigger walls and twenty targets with their parts.
  EXPECT_NE(engine::FindObjectOfType<FreeFlightMapSceneManager>(true), nullptr);
  auto walls = engine::FindObjectsOfType<PlayEreaWallManager>(true);
  // Without at least one wall the loop below would pass having checked nothing.
  EXPECT_GE(walls.size(), 1u);
  for (auto* w : walls) {
    auto* c = w->GetComponent<engine::Collider>();
    ASSERT_NE(c, nullptr);
    // A solid collider would stop the player at the edge; a trigger lets it through and reports
    // the crossing.
    EXPECT_TRUE(c->isTrigger);
  }
  // The count goes by tag and the loop after it by component. The loop's first check ties the two
  // together, so a target whose object lacks the tag is caught.
  EXPECT_EQ(CountTagged("MultiPlay/TargetObject"), 20);
  for (auto* t : engine::FindObjectsOfType<MultiPlayTargetManager>(true)) {
    EXPECT_TRUE(t->gameObject()->CompareTag("MultiPlay/TargetObject"));
    EXPECT_SET(t->ghostModel);
    EXPECT_SET(t->diedEffect);
    EXPECT_SET(t->ghostCollider);
    EXPECT_GT(t->repopTime, 0);
  }
}

TEST_P(FreeFlightSceneContractTest, ThePrivateRoomsPickerHoldsItsSlotsTextsAndWrapper) {
  ASSERT_NE(engine::SceneManager::LoadScene("MS_MyRoom_" + GetParam()), nullptr);
  auto* online = engine::FindObjectOfType<MultiPlayObject>(true);
  ASSERT_NE(online, nullptr);
  // The cast gives null both when nothing is set and when the object is of another type, so the
  // one assert after it covers both cases.
  auto* picker = dynamic_cast<MultiPlaySystem*>(online->multiPlaySystem.get());
  ASSERT_NE(picker, nullptr);
  ASSERT_EQ(picker->nameCandidates.size(), 13u);
  for (size_t i = 0; i < 13; ++i) {
    engine::GameObject* slot = picker->nameCandidates[i].get();
    ASSERT_NE(slot, nullptr);
    // Each slot is the parent of the collider the pointer hits, and the names are unique.
    engine::Collider* hit = slot->GetComponentInChildren<engine::Collider>(true);
    ASSERT_NE(hit, nullptr) << slot->name();
    EXPECT_EQ(hit->gameObject()->transform()->parent()->gameObject(), slot);
    EXPECT_EQ(hit->gameObject()->layer(), kPointerLayer);
    // Each slot is compared with the ones before it, which covers every pair once. Two slots with
    // the same name could not be told apart by the name of the hit collider's parent.
    for (size_t j = 0; j < i; ++j) EXPECT_NE(picker->nameCandidates[j]->name(), slot->name());
  }
  // Slots, on-images and texts number 13, 12 and 14, so one index does not run through all three
  // lists.
  EXPECT_EQ(picker->onImages.size(), 12u);
  ASSERT_EQ(picker->nameTexts.size(), 14u);
  for (auto& t : picker->nameTexts) EXPECT_TRUE(t);
  EXPECT_SET(picker->nameSelectUI);
  EXPECT_SET(picker->okButton);
  EXPECT_SET(picker->objConnecting);
  auto* texts = picker->GetComponent<NickNameTextManager>();
  ASSERT_NE(texts, nullptr);
  EXPECT_SET(texts->nickNameSelect);
  // Six first and six second words, the same numbers ExpectPlate requires of a plate's word lists,
  // so each word that can be picked has one to be shown with.
  EXPECT_EQ(texts->nickNameList_A.size(), 6u);
  EXPECT_EQ(texts->nickNameList_B.size(), 6u);
  EXPECT_NE(engine::FindObjectOfType<NetworkRoomManager>(true), nullptr);
}

TEST_P(FreeFlightSceneContractTest, TheAvatarTemplateHoldsEveryPartItsBuildUses) {
  ASSERT_NE(engine::SceneManager::LoadScene("MS_NetTestInGame_" + GetParam()), nullptr);
  const engine::Prefab* prefab = engine::Prefab::Load("templates/online/PF_FreeFlightPlayerModel");
  ASSERT_NE(prefab, nullptr);
  // The avatar is made directly, without a room or an owner's avatar bytes, so all its alternative
  // parts are still there to count. In a room the build destroys the bodies that were not chosen.
  engine::GameObject* avatar = engine::Instantiate(*prefab);
  ASSERT_NE(avatar->GetComponent<engine::NetworkView>(), nullptr);
  auto* sync = avatar->GetComponent<engine::TransformSync>();
  ASSERT_NE(sync, nullptr);
  auto* m = avatar->GetComponent<FreeFlightPlayerModelManager>();
  ASSERT_NE(m, nullptr);
  // Two unset references would also compare equal, so this check needs the next one, that the head
  // is set.
  EXPECT_EQ(sync->target.get(), m->head.get());
  EXPECT_SET(m->head);
  EXPECT_SET(m->dominantHand);
  EXPECT_SET(m->playerModel);
  EXPECT_SET(m->broomObject);
  EXPECT_SET(m->broomEffect);
  EXPECT_SET(m->emorteObjectParent);
  EXPECT_SET(m->namePlatePosition);
  EXPECT_SET(m->broomEnergyEffectManager);
  ASSERT_TRUE(m->tailLine);
  // Entries 0 to 3 are the colours players take in a room, and entry 4 is the one a backer's trail
  // shows to others.
  EXPECT_EQ(m->tailLine->MaterialArray.size(), 5u);
  // PlayEmote's number is the index here: emote 3 turns on the fourth object.
  EXPECT_EQ(m->EmoteObject.size(), 4u);
  ASSERT_EQ(m->avatarBody.size(), 4u);
  // Each body needs its own Animator because only the chosen one is left after the build, and the
  // emote triggers are set on the avatar's animator.
  for (auto& b : m->avatarBody) ASSERT_NE(b->GetComponent<engine::Animator>(), nullptr);
  EXPECT_EQ(m->avatarHair.size(), 4u);
  EXPECT_EQ(m->avatarBodyMeshRenderer.size(), 3u);
  EXPECT_EQ(m->avatarHeadMeshRenderer.size(), 4u);
  EXPECT_EQ(m->avatarHairMeshRenderer.size(), 4u);
  EXPECT_EQ(m->headTrandform.size(), 3u);
  EXPECT_EQ(m->broomPositions.size(), 4u);
  EXPECT_EQ(m->broomPositionOffset.size(), 4u);
  EXPECT_GE(m->avatarBodyMaterial_Gretholde.size(), 1u);
  for (auto* list : {&m->EmoteObject, &m->avatarBody, &m->avatarHair})
    for (auto& o : *list) EXPECT_TRUE(o);
}

// Runs each test above once per language. A language added here needs its own "MS_NetTestInGame_"
// and "MS_MyRoom_" scenes, or the first assert of the tests fails.
INSTANTIATE_TEST_SUITE_P(Locales, FreeFlightSceneContractTest, ::testing::Values("ja_JP", "en_US"));

}  // namespace
