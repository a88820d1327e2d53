/*
 * Checks the icon that shows the held item over the broom's seat: its pop-up, its fade with the
 * broom's pitch and its place in a respawn. SetUp builds a broom, a seat and a service with four
 * icons by hand, and calls Init last. A test writes an item into the player's item holder with
 * Hold, lets RaceFrames run the service's update, and then reads the icon's activity, scale,
 * height and alpha. The last test takes the service from its template instead, to see what Init
 * finds without help.
 */
#include "race/items/ShowItemUIService.h"

#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "flight/move/FlightLookup.h"
#include "flight/respawn/RespawnIconDisplay.h"
#include "race/items/ItemsFixture.h"

using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vector3;
using ITEM = ItemLot::ITEM;

namespace {

class ShowItemUIServiceTest : public items_test::ItemsFixture {
 protected:
  void SetUp() override {
    ItemsFixture::SetUp();
    StartMagicScene();
    broomModel = GameObject::Create("BroomModel", player->transform());
    seat = GameObject::Create("QuibPosition", broomModel->transform());
    seat->transform()->SetLocalPosition({0, 0.2f, 0.6f});
    GameObject* go = GameObject::Create("PF_ShowItemUIService");
    service = go->AddComponent<ShowItemUIService>();
    // The order matters, because Icon() casts an ITEM to an index into the array filled from these
    // names.
    const char* names[] = {"None", "Mushroom", "Curse", "LongDash"};
    for (int i = 0; i < 4; ++i) {
      GameObject* icon = GameObject::Create(names[i], go->transform());
      // Entry 0 is the "no item" icon without a picture.
      if (i > 0) icon->AddComponent<SpriteRenderer>();
      service->magicItemUIObjectArray.emplace_back(icon);
    }
    tilt = GameObject::Create("TiltHeadIcon", go->transform());
    tilt->AddComponent<SpriteRenderer>();
    tilt->SetActive(false);
    service->tiltHeadIcon = tilt;
    service->broomQuibTr = seat->transform();
    service->broomTr = broomModel->transform();
    // Init comes after the seat and the broom are assigned. The last test leaves them out and
    // expects Init to find the seat by its tag.
    service->Init(0);
  }

  GameObject* Icon(ITEM item) const { return service->magicItemUIObjectArray[static_cast<size_t>(item)].get(); }
  float Alpha(ITEM item) const { return Icon(item)->GetComponent<SpriteRenderer>()->color.a; }
  // Writes the holder's two fields directly, so no item box or draw is involved. The flag and the
  // id are kept in step.
  void Hold(ITEM item) {
    magic->isIhaveItem = item != ITEM::NONE;
    magic->hasItemID = static_cast<int>(item);
  }
  // A race frame: the engine's frame, then the race list's call.
  void RaceFrames(int n) {
    for (int i = 0; i < n; ++i) {
      RunFrames(1);
      service->RaceSceneUpdate();
    }
  }
  // The angle is in degrees about the local x axis. A raised nose reads as a value below 360, so
  // 335 means 25 degrees up.
  void Pitch(float x) { broomModel->transform()->SetLocalEulerAngles({x, 0, 0}); }

  GameObject* broomModel = nullptr;
  GameObject* seat = nullptr;
  GameObject* tilt = nullptr;
  ShowItemUIService* service = nullptr;
};

TEST_F(ShowItemUIServiceTest, NoIconUntilAnItemIsTakenThenItPopsUpOnTheSeat) {
  RaceFrames(3);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(service->magicItemUIObjectArray[static_cast<size_t>(i)]->activeSelf());

  Hold(ITEM::MUSHROOM_DASH);
  RaceFrames(1);
  GameObject* icon = Icon(ITEM::MUSHROOM_DASH);
  EXPECT_TRUE(icon->activeSelf());
  EXPECT_TRUE(service->isPlayUIAnimation);
  // The icon was created under the service's object. Hanging on the seat lets it follow the broom.
  EXPECT_EQ(icon->transform()->parent(), seat->transform());
  // Halfway: grown past its size and risen then sinking.
  RaceFrames(24);
  // The final scale is 0.2, so 0.24 is an overshoot of a fifth. The height is likewise still above
  // its resting value of 0.1.
  EXPECT_NEAR(icon->transform()->localScale().x, 0.24f, 0.01f);
  EXPECT_GT(icon->transform()->localPosition().y, 0.1f);
  EXPECT_LT(icon->transform()->localPosition().y, 0.3f);
  RaceFrames(30);
  EXPECT_NEAR(icon->transform()->localScale().x, 0.2f, 1e-4f);
  EXPECT_NEAR(icon->transform()->localPosition().y, 0.1f, 1e-4f);
  EXPECT_FALSE(service->isPlayUIAnimation);
  EXPECT_EQ(service->lastMagicID, static_cast<int>(ITEM::MUSHROOM_DASH));
}

TEST_F(ShowItemUIServiceTest, TheIconFadesAsTheNoseRises) {
  Hold(ITEM::CURSE_OF_WITCH);
  RaceFrames(1);
  // Alpha falls in a straight line over 50 degrees of nose-up: 350 is 10 degrees up and gives 1 -
  // 10/50 = 0.8, 335 gives 0.5, and 310 reaches 0. Steeper climbs stay at 0, and a lowered nose
  // (30, 89) keeps the icon fully visible.
  struct Case {
    float localPitchX;
    float alpha;
  } cases[] = {{0, 1}, {335, 0.5f}, {310, 0}, {300, 0}, {30, 1}, {89, 1}, {350, 0.8f}};
  for (const auto& c : cases) {
    Pitch(c.localPitchX);
    RaceFrames(1);
    EXPECT_NEAR(Alpha(ITEM::CURSE_OF_WITCH), c.alpha, 1e-4f) << "pitch " << c.localPitchX;
  }
}

TEST_F(ShowItemUIServiceTest, ASecondItemMidAnimationTakesOverAtOnce) {
  Hold(ITEM::MUSHROOM_DASH);
  // Ten frames are well inside the pop-up, which the first test still finds running after 25.
  RaceFrames(10);
  Hold(ITEM::LONG_DASH);
  RaceFrames(1);
  EXPECT_FALSE(Icon(ITEM::MUSHROOM_DASH)->activeSelf());
  GameObject* icon = Icon(ITEM::LONG_DASH);
  EXPECT_TRUE(icon->activeSelf());
  EXPECT_LT(icon->transform()->localScale().x, 0.05f);  // starts from nothing
  // Taken after the switch, so that an old animation still running would change the scale during
  // the next 60 frames and show up below.
  const Vector3 oldScale = Icon(ITEM::MUSHROOM_DASH)->transform()->localScale();
  RaceFrames(60);
  EXPECT_NEAR(icon->transform()->localScale().x, 0.2f, 1e-4f);
  // The old icon's animation stopped with it.
  EXPECT_EQ(Icon(ITEM::MUSHROOM_DASH)->transform()->localScale(), oldScale);

  // Using the item pops up the empty entry and hides the icon.
  Hold(ITEM::NONE);
  RaceFrames(1);
  EXPECT_FALSE(icon->activeSelf());
  EXPECT_TRUE(Icon(ITEM::NONE)->activeSelf());
  EXPECT_EQ(service->lastMagicID, 0);
}

TEST_F(ShowItemUIServiceTest, DuringARespawnTheItemIconStaysInvisibleAndTheTiltIconRidesTheSeat) {
  // The flight's respawn finds the service through its interface.
  InterfaceRef<RespawnIconDisplay> display = FindInterface<RespawnIconDisplay>();
  ASSERT_TRUE(display);
  display->StartRespawning();
  EXPECT_TRUE(service->isNowRespawning);
  EXPECT_TRUE(tilt->activeSelf());

  Hold(ITEM::MUSHROOM_DASH);
  RaceFrames(1);
  EXPECT_TRUE(Icon(ITEM::MUSHROOM_DASH)->activeSelf());
  // A respawn hides the icon through its alpha and not by deactivating it, so a change of item is
  // still carried out meanwhile.
  EXPECT_EQ(Alpha(ITEM::MUSHROOM_DASH), 0.0f);
  // The seat hangs below the player and moves with it. One race frame later the tilt icon must be
  // at the seat's new world position.
  player->transform()->SetPosition({5, 6, 7});
  RaceFrames(1);
  EXPECT_LT(Vector3::Distance(tilt->transform()->position(), seat->transform()->position()), 1e-4f);
  EXPECT_EQ(Alpha(ITEM::MUSHROOM_DASH), 0.0f);

  display->FinishRespawning();
  EXPECT_FALSE(tilt->activeSelf());
  RaceFrames(1);
  EXPECT_EQ(Alpha(ITEM::MUSHROOM_DASH), 1.0f);
}

TEST_F(ShowItemUIServiceTest, MissingPiecesShowNothingAndCrashNothing) {
  // An item id without an icon: nothing shows, the old icon goes.
  Hold(ITEM::MUSHROOM_DASH);
  RaceFrames(1);
  // 42 lies past the four icons, so it has to be caught before the array is indexed. It is still
  // remembered as the last id, and no sprite is left to fade.
  magic->hasItemID = 42;
  RaceFrames(1);
  EXPECT_FALSE(Icon(ITEM::MUSHROOM_DASH)->activeSelf());
  EXPECT_EQ(service->lastMagicID, 42);
  EXPECT_FALSE(service->nowSpriteRenderer);

  // The player's item holder gone and back: looked up again each frame.
  engine::Object::Destroy(magic);
  RaceFrames(2);
  EXPECT_FALSE(service->playerMagicManager);
  auto* again = player->AddComponent<PlayerMagicManager>();
  // Only the id is written here, and that is enough for the icon to show.
  again->hasItemID = static_cast<int>(ITEM::CURSE_OF_WITCH);
  RaceFrames(1);
  EXPECT_EQ(service->playerMagicManager.get(), again);
  EXPECT_TRUE(Icon(ITEM::CURSE_OF_WITCH)->activeSelf());
}

TEST_F(ShowItemUIServiceTest, TheLayerReachesEveryIcon) {
  service->SetLayer(5);
  for (const auto& icon : service->magicItemUIObjectArray) EXPECT_EQ(icon->layer(), 5);
  EXPECT_EQ(tilt->layer(), 5);
}

TEST_F(ShowItemUIServiceTest, TheShippedServiceFindsTheSeatTheBroomTagged) {
  seat->SetTag("Broom/QuibPosition");
  auto* go = engine::Instantiate(*engine::Prefab::Load("templates/race/PF_ShowItemUIService"));
  auto* shipped = go->GetComponent<ShowItemUIService>();
  ASSERT_EQ(shipped->magicItemUIObjectArray.size(), 4u);
  for (const auto& icon : shipped->magicItemUIObjectArray) EXPECT_TRUE(icon);
  ASSERT_TRUE(shipped->tiltHeadIcon);
  shipped->Init(0);
  EXPECT_EQ(shipped->broomQuibTr.get(), seat->transform());
  // The icon moves to the seat in Init itself, with no item held and no race frame run.
  EXPECT_EQ(shipped->magicItemUIObjectArray[1]->transform()->parent(), seat->transform());
}

}  // namespace
