/*
 * Pins the helpers' results at their edges: race-clock text, ordinals, letter indexes, range
 * mapping, angles, directions and name searches through an object tree. Most checks are direct
 * calls or tables of inputs with expected results. Only the hierarchy test needs the engine
 * fixture, because it creates objects. The test of unusual clock values also reads the log, since
 * such values must both give text and raise a warning.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#include "core/util/ComponentExtensions.h"
#include "core/util/FloatRange.h"
#include "core/util/MapFunction.h"
#include "core/util/RotationChange.h"
#include "core/util/SceneObjectExtensions.h"
#include "core/util/Util.h"
#include "core/util/Vector3Extensions.h"
#include "support/EngineFixture.h"

using namespace engine;

TEST(UtilFormatTest, RaceTimes) {
  // Hundredths are cut, not rounded (65.437 gives .43), and minutes wrap at the hour (3600 gives
  // 00:00.00). 0.01f is stored slightly below 0.01, so cutting its exact value would print .00.
  const std::pair<float, const char*> withHundredths[] = {
      {0.0f, "00:00.00"}, {65.437f, "01:05.43"}, {3599.5f, "59:59.50"}, {3600.0f, "00:00.00"},
      {12.29f, "00:12.29"}, {59.99f, "00:59.99"}, {0.01f, "00:00.01"},
  };
  for (auto [s, text] : withHundredths) EXPECT_EQ(Util::SecondsToMMSSWithMillisecond(s), text) << s;
  EXPECT_EQ(Util::SecondsToMMSSNoMillisecond(59.99f), "00:59");
  EXPECT_EQ(Util::SecondsToMMSSNoMillisecond(125.0f), "02:05");
}

TEST(UtilFormatTest, RaceTimesOfValuesNoClockShows) {
  LogCapture log;
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float seconds;
    const char* withHundredths;  // nullptr: any well-formed text
    const char* whole;
    bool warns;
  };
  // Rows with nullptr check only the shape of the text, not its digits. The last row is the
  // control: a value in range must not warn.
  const Case cases[] = {
      {nan, "00:00.00", "00:00", true},
      {-nan, "00:00.00", "00:00", true},
      {inf, nullptr, nullptr, true},
      {-inf, nullptr, nullptr, true},
      {1e30f, nullptr, nullptr, true},
      {-1e30f, nullptr, nullptr, true},
      {std::numeric_limits<float>::max(), nullptr, nullptr, true},
      {3599.5f, "59:59.50", "59:59", false},
  };
  auto wellFormed = [](const std::string& t, bool hundredths) {
    // The length is tested first so that reading t[2] and, for the long form, t[5] stays inside
    // the text.
    if (t.size() != (hundredths ? 8u : 5u) || t[2] != ':') return false;
    if (hundredths && t[5] != '.') return false;
    for (size_t i = 0; i < t.size(); ++i)
      if (i != 2 && i != 5 && !std::isdigit(static_cast<unsigned char>(t[i]))) return false;
    return true;
  };
  for (const Case& c : cases) {
    // Cleared for each row, or one row's warning would count for the next. Either of the two calls
    // below may supply it.
    log.Clear();
    std::string with = Util::SecondsToMMSSWithMillisecond(c.seconds);
    std::string whole = Util::SecondsToMMSSNoMillisecond(c.seconds);
    EXPECT_TRUE(wellFormed(with, true)) << c.seconds << " gives " << with;
    EXPECT_TRUE(wellFormed(whole, false)) << c.seconds << " gives " << whole;
    if (c.withHundredths) { EXPECT_EQ(with, c.withHundredths) << c.seconds; }
    if (c.whole) { EXPECT_EQ(whole, c.whole) << c.seconds; }
    EXPECT_EQ(log.Count(LogLevel::Warning) > 0, c.warns) << c.seconds;
  }
  // Beyond the clock's range every value reads the same as the range's end.
  EXPECT_EQ(Util::SecondsToMMSSWithMillisecond(inf), Util::SecondsToMMSSWithMillisecond(1e30f));
  EXPECT_EQ(Util::SecondsToMMSSNoMillisecond(-inf), Util::SecondsToMMSSNoMillisecond(-1e30f));
}

TEST(UtilFormatTest, OrdinalsAndLetters) {
  // The last digit picks the suffix, except that 11 to 13 take "th", also in 111 but not in 101.
  // Zero and negative numbers get no suffix.
  const std::pair<int, const char*> ordinals[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                                  {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"},
                                                  {101, "101st"}, {111, "111th"}, {0, "0"},   {-3, "-3"}};
  for (auto [n, text] : ordinals) EXPECT_EQ(Util::AddOrdinal(n), text) << n;
  EXPECT_EQ(Util::Alphabet2Int("a"), 0);
  EXPECT_EQ(Util::Alphabet2Int("z"), 25);
  // 9999 lies outside the valid 0 to 25, so callers can tell a bad letter from "a".
  for (const char* bad : {"A", "ab", ""}) EXPECT_EQ(Util::Alphabet2Int(bad), 9999) << bad;
}

TEST(UtilMathTest, ConversionsAndRanges) {
  EXPECT_FLOAT_EQ(MapFunction::Map(15, 0, 10, 0, 100), 150) << "not clamped";
  // An input range of no width gives a non-finite result, not a fallback value, so the caller has
  // to rule it out.
  EXPECT_FALSE(std::isfinite(MapFunction::Map(1, 2, 2, 0, 1)));
  EXPECT_FLOAT_EQ(MapFunction::mapNomalize(5, 0, 10), 0.5f);
  Vector3 e = RotationChange::RotationChange180(Quaternion::Euler(0, 270, 0));
  // Angles come back signed: 270 becomes 270 - 360 = -90.
  EXPECT_NEAR(e.y, -90, 1e-3);
  // A vertical vector has no horizontal part; the result is zero rather than a division by its
  // zero length.
  EXPECT_EQ(Vector3Extensions::GetHorizontalDirection({0, 5, 0}), Vector3::zero());
  // The height is dropped before normalising: (3, 4) has length 5, so x is 3 / 5 = 0.6.
  EXPECT_NEAR(Vector3Extensions::GetHorizontalDirection({3, 9, 4}).x, 0.6f, 1e-6);
  FloatRange r(5, 2, true, true);
  EXPECT_FLOAT_EQ(r.maxLimit, 5) << "the larger limit is kept as maxLimit";
  // Assigned directly, min may lie below both limits given above; Range is then 3 - 1 = 2.
  r.min = 1;
  r.max = 3;
  EXPECT_FLOAT_EQ(r.Range(), 2);
  // The draws are random, so many are checked against the bounds, either of which may itself be
  // drawn.
  for (int i = 0; i < 100; ++i) {
    float v = r.RandomRange();
    EXPECT_GE(v, 1);
    EXPECT_LE(v, 3);
  }
}

class UtilHierarchyTest : public testing_support::EngineFixture {};

TEST_F(UtilHierarchyTest, SearchesGoDepthFirst) {
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", root->transform());
  // This twin sits three levels down, under a1 and a, but a precedes the other twin among root's
  // children, so a depth-first walk reaches it first.
  GameObject* deepTwin = GameObject::Create("twin", GameObject::Create("a1", a->transform())->transform());
  GameObject* nearTwin = GameObject::Create("twin", root->transform());
  EXPECT_EQ(Util::GetObjectInAllChildren(root, "twin"), deepTwin) << "depth first beats nearness to the root";
  EXPECT_EQ(Util::GetObjectArrayInAllChildren(root, "twin"), (std::vector<GameObject*>{deepTwin, nearTwin}));
  EXPECT_EQ(SceneObjectExtensions::FindDeep(root, "root"), root) << "the object itself counts";
  // Inactive objects are passed over unless the third argument asks for them, so the same search
  // now finds the other twin.
  deepTwin->SetActive(false);
  EXPECT_EQ(SceneObjectExtensions::FindDeep(root, "twin"), nearTwin);
  EXPECT_EQ(SceneObjectExtensions::FindDeep(root, "twin", true), deepTwin);
  EXPECT_EQ(SceneObjectExtensions::FindDeepObjectsEndsWith(root, "win", true).size(), 2u);
  EXPECT_EQ(ComponentExtensions::FindDeep(root->AddComponent<Component>(), "a"), a);

  GameObject* viewer = GameObject::Create("viewer");
  viewer->transform()->SetEulerAngles({0, 90, 0});  // facing +x: its right is -z
  // A right axis taken with scale would be flipped by the -1 and swap both answers below.
  viewer->transform()->SetLocalScale({-1, 1, 1});   // scale does not count
  EXPECT_TRUE(Util::IsPositionInRight(viewer, {0, 0, -5}));
  EXPECT_FALSE(Util::IsPositionInRight(viewer, {0, 0, 5}));
}
