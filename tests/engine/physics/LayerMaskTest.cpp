/*
 * Checks how layer names map to numbers and masks, both for the built-in names and for names set
 * at run time. Names set by a test live in state shared through LayerMask, so the fixture resets
 * them after each test.
 */
#include <gtest/gtest.h>

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class LayerMaskTest : public testing_support::EngineFixture {
 protected:
  void TearDown() override {
    LayerMask::ResetLayerNames();
    EngineFixture::TearDown();
  }
};

TEST_F(LayerMaskTest, BuiltInNames) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("TransparentFX"), 1);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer("ui"), -1);  // names are exact
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  EXPECT_EQ(LayerMask::LayerToName(5), "UI");
  EXPECT_EQ(LayerMask::LayerToName(3), "");
  EXPECT_EQ(LayerMask::LayerToName(-1), "");
  EXPECT_EQ(LayerMask::LayerToName(32), "");
  // ~4 clears bit 2 alone, the layer named "Ignore Raycast".
  EXPECT_EQ(Physics::DefaultRaycastLayers, ~4);
}

TEST_F(LayerMaskTest, MasksAndProjectNames) {
  // Bits 0, 2 and 5 give 1 + 4 + 32 = 37. A name that is not found adds no bit.
  EXPECT_EQ(LayerMask::GetMask("Default", "Ignore Raycast", "UI"), 37);
  EXPECT_EQ(LayerMask::GetMask("UI"), 32);
  EXPECT_EQ(LayerMask::GetMask("UI", "NoSuchLayer"), 32);
  EXPECT_EQ(LayerMask::GetMask(), 0);
  EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{"Water", "UI"}), 48);

  LayerMask::SetLayerName(14, "RoomObject");
  LayerMask::SetLayerName(31, "Top");
  EXPECT_EQ(LayerMask::NameToLayer("RoomObject"), 14);
  // Bit 14 is 16384, and 32 for "UI" makes 16416.
  EXPECT_EQ(LayerMask::GetMask("UI", "RoomObject"), 16416);
  // Layer 31 lands on the sign bit, so the expected value is shifted as unsigned before the cast.
  EXPECT_EQ(LayerMask::GetMask("Top"), static_cast<int>(1u << 31));
  LayerMask::SetLayerName(40, "Nowhere");
  EXPECT_TRUE(log.ContainsSubstring("no layer 40"));
  EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);

  LayerMask::ResetLayerNames();
  EXPECT_EQ(LayerMask::NameToLayer("RoomObject"), -1);

  LayerMask m = 32;
  int asInt = m;
  EXPECT_EQ(asInt, 32);
}

}  // namespace
