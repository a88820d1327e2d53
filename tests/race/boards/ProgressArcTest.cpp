// The progress arc: icons copied from the arc's template, their faces and frame colours, and
// how they slide along the arc as the racers' distances to the goal change.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "race/boards/SingleRaceMiniMapCurveLine.h"
#include "race/boards/SingleRaceMiniMapCurveLineIcon.h"
#include "race/scene/SingleRaceSceneManager.h"
#include "support/EngineFixture.h"

namespace {

using Person = SingleRaceSceneManager::SingleRacePersonKey;
using Key = SingleRaceSceneManager::SingleRaceCharacterKey;
// Builds an arc with three icons by hand and reads each icon's place from its rotation about y.
// The tests write a racer's distance into the manager's ranking records, run one arc update and
// compare angles. The records cover the player and CPU1, while the third icon's racer has none.
// The finished template has to hang under the arc before Init and AddIcon run, since the icons are
// copied from it.
constexpr float kLength = 1000.0f;

class ProgressArcTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    auto* managerObject = engine::GameObject::Create(SingleRaceSceneManager::kObjectName);
    managerObject->SetActive(false);  // only its ranking records are read
    manager = managerObject->AddComponent<SingleRaceSceneManager>();
    // Both racers begin a full lap from the goal, so their icons start at the 80 degree end.
    manager->characterStructList = {{"player", Person::PLAYER, kLength, 0, 0, 0}, {"cpu1", Person::CPU1, kLength, 0, 0, 0}};
    arc = engine::GameObject::Create("PF_SingleRaceMiniMapCurveLine")->AddComponent<SingleRaceMiniMapCurveLine>();
    auto* origin = engine::GameObject::Create("PF_CharaIconOrigin", engine::GameObject::Create("Icons", arc->transform())->transform());
    auto* icon = origin->AddComponent<SingleRaceMiniMapCurveLineIcon>();
    icon->spritePlayer = std::make_shared<engine::Sprite>("Player");
    icon->spriteSelka = std::make_shared<engine::Sprite>("Selka");
    icon->colorFrame = engine::GameObject::Create("Frame", origin->transform())->AddComponent<engine::SpriteRenderer>();
    engine::GameObject::Create("CharaIcon", origin->transform())->AddComponent<engine::SpriteRenderer>();
    arc->Init();
    arc->AddIcon(engine::GameObject::Create("PF_DefaultBroom"), Person::PLAYER, Key::PLAYER, kLength);
    arc->AddIcon(engine::GameObject::Create("PF_SingleRaceCPU_1"), Person::CPU1, Key::SELKA, kLength);
    // A key the race does not know.
    arc->AddIcon(engine::GameObject::Create("PF_SingleRaceCPU_3"), Person::CPU3, Key::SELKA, kLength);
  }
  // Folds angles above 180 to negative ones, so the goal end reads as -80 and not 280.
  float Angle(size_t i) const {
    float a = arc->iconList[i].icon->transform()->localEulerAngles().y;
    return a > 180.0f ? a - 360.0f : a;
  }
  // Changes one racer's record and runs a single update; the other records keep their distances.
  void Distance(Person who, float d) {
    for (auto& r : manager->characterStructList)
      if (r.personKey == who) r.distanceToGoal = d;
    arc->MiniMapCurveLineUpdate();
  }
  SingleRaceSceneManager* manager = nullptr;
  SingleRaceMiniMapCurveLine* arc = nullptr;
};

TEST_F(ProgressArcTest, IconsAreCopiesOfTheTemplateWithTheRacersFaces) {
  ASSERT_EQ(arc->iconList.size(), 3u);
  // The template stays in the scene, parked far from the course, and is not counted in iconList.
  EXPECT_EQ(arc->iconOrigin->transform()->position(), engine::Vector3(9999, 9999, 9999));
  auto face = [&](size_t i) {
    auto* icon = arc->iconList[i].icon.get();
    return icon->transform()->Find("CharaIcon")->gameObject()->GetComponent<engine::SpriteRenderer>()->sprite->name;
  };
  EXPECT_EQ(face(0), "Player");
  EXPECT_EQ(face(1), "Selka");
  EXPECT_EQ(arc->iconList[0].icon->colorFrame->color, engine::Color(0x19 / 255.0f, 0xfd / 255.0f, 0xf1 / 255.0f));
  EXPECT_EQ(arc->iconList[1].icon->colorFrame->color, engine::Color(0x5d / 255.0f, 0x4c / 255.0f, 0x6f / 255.0f));
  // The copies hang directly under the arc, not under the Icons object that holds the template.
  EXPECT_EQ(arc->iconList[0].icon->transform()->parent(), arc->transform());
  EXPECT_NEAR(Angle(0), 80.0f, 1e-3f);
}

TEST_F(ProgressArcTest, IconsSlideFromTheStartEndToTheGoalEnd) {
  struct Case {
    float d;
    float angle;
  };
  // The angle is 160 * d / kLength - 80, so a quarter lap left gives 40 - 80 = -40. The distances
  // have to fall from case to case, because mid-lap an icon does not follow a growing distance.
  for (const Case& c : {Case{kLength, 80}, Case{kLength / 2, 0}, Case{kLength / 4, -40}, Case{0, -80}}) {
    Distance(Person::PLAYER, c.d);
    EXPECT_NEAR(Angle(0), c.angle, 1e-3f) << c.d;
  }
  // The racer unknown to the race reads as at the goal.
  EXPECT_NEAR(Angle(2), -80.0f, 1e-3f);
}

TEST_F(ProgressArcTest, MidLapAnIconNeverSlidesBackButNearTheStartItFollowsBothWays) {
  Distance(Person::CPU1, 500);
  Distance(Person::CPU1, 600);  // flying backward
  // 600 would give 16 degrees, but the icon holds the 0 it reached at 500.
  EXPECT_NEAR(Angle(1), 0.0f, 1e-3f);
  Distance(Person::CPU1, 450);
  // 450 is nearer the goal than the held 500, so the icon moves again: 72 - 80 = -8.
  EXPECT_NEAR(Angle(1), -8.0f, 1e-3f);
  // Within 100 units after the start line (a new lap) it follows both ways.
  Distance(Person::CPU1, 950);
  EXPECT_NEAR(Angle(1), 72.0f, 1e-3f);
  Distance(Person::CPU1, 980);
  EXPECT_NEAR(Angle(1), 76.8f, 1e-3f);
}

TEST(ProgressArcColour, OnlyHtmlColoursParse) {
  engine::Color c;
  EXPECT_TRUE(SingleRaceMiniMapCurveLineIcon::ParseHtmlColor("#ff000080", c));
  // The optional last two digits are alpha: hex 80 is 128.
  EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6f);
  // In turn: empty, no hash, five digits, a letter that is no hex digit, and ten digits.
  for (const char* bad : {"", "19fdf1", "#19fdf", "#19fdfg", "#19fdf1ff00"}) EXPECT_FALSE(SingleRaceMiniMapCurveLineIcon::ParseHtmlColor(bad, c)) << bad;
}

}  // namespace
