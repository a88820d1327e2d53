/*
 * Builds the room's broom, mod, item and skill panels from their shipped templates and checks what
 * they show for given values. Most tests load a panel, reach its smaller views through the
 * references stored on it, call a setter and then read back the active objects, sprite names or
 * line points. The fader and ring tests let time run instead, and their checks depend on the
 * seconds that have passed since the panel was loaded or restarted. The model table test needs no
 * template and fills its table by hand.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "room/broomview/BroomInfoView.h"
#include "room/broomview/BroomInstantiateHelper.h"
#include "room/broomview/ItemIconView.h"
#include "room/broomview/ModInfoView.h"
#include "room/broomview/ModInstantiateHelper.h"
#include "room/broomview/PassiveSkillView.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class BroomViewsTest : public testing_support::EngineFixture {
 protected:
  // Uses EXPECT and returns null on failure, because a GoogleTest ASSERT can only be used in a
  // function that returns void.
  GameObject* Load(const std::string& path) {
    const Prefab* p = Prefab::Load(path);
    EXPECT_NE(p, nullptr) << path;
    return p ? Instantiate(*p) : nullptr;
  }
};

TEST_F(BroomViewsTest, GaugesTurnRowValuesIntoLitSegments) {
  GameObject* panel = Load("templates/room/PF_BroomInfoView");
  ASSERT_NE(panel, nullptr);
  auto* info = panel->GetComponent<BroomInfoView>();
  ASSERT_NE(info, nullptr);
  BroomStatusView* speed = info->statusViewSpeed.get();
  ASSERT_NE(speed, nullptr);
  ASSERT_EQ(speed->gaugeSprites.size(), 6u);
  // The setter is a pointer to a member function, so one table can drive the speed, handling and
  // acceleration gauges through the same view.
  struct Case {
    void (BroomStatusView::*set)(float);
    float value;
    int lit;
  };
  const Case cases[] = {
      {&BroomStatusView::SetBroomSpeed, 20, 0},         {&BroomStatusView::SetBroomSpeed, 29, 0},
      {&BroomStatusView::SetBroomSpeed, 45, 2},         {&BroomStatusView::SetBroomSpeed, 80, 6},
      {&BroomStatusView::SetBroomSpeed, 120, 6},        {&BroomStatusView::SetBroomSpeed, 5, 0},
      {&BroomStatusView::SetBroomHandling, 0.35f, 3},   {&BroomStatusView::SetBroomAcceleration, 7.9f, 6},
      {&BroomStatusView::SetBroomAcceleration, 2.5f, 2},
  };
  // The speed rows fit one segment for each 10 above 20, cut down to whole segments: 45 gives 2.5
  // and lights 2, and 29 gives 0.9 and lights none. Results are held between 0 and 6, so 5 lights
  // none and 120 lights all six.
  for (const auto& c : cases) {
    (speed->*c.set)(c.value);
    EXPECT_EQ(speed->LitSegments(), c.lit) << c.value;
    // The number alone is not enough: the lit segments must be the first ones, with no gap between
    // them.
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(speed->gaugeSprites[size_t(i)]->gameObject()->activeSelf(), i < c.lit) << c.value << " segment " << i;
  }
}

TEST_F(BroomViewsTest, SlotCountsPickTheirIconAndFaders) {
  GameObject* panel = Load("templates/room/PF_BroomInfoView");
  auto* info = panel->GetComponent<BroomInfoView>();
  BroomNameView* line = info->broomNameView.get();
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->slotIcons.size(), 3u);
  ASSERT_EQ(info->modSkillIcons.size(), 5u);
  // Each slot count shows exactly one of three icons, index 0 for 3 slots up to index 2 for 5. The
  // faders instead stay on for every slot the broom has, so 4 slots show the first four of five.
  for (int slots : {3, 4, 5}) {
    BroomStatus broom("1");
    broom.slot = slots;
    broom.defaultSpeed = 45;
    info->SetParam(broom, "1/19");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(line->slotIcons[size_t(i)]->activeSelf(), i == slots - 3) << slots;
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(info->modSkillIcons[size_t(i)]->gameObject()->activeSelf(), i < slots) << slots;
    EXPECT_EQ(line->pageText.richText->text(), "1/19");
  }
}

TEST_F(BroomViewsTest, TheFaderSwapsIconsEveryThreeSecondsAndAnEmptySlotShowsPictureZero) {
  GameObject* panel = Load("templates/room/PF_BroomInfoView");
  auto* info = panel->GetComponent<BroomInfoView>();
  ModSkillIconFader* fader = info->modSkillIcons[0].get();
  info->Init();
  SpriteRenderer* mod = fader->modIconView->ModSpriteRenderer();
  SpriteRenderer* skill = fader->skillIconView->SkillSpriteRenderer();
  EXPECT_FLOAT_EQ(mod->color.a, 1);
  EXPECT_FLOAT_EQ(skill->color.a, 0);
  // The clock reads 2.9 seconds here and 3.1 after the next wait, on either side of the first
  // swap. The flag turns at once but the fade takes time, so the alphas are read only at 4.1
  // seconds.
  RunSeconds(2.9);
  EXPECT_TRUE(fader->isModIconVisible);
  RunSeconds(0.2);
  EXPECT_FALSE(fader->isModIconVisible);
  RunSeconds(1.0);
  EXPECT_FLOAT_EQ(mod->color.a, 0);
  EXPECT_FLOAT_EQ(skill->color.a, 1);
  RunSeconds(2.0);
  EXPECT_TRUE(fader->isModIconVisible) << "flipped again at 6 s";
  // This restart comes at about 6.1 seconds. If the first interval kept running it would swap at
  // 9.0 and the new one at 9.1, so by 9.15 the two would cancel out and the mod icon would be
  // visible again.
  info->Init();  // restarting keeps one interval
  RunSeconds(3.05);
  EXPECT_FALSE(fader->isModIconVisible);

  // A null entry stands for an empty slot. It still gets a picture, so the icons of the previous
  // broom do not stay behind.
  info->SetModSkillIcons({nullptr, nullptr, nullptr, nullptr, nullptr});
  EXPECT_EQ(mod->sprite->name, "SP_Mod_00");
  EXPECT_EQ(skill->sprite->name, "SP_Skill_00");
}

TEST_F(BroomViewsTest, IconIndexesOutsideTheirPicturesAreLoggedAndLeaveTheIcon) {
  GameObject* icon = Load("templates/room/PF_ItemIconView");
  auto* item = icon->GetComponent<ItemIconView>();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->broomSprites.size(), 19u);
  EXPECT_EQ(item->modSprites.size(), 15u);
  // Ids start at 1, so the last of 19 pictures is reached with 19, not 18.
  item->SetIcon(19, ItemIconView::CategoryBroomMagicStone);
  EXPECT_EQ(item->iconSpriteRenderer->sprite->name, "SP_Item_Broom_19");
  item->SetIcon(3, ItemIconView::CategoryMod);
  EXPECT_EQ(item->iconSpriteRenderer->sprite->name, "SP_Item_Mod_03");
  item->SetIcon(5, 3);  // an avatar row: nothing
  EXPECT_EQ(item->iconSpriteRenderer->sprite->name, "SP_Item_Mod_03");
  // Cleared so that the count below covers only the two bad ids, 0 just before the 15 mod pictures
  // and 16 just past them. Each must log one warning and leave the earlier icon in place.
  log.Clear();
  for (int id : {0, 16}) item->SetIcon(id, ItemIconView::CategoryModMagicStone);
  EXPECT_EQ(item->iconSpriteRenderer->sprite->name, "SP_Item_Mod_03");
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);

  GameObject* panel = Load("templates/room/PF_ModInfoView");
  auto* modInfo = panel->GetComponent<ModInfoView>();
  SkillIconView* skill = modInfo->modNameView->skillIconView.get();
  ASSERT_EQ(skill->skillSprites.size(), 9u);
  // 42 is far outside the nine skill pictures, and the icon shows picture zero afterwards.
  skill->SetId(42);
  EXPECT_EQ(skill->SkillSpriteRenderer()->sprite->name, "SP_Skill_00");
}

TEST_F(BroomViewsTest, ModelTablesClampTheIdToTheirEnds) {
  auto* brooms = GameObject::Create("Brooms")->AddComponent<BroomInstantiateHelper>();
  // Only paths are stored, so no broom model is loaded. Entry i - 1 belongs to id i.
  for (int i = 1; i <= 19; ++i) brooms->broomTemplates.push_back({"templates/race/brooms/B" + std::to_string(i)});
  EXPECT_EQ(brooms->BroomTemplateLength(), 19);
  EXPECT_EQ(brooms->GetBroomTemplate(1)->path, "templates/race/brooms/B1");
  EXPECT_EQ(brooms->GetBroomTemplate(20)->path, "templates/race/brooms/B19") << "past the table: the last";
  EXPECT_EQ(brooms->GetBroomTemplate(0)->path, "templates/race/brooms/B1");
  auto* mods = GameObject::Create("Mods")->AddComponent<ModInstantiateHelper>();
  // With an empty table there is no end to clamp to, so the result is null and callers have to
  // allow for it.
  EXPECT_EQ(mods->GetModTemplate(3), nullptr);
}

TEST_F(BroomViewsTest, ModInfoDrawsItsLineFromTheChosenAnchor) {
  GameObject* panel = Load("templates/room/PF_ModInfoView");
  auto* info = panel->GetComponent<ModInfoView>();
  // The panel is moved off the origin so that the start point shows it follows the panel: x is 1
  // plus an offset of 0.15 for the right anchor. The end point is taken as given.
  panel->transform()->SetPosition({1, 2, 3});
  info->SetLine(ModInfoView::LineIconPosition::Right, {5, 5, 5});
  LineRenderer* line = info->lineRenderer.get();
  ASSERT_EQ(line->positionCount(), 2);
  EXPECT_EQ(line->GetPosition(0), (Vector3{1.15f, 2, 3}));
  EXPECT_EQ(line->GetPosition(1), (Vector3{5, 5, 5}));
  EXPECT_TRUE(info->lineIconSprite->gameObject()->activeSelf());
}

TEST_F(BroomViewsTest, PassiveSkillRingsTurnAtTheirOwnSpeeds) {
  GameObject* view = Load("templates/room/PF_PassiveSkillView");
  auto* rings = view->GetComponent<PassiveSkillView>();
  RunSeconds(1);
  // The tolerances allow for about 0.02 seconds of extra or missing turn at 9 and 15 degrees per
  // second, since the rings move in whole frames.
  EXPECT_NEAR(rings->decoRings[0]->localEulerAngles().y, 9, 0.2);
  EXPECT_NEAR(rings->decoRings[1]->localEulerAngles().y, 15, 0.3);
}

}  // namespace
