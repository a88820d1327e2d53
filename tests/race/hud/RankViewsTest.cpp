// The rank picture and rank number widgets: out-of-range values show the nearest picture.
#include <gtest/gtest.h>

#include <string>
#include "engine/GameObject.h"
#include "race/hud/RankIconView.h"
#include "race/hud/RankNumberView.h"
#include "support/EngineFixture.h"

namespace {

// Gives the rank widgets values below, inside and above their range and reads the name of the
// sprite left on the renderer. Pictures names each sprite after its index, so the name tells which
// element was picked. The clamping tests assign the renderer and pictures by hand; the last test
// leaves both out and looks for log lines instead.
std::vector<engine::SpritePtr> Pictures(int n) {
  std::vector<engine::SpritePtr> v;
  for (int i = 0; i < n; ++i) v.push_back(std::make_shared<engine::Sprite>(std::to_string(i)));
  return v;
}

class RankViewsTest : public testing_support::EngineFixture {};

TEST_F(RankViewsTest, RankIconClampsToItsPictures) {
  auto* go = engine::GameObject::Create("Rank");
  auto* view = go->AddComponent<RankIconView>();
  view->spriteRenderer = go->AddComponent<engine::SpriteRenderer>();
  view->rankSprites = Pictures(8);
  // Ranks count from one, so rank 5 shows element 4 and rank 8 the last of the eight. Rank 0 would
  // give index -1 and rank 9 index 8; both are pulled back to the ends.
  const struct {
    int rank;
    const char* picture;
  } cases[] = {{-3, "0"}, {0, "0"}, {1, "0"}, {5, "4"}, {8, "7"}, {9, "7"}, {1000, "7"}};
  for (const auto& c : cases) {
    view->SetRank(c.rank);
    ASSERT_TRUE(view->spriteRenderer->sprite) << c.rank;
    EXPECT_EQ(view->spriteRenderer->sprite->name, c.picture) << c.rank;
  }
}

TEST_F(RankViewsTest, RankNumberClampsToZeroThroughFour) {
  auto* go = engine::GameObject::Create("Number");
  auto* view = go->AddComponent<RankNumberView>();
  view->spriteRenderer = go->AddComponent<engine::SpriteRenderer>();
  view->numberSprites = Pictures(5);
  // Here the number is the index itself, with no shift by one: 3 shows "3", and 5 stops at 4.
  const struct {
    int number;
    const char* picture;
  } cases[] = {{-1, "0"}, {0, "0"}, {3, "3"}, {4, "4"}, {5, "4"}, {99, "4"}};
  for (const auto& c : cases) {
    view->SetNumber(c.number);
    EXPECT_EQ(view->spriteRenderer->sprite->name, c.picture) << c.number;
  }
}

TEST_F(RankViewsTest, MissingPicturesAreAWarningNotACrash) {
  auto* go = engine::GameObject::Create("Empty");
  auto* icon = go->AddComponent<RankIconView>();
  auto* number = go->AddComponent<RankNumberView>();
  icon->SetRank(2);
  number->SetNumber(2);
  EXPECT_TRUE(log.ContainsSubstring("RankIconView.SetRank"));
  EXPECT_TRUE(log.ContainsSubstring("RankNumberView.SetNumber"));
}

}  // namespace
