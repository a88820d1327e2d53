// The shop board's documents: every part the board's code reads is there, in both languages.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/Prefab.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "room/shop/ShopListViewScroller.h"
#include "tests/debug/room/myroom/RoomFixture.h"
#include "room/shop/ShopListItemView.h"
#include "room/shop/ShopUIController.h"

using namespace engine;

namespace {

class ShopBoardDataTest : public room_testing::RoomFixture {};

// An assertion in a helper like this returns only from the helper, so the calling test goes on to
// its other parts. `what` tells the gauges apart in the output.
void ExpectGauge(const BroomStatusView* gauge, const char* what) {
  ASSERT_NE(gauge, nullptr) << what;
  ASSERT_EQ(gauge->gaugeSprites.size(), 6u) << what;
  for (const auto& s : gauge->gaugeSprites) EXPECT_TRUE(s) << what;
}

// A TextPair has two renderers for the same text, and both have to be filled.
void ExpectPair(const TextPair& pair, const char* what) {
  EXPECT_TRUE(pair.text) << what;
  EXPECT_TRUE(pair.richText) << what;
}

// Checks that the animator has at least these states; others it may have are ignored. A null
// object is reported here, so callers can pass what they found without testing it first.
void ExpectStates(const GameObject* go, const std::vector<std::string>& states, const char* what) {
  ASSERT_NE(go, nullptr) << what;
  const Animator* animator = go->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr) << what;
  for (const auto& s : states) EXPECT_TRUE(animator->stateLengths.contains(s)) << what << ": " << s;
}

TEST_F(ShopBoardDataTest, EveryPartOfTheBoardIsFilledInBothLanguages) {
  for (ISMS_SceneType room : {ISMS_SceneType::MS_MyRoom_ja_JP, ISMS_SceneType::MS_MyRoom_en_US}) {
    StartGame();
    ASSERT_TRUE(RunUntilLoaded());
    // Done before the room is loaded, so that the room comes up with its own tutorial already
    // behind it.
    save()->ClearMyRoomTutorial(SaveDataManager::MyRoomTutorial::MyRoom);
    gm()->MasterSceneLoad(room, SC_SceneType::SC_MyRoom_LIGHTING_02_Noon, true);
    ASSERT_TRUE(RunUntilLoaded());
    auto* shop = FindObjectOfType<ShopUIController>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->ObjectType(), MyRoomObjectType::Shop);
    EXPECT_TRUE(shop->shopManager && shop->shopManager->isInit);
    // The number of rows in the shipped shop table; adding or removing a product means changing it
    // here too.
    EXPECT_EQ(shop->shopManager->ShopRowDict().size(), 42u);
    ASSERT_TRUE(shop->tradloAudioSource && shop->myRoomTradlo && shop->closeButton && shop->animationPlayer);
    ShopUIView* view = shop->view.get();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->broomInstantiateHelper && view->modInstantiateHelper && view->tradlo && view->itemPreviewPosition &&
                view->shopListArrowIcon && view->animationPlayer);
    // The size is asserted before the loop, since an empty list would pass it without a single
    // check.
    ASSERT_EQ(view->newIconSprites.size(), 3u);
    for (auto& m : view->newIconSprites) EXPECT_TRUE(m);
    ASSERT_EQ(view->tutorialFocuses.size(), 3u);
    for (auto& f : view->tutorialFocuses) EXPECT_TRUE(f && f->animator);
    ExpectStates(view->gameObject(), {"MyRoomContentOpen", "MyRoomContentClose", "ShelfOpen", "ShelfClose",
                                      "ConfirmButtonIn", "ConfirmButtonOut"}, "board");

    ShopItemDetailView* detail = view->itemDetailView.get();
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->bgSpriteRenderer && detail->rankIconView && detail->hanSpriteRenderer);
    ExpectPair(detail->title, "detail title");
    ExpectPair(detail->body, "detail body");
    ExpectGauge(detail->statusViewSpeed.get(), "speed");
    ExpectGauge(detail->statusViewAcceleration.get(), "acceleration");
    ExpectGauge(detail->statusViewHandling.get(), "handling");

    BuyButtonView* buy = view->buyButtonView.get();
    ASSERT_NE(buy, nullptr);
    EXPECT_TRUE(buy->ombraPSprite && buy->magicStoneSprite && buy->bgSpriteRenderer && buy->bgNumSpriteRenderer &&
                buy->iconSpriteRenderer);
    ExpectPair(buy->labelText, "buy label");
    ExpectPair(buy->priceText, "buy price");

    ShopListView* list = view->shopListView.get();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->scroller);
    // The list holds its scroller through a more general type, so the cast is what shows that the
    // board's own scroller was put there and not some other one.
    EXPECT_NE(dynamic_cast<ShopListViewScroller*>(list->scroller.get()), nullptr) << "the board scrolls the list itself";
    EXPECT_NEAR(list->range, 0.84f, 1e-5f);

    // One collider of each ray-target type on the board, on the pointer's layer and tagged.
    std::map<ShopRayTargetObject::Type, int> types;
    // Counts the targets by type while checking each one, so the totals below and the tag, layer
    // and collider checks all cover the same objects.
    for (ShopRayTargetObject* t : view->gameObject()->GetComponentsInChildren<ShopRayTargetObject>(true)) {
      ++types[t->type];
      EXPECT_EQ(t->gameObject()->tag(), ShopRayTargetObject::Tag);
      EXPECT_EQ(t->gameObject()->layer(), 5);
      EXPECT_NE(t->GetComponent<Collider>(), nullptr);
    }
    using T = ShopRayTargetObject::Type;
    // Looking up a type that was never counted yields 0, so a missing target fails just as a
    // doubled one does. ListItem is left out because it belongs to the row template, which has a
    // test of its own.
    for (T t : {T::TabBroom, T::TabMod, T::TabAvatar, T::TabMagicStone, T::BuyButton, T::GoBroomCustomButton})
      EXPECT_EQ(types[t], 1) << EnumName(t);
    // Rebuilds the fixture by hand so that the second language does not start in the first one's
    // room. SetUp follows TearDown even after the last pass, because the framework runs its own
    // TearDown when the test ends and needs a fixture that has been set up.
    TearDown();
    SetUp();
  }
}

TEST_F(ShopBoardDataTest, TheRowTemplateHoldsEveryPartOfARow) {
  const Prefab* prefab = Prefab::Load("templates/room/" + std::string(ShopItemData::TemplateName));
  ASSERT_NE(prefab, nullptr);
  // The row is built straight from its template, without loading the room, so what is checked here
  // depends on the document alone.
  GameObject* row = Instantiate(*prefab);
  auto* view = row->GetComponent<ShopListItemView>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->animationPlayer && view->bgSprite && view->rankView && view->newIconSprite && view->lockSprite &&
              view->soldOutIconSprite);
  ExpectPair(view->nameText, "row name");
  ASSERT_TRUE(view->itemIconView);
  // One sprite for each broom and each accessory: the same 19 and 15 as the room's template
  // tables, so a new item needs an entry in both places.
  EXPECT_EQ(view->itemIconView->broomSprites.size(), 19u);
  EXPECT_EQ(view->itemIconView->modSprites.size(), 15u);
  ExpectStates(row, {"Selected", "Deselected", "Selected_Green", "Deselected_Green", "Selected_Gray", "Unselectable"},
               "row");
  auto targets = row->GetComponentsInChildren<ShopRayTargetObject>(true);
  // A row has a single target, so a hit on it can mean only the row itself. The size is asserted
  // because the lines below read the first entry.
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0]->type, ShopRayTargetObject::Type::ListItem);
  EXPECT_EQ(targets[0]->gameObject()->tag(), ShopRayTargetObject::Tag);
  auto* box = targets[0]->GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  // Compared exactly, so the collider has to be resized together with this value.
  EXPECT_EQ(box->size, (Vector3{0.7f, 0.12f, 0.02f}));
}

}  // namespace
