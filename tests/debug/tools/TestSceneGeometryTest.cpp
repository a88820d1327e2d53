// The geometry of the development test components: the angle readings, the direction words,
// points on a sphere and around a centre, the log's vectors, and a component whose partners
// are missing staying idle.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "debug/tools/TestAngleOfTarget.h"
#include "debug/tools/TestCurveDebug.h"
#include "debug/tools/TestObjectSearch.h"
#include "debug/tools/TestParticlePart2.h"
#include "debug/tools/TestPosition.h"
#include "debug/tools/TestRigidbodyManager.h"
#include "debug/tools/TestSceneObjects.h"
#include "debug/tools/TestSphericalPoint.h"
#include "debug/tools/TestSuckToTargetPosition.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vector3;

class TestSceneGeometryTest : public testing_support::EngineFixture {
 protected:
  // Adds another "Self" on each call, so callers use the returned transform and do not look it up
  // by name.
  engine::Transform* Placed(Vector3 position, Vector3 euler) {
    engine::GameObject* go = engine::GameObject::Create("Self");
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles(euler);
    return go->transform();
  }
};

TEST_F(TestSceneGeometryTest, TheAngleReadingsSeeTheTargetFromTheOwnPose) {
  struct Case {
    Vector3 pose;    // own Euler angles (own place: (1, 2, 3))
    Vector3 target;  // relative to the own place
    // The horizontal reading is the full angle with a minus sign for the left, so height counts
    // too: (0, 5, 5) reads 45. The heading is measured from the world's +z whatever the own pose:
    // facing +x with the target at +x, horizontal is 0 and heading is 90.
    float angle, horizontal, heading, pitch, pitchFromOwn;
  };
  // Pitch is positive downwards. In the row posed at -30 the target lies 45 below the horizon, so
  // seen from the own pitch it is 45 - (-30) = 75; in the row posed at 20 a level target gives 0 -
  // 20 = -20.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 5}, 0, 0, 0, 0, 0},
      {{0, 0, 0}, {5, 0, 5}, 45, 45, 45, 0, 0},
      {{0, 0, 0}, {-5, 0, 5}, 45, -45, -45, 0, 0},
      {{0, 0, 0}, {-5, 0, -5}, 135, -135, -135, 0, 0},
      // Above reads back as 315: only the own pitch is taken as negative.
      {{0, 0, 0}, {0, 5, 5}, 45, 45, 0, 315, 315},
      {{0, 0, 0}, {0, -5, 5}, 45, 45, 0, 45, 45},
      {{0, 90, 0}, {5, 0, 0}, 0, 0, 90, 0, 0},
      {{0, 90, 0}, {0, 0, 5}, 90, -90, 0, 0, 0},
      {{-30, 0, 0}, {0, -5, 5}, 75, 75, 0, 45, 75},
      {{20, 0, 0}, {0, 0, 5}, 20, 20, 0, 0, -20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testscene::VectorText(c.pose) + " -> " + testscene::VectorText(c.target));
    const Vector3 place{1, 2, 3};
    engine::Transform* self = Placed(place, c.pose);
    // The own place is not the origin, so a reading that forgot to subtract it would fail.
    const Vector3 at = place + c.target;
    EXPECT_NEAR(TestAngleOfTarget::AngleToTargetPosition(*self, at), c.angle, 1e-3);
    EXPECT_NEAR(TestAngleOfTarget::HorizontalAngleOfTargetObject(*self, at), c.horizontal, 1e-3);
    EXPECT_NEAR(TestAngleOfTarget::HorizontalAngleOfTargetObject2(*self, at), c.heading, 1e-3);
    EXPECT_NEAR(TestAngleOfTarget::VerticalAngleToTargetPositionSeenFromMyPosition2(*self, at), c.pitch, 1e-3);
    EXPECT_NEAR(TestAngleOfTarget::VerticalAngleToTargetPositionSeenFromMyAngle(*self, at), c.pitchFromOwn, 1e-3);
  }
}

TEST_F(TestSceneGeometryTest, EachDirectionHasItsWordAndOnlyAnUnreadableAngleHasNone) {
  // Comparisons with NaN are false, so such an angle fits none of the ranges.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The enemy's place relative to the own place, seen facing +z (or +x where the pose says).
  struct Seen {
    Vector3 pose, enemy;
    const char* word;
  };
  // Ahead and behind allow for some height: (1, 3, 5) is about 11 degrees to the side and some 30
  // up, both within 45. At (0, 10, 1) the enemy is about 84 degrees up, and the height decides, as
  // it does for (0, 10, -1) behind.
  const Seen seen[] = {
      {{0, 0, 0}, {0, 0, 5}, "方向：前"},   {{0, 0, 0}, {1, 3, 5}, "方向：前"},
      {{0, 0, 0}, {0, 0, -5}, "方向：後"},  {{0, 0, 0}, {-1, -2, -5}, "方向：後"},
      {{0, 0, 0}, {0, 10, 1}, "方向：上"},  {{0, 0, 0}, {0, 10, -1}, "方向：上"},
      {{0, 0, 0}, {0, -10, 1}, "方向：下"}, {{0, 0, 0}, {5, 0, 0}, "方向：右"},
      {{0, 0, 0}, {-5, 1, 0}, "方向：左"},  {{0, 90, 0}, {5, 0, 0}, "方向：前"},
      {{0, 90, 0}, {0, 0, 5}, "方向：左"},
  };
  for (const Seen& s : seen) {
    SCOPED_TRACE(testscene::VectorText(s.pose) + " sees " + testscene::VectorText(s.enemy));
    engine::Transform* self = Placed({2, 1, -3}, s.pose);
    const Vector3 at = Vector3{2, 1, -3} + s.enemy;
    EXPECT_EQ(TestObjectSearch::DirectionWord(TestObjectSearch::VerticalAngle(*self, at),
                                              TestObjectSearch::HorizontalAngle(*self, at)),
              s.word);
  }
  // The bounds belong to the first word that names them (-45 is level for ahead and behind,
  // and up for anything else).
  struct Angles {
    float v, h;
    const char* word;
  };
  // Values on either side of the bounds: 45 is still ahead but 45.01 is right, and 135 is behind
  // but -134.99 is left. Upwards there is no far limit, so -200 is still up.
  const Angles angles[] = {
      {45, 45, "方向：前"},  {-45, -45, "方向：前"}, {0, 135, "方向：後"}, {45, -180, "方向：後"},
      {-45, 90, "方向：上"}, {-45.01f, 0, "方向：上"}, {-200, 180, "方向：上"}, {45.01f, 90, "方向：下"},
      {0, 45.01f, "方向：右"}, {0, -134.99f, "方向：左"}, {nan, 0, ""}, {0, nan, ""},
  };
  for (const Angles& a : angles)
    EXPECT_EQ(TestObjectSearch::DirectionWord(a.v, a.h), a.word) << "v " << a.v << ", h " << a.h;
}

TEST_F(TestSceneGeometryTest, TheHorizontalAngleIgnoresTheEnemysHeight) {
  engine::Transform* self = Placed({0, 1, 0}, {0, 0, 0});
  // The target is 4 to the right and 2 ahead, and atan(4 / 2) is 63.43 degrees at each of these
  // heights.
  for (float height : {-40.0f, 1.0f, 3.0f, 90.0f})
    EXPECT_NEAR(TestObjectSearch::HorizontalAngle(*self, {4, height, 2}), 63.43495f, 1e-3) << height;
  // Ten up and ten ahead of the own height of 1; upwards is negative.
  EXPECT_NEAR(TestObjectSearch::VerticalAngle(*self, {0, 11, 10}), -45.0f, 1e-3);
}

TEST(TestSphericalPointMath, GetPositionIsThePolarPointOnTheSphere) {
  struct Case {
    float a1, a2, r;
    Vector3 point;
  };
  // The first angle is measured from +z and the second turns around that axis from +x towards +y.
  // For 60, 180 and radius 2: x = 2 * sin 60 * cos 180 = -1.732, y = 0, z = 2 * cos 60 = 1. At a
  // first angle of 0 or 180 the second makes no difference.
  const Case cases[] = {
      {0, 0, 5, {0, 0, 5}},          {90, 0, 5, {5, 0, 0}},        {90, 90, 5, {0, 5, 0}},
      {180, 30, 2, {0, 0, -2}},      {60, 180, 2, {-1.7320508f, 0, 1}},
      {90, 0, -5, {-5, 0, 0}},  // a negative radius mirrors the point through the centre
      {45, 45, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Vector3 p = TestSphericalPoint::GetPosition(c.a1, c.a2, c.r);
    EXPECT_NEAR(p.x, c.point.x, 1e-4) << c.a1 << " " << c.a2 << " " << c.r;
    EXPECT_NEAR(p.y, c.point.y, 1e-4) << c.a1 << " " << c.a2 << " " << c.r;
    EXPECT_NEAR(p.z, c.point.z, 1e-4) << c.a1 << " " << c.a2 << " " << c.r;
  }
}

TEST_F(TestSceneGeometryTest, PointsAroundACentreTurnWithItsRotation) {
  // Both moved and turned, so the points must follow the centre's place as well as its rotation.
  engine::Transform* center = Placed({0, 3, 22}, {0, 90, 0});
  struct Case {
    float vertical, horizontal;
    Vector3 offset;
  };
  // The centre faces +x: straight ahead is +x, a positive heading turns towards -z, a negative
  // pitch goes up.
  const Case cases[] = {{0, 0, {5, 0, 0}}, {0, 90, {0, 0, -5}}, {-90, 0, {0, 5, 0}}, {60, 0, {2.5f, -4.330127f, 0}}};
  for (const Case& c : cases) {
    // Each offset has length 5, the distance PointAround works with. A pitch of 60 gives 5 * cos
    // 60 = 2.5 ahead and 5 * sin 60 = 4.33 down.
    const Vector3 d = TestSphericalPoint::PointAround(*center, c.vertical, c.horizontal) - center->position();
    EXPECT_NEAR(d.x, c.offset.x, 1e-4) << c.vertical << " " << c.horizontal;
    EXPECT_NEAR(d.y, c.offset.y, 1e-4) << c.vertical << " " << c.horizontal;
    EXPECT_NEAR(d.z, c.offset.z, 1e-4) << c.vertical << " " << c.horizontal;
  }
}

TEST(TestSceneVectorText, TwoDecimalsAndNoNegativeZero) {
  EXPECT_EQ(testscene::VectorText({0, 0.6f, 0.8f}), "(0.00, 0.60, 0.80)");
  // -0.001 rounds to zero at two decimals and must then lose its sign as well.
  EXPECT_EQ(testscene::VectorText({-0.001f, 0.706f, -12.3f}), "(0.00, 0.71, -12.30)");
  EXPECT_EQ(testscene::VectorText({-2, 1000, -0.0f}), "(-2.00, 1000.00, 0.00)");
}

TEST_F(TestSceneGeometryTest, AComponentMissingAPartnerSaysSoOnceAndStaysIdle) {
  struct Case {
    const char* name;
    // Runs once per case after the reset, and adds the component last so that it starts with the
    // partners already in place.
    std::function<void()> build;  // the partners that are there, and the component
    const char* error;
    std::function<void()> idle;   // what shows it did nothing
  };
  // Each row holds back something the component needs. The first lacks two objects and expects
  // both names in a single error line.
  const Case cases[] = {
      {"TestPosition",
       [] {
         engine::GameObject::Create("Cube1");
         engine::GameObject::Create("Trial")->AddComponent<TestPosition>();
       },
       "TestPosition: no \"Sphere1\", \"Cylinder1\" in the scene; it stays idle",
       [this] { EXPECT_FALSE(log.ContainsSubstring("ううう")); }},
      {"TestSuckToTargetPosition",
       [] {
         // Off the origin, so a pull that went ahead without its target would show in the
         // position.
         engine::GameObject::Create("Sphere1")->transform()->SetPosition({0, 0, 10});
         engine::GameObject::Create("Trial")->AddComponent<TestSuckToTargetPosition>();
       },
       "TestSuckToTargetPosition: no \"Cube1\" in the scene; it stays idle",
       [] { EXPECT_EQ(engine::GameObject::Find("Sphere1")->transform()->position(), (Vector3{0, 0, 10})); }},
      {"TestRigidbodyManager",
       [] {
         engine::GameObject::Create("Player");
         engine::GameObject::Create("WarpExit")->transform()->SetPosition({9, 9, 9});
         engine::GameObject::Create("Trial")->AddComponent<TestRigidbodyManager>();
       },
       "TestRigidbodyManager: \"Player\" has no rigid body; it stays idle",
       [] { EXPECT_EQ(engine::GameObject::Find("Player")->transform()->position(), Vector3::zero()); }},
      {"TestParticlePart2",
       [] { engine::GameObject::Create("Trial")->AddComponent<TestParticlePart2>(); },
       "TestParticlePart2: no effect is set; it stays idle",
       [this] { EXPECT_FALSE(log.Contains("1")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the previous case's objects. Without this the Cube1 of the first row would be the
    // very partner the second row is meant to lack.
    engine::Engine::Reset();
    log.Clear();
    c.build();
    // Long enough for many frames, so an error repeated on each of them would fail the count of
    // one.
    RunSeconds(2.5);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(c.error)) << testing::PrintToString(log.Texts());
    // Must come before the next reset, since some of these checks look up the objects that build
    // made.
    c.idle();
  }
}

TEST_F(TestSceneGeometryTest, AStoredMaterialIsItsNameAndColourAndABrokenOneIsRefusedByPath) {
  // The shipped assets come back however the test ends.
  struct Restore {
    // Read when the object is made, so it has to be declared before the path is changed below.
    std::filesystem::path assets = engine::Application::AssetsPath();
    ~Restore() { engine::Application::SetAssetsPath(assets); }
  } restore;
  engine::Application::SetAssetsPath(dataDir / "assets");
  struct Case {
    const char* file;  // the stored text, or nullptr for no file
    const char* error;  // the error line's start, or "" for a material
  };
  // The rows run from a good file through a missing one, text that is not JSON, three numbers
  // instead of four, and no name. The last has four entries but one is a word, so it gets past the
  // shape check and has its own message.
  const Case cases[] = {
      {R"({"name": "MAT_Good", "color": [1, 0.5, 0.25, 1]})", ""},
      {nullptr, "TestCurveDebug: no material \"Mats/M\": "},
      {"{not json", "TestCurveDebug: the material \"Mats/M\" is not a name and a colour of four numbers"},
      {R"({"name": "MAT_Three", "color": [1, 0, 0]})", "TestCurveDebug: the material \"Mats/M\" is not a name and"},
      {R"({"color": [1, 0, 0, 1]})", "TestCurveDebug: the material \"Mats/M\" is not a name and"},
      {R"({"name": "MAT_Text", "color": [1, "red", 0, 1]})", "TestCurveDebug: the material \"Mats/M\" has a colour that"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "(no file)");
    log.Clear();
    // The cases share one path, so the previous file must go or the case without a file would load
    // it. Removing a file that is not there is no error.
    std::filesystem::remove(dataDir / "assets" / "Mats" / "M.json");
    if (c.file) {
      ASSERT_TRUE(engine::Files::WriteAll(dataDir / "assets" / "Mats" / "M.json", c.file));
    }
    const engine::MaterialPtr m = TestCurveDebug::LoadMaterial("Mats/M");
    if (*c.error == 0) {
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(m->name(), "MAT_Good");
      EXPECT_EQ(m->color(), (engine::Color{1, 0.5f, 0.25f, 1}));
      EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    } else {
      EXPECT_EQ(m, nullptr);
      // A refusal is reported once, and the caller gets a null material.
      EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
      EXPECT_TRUE(log.ContainsSubstring(c.error)) << testing::PrintToString(log.Texts());
    }
  }
}

}  // namespace
