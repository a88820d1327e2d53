// The map under the thumb stick: the pieces turn with the stick while a pin is held and turn
// slowly on their own otherwise; up and down grow and shrink the
// map within half and one and a half times its size.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "room/map/AmbientRotateService.h"
#include "tests/debug/room/map/MapFixture.h"
#include "room/map/MapScaleChangeService.h"

using namespace engine;
using Rotate = SelectMapSceneManager::MAP_ROTATE_STATE;

namespace {

class TurningServicesTest : public map_testing::MapFixture {
 protected:
  // The turn about the vertical axis from `before` to now, in degrees (-180 to 180).
  static float Turned(float before, Transform* t) {
    float d = t->eulerAngles().y - before;
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d;
  }
};

TEST_F(TurningServicesTest, TheStickTurnsTheHeldMapAndTheMapTurnsOnItsOwnWhenLetGo) {
  EnterRoom();
  OpenMap();
  Transform* pieces = map()->mapPieceArray[0]->transform()->parent();
  const float ambient = pieces->gameObject()->GetComponent<AmbientRotateService>()->rotateSpeed;
  ASSERT_GT(ambient, 0);
  ASSERT_TRUE(AimAt(pin(1)->gameObject()));
  ASSERT_EQ(map()->currentMapRotateState, Rotate::IDLE);

  // Each side turns by its small step a frame, and the map does not turn on its own meanwhile.
  const float step = std::atan(1.0f / 100.0f) * 180.0f / 3.14159265f;
  for (auto [side, sign] : {std::pair{VRButton::ThumbstickRight, -1.0f}, std::pair{VRButton::ThumbstickLeft, 1.0f}}) {
    VRRuntime::SetButton(side, dominant(), true);
    RunFrames(2);
    ASSERT_EQ(map()->currentMapRotateState, Rotate::MAP_GRAPLING);
    const float at = pieces->eulerAngles().y;
    RunFrames(10);
    EXPECT_NEAR(Turned(at, pieces), sign * 10 * step, 0.01f) << "right turns +z towards -x";
    VRRuntime::SetButton(side, dominant(), false);
  }
  float before = 0;

  // Held without the stick: nothing turns.
  RunFrames(1);
  before = pieces->eulerAngles().y;
  RunFrames(10);
  EXPECT_NEAR(Turned(before, pieces), 0, 1e-3f);

  // The thumb leaves the pad: the map is let go and turns slowly on its own.
  VRRuntime::SetButton(VRButton::ThumbNear, dominant(), true);
  RunFrames(1);
  VRRuntime::SetButton(VRButton::ThumbNear, dominant(), false);
  RunFrames(1);
  ASSERT_EQ(map()->currentMapRotateState, Rotate::IDLE);
  before = pieces->eulerAngles().y;
  RunSeconds(1);
  EXPECT_NEAR(Turned(before, pieces), ambient, 0.1f);
}

TEST_F(TurningServicesTest, TheMapGrowsAndShrinksByOnePercentStepsWithinItsLimits) {
  EnterRoom();
  OpenMap();
  auto* scaler = map()->GetComponent<MapScaleChangeService>();
  ASSERT_NE(scaler, nullptr);
  const float d = scaler->DefaultScale().x;
  HoldStick(VRButton::ThumbstickUp, 3);
  const float grown = map()->transform()->localScale().x;
  EXPECT_GE(grown, 1.5f * d);
  EXPECT_LT(grown, 1.51f * d) << "the limit is tested before each step";
  EXPECT_FLOAT_EQ(map()->transform()->localScale().y / map()->transform()->localScale().x,
                  scaler->DefaultScale().y / d);
  HoldStick(VRButton::ThumbstickDown, 4);
  const float shrunk = map()->transform()->localScale().x;
  EXPECT_LE(shrunk, 0.5f * d);
  EXPECT_GT(shrunk, 0.49f * d);
}

}  // namespace
