// The ring-combo counter: digits and layout, pops and growth, showing and hiding, the
// passage-rate view; built from the shipped template.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "flight/status/FlightStatusManager.h"
#include "race/rings/LeyRIngComboUIManager.h"
#include "race/rings/LeyRIngComboUINumDisplay.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// The counter board is created from its template, driven through its public calls, and read back
// from the scene objects. Counts reach it through the flight status, through CountUpdate, or
// through the digit display alone, depending on what a test isolates. Shown turns the digit
// sprites into a string, while Number and Ring give the two transforms whose scales show the pops
// and the growth. Effects that take time are checked once right after the call and again after
// enough frames have run.
class LeyRIngComboUITest : public testing_support::EngineFixture {
 protected:
  // The flight status is created before the board, because the board enters itself there and the
  // first test checks that link after a single frame. The digit display is read from the board
  // only after that frame.
  void SetUp() override {
    EngineFixture::SetUp();
    engine::SceneManager::CreateScene("MS_SinglePlayer_Gameplay_ja_JP", 1);
    fsm = GameObject::Create(FlightStatusManager::kObjectName)->AddComponent<FlightStatusManager>();
    const engine::Prefab* prefab = engine::Prefab::Load("templates/race/PF_LeyRIngComboUIManager");
    ASSERT_NE(prefab, nullptr);
    board = engine::Instantiate(*prefab);
    ui = board->GetComponent<LeyRIngComboUIManager>();
    ASSERT_NE(ui, nullptr);
    RunFrames(1);
    digits = ui->STM_RingCount.get();
    ASSERT_NE(digits, nullptr);
  }

  // The digits shown, hundreds first, "" for a hidden renderer.
  std::string Shown() const {
    std::string out;
    // Index 0 holds the ones and index 2 the hundreds, so counting down gives reading order. The
    // digit is the last character of the sprite's name, and "?" marks a visible renderer with no
    // sprite so that it cannot pass as a hidden one.
    for (int i = 2; i >= 0; --i) {
      engine::SpriteRenderer* r = digits->displayNumSpriteArray[static_cast<size_t>(i)].get();
      if (!r->gameObject()->activeSelf()) continue;
      out += r->sprite ? r->sprite->name.substr(r->sprite->name.size() - 1) : "?";
    }
    return out;
  }
  engine::Transform* Number() const { return digits->transform(); }
  engine::Transform* Ring() const { return ui->RingSpriteTr.get(); }

  FlightStatusManager* fsm = nullptr;
  GameObject* board = nullptr;
  LeyRIngComboUIManager* ui = nullptr;
  LeyRIngComboUINumDisplay* digits = nullptr;
};

TEST_F(LeyRIngComboUITest, StartsHiddenAtZeroAndEntersItselfInTheFlightStatus) {
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << ::testing::PrintToString(log.Texts());
  EXPECT_EQ(fsm->leyRIngComboUIManager.get(), ui);
  EXPECT_FALSE(ui->isActive);
  EXPECT_FALSE(Number()->gameObject()->activeSelf());
  EXPECT_FALSE(Ring()->gameObject()->activeSelf());
  EXPECT_FALSE(ui->ringPassageRateView->activeSelf());
  // Shown looks at each renderer's own switch, so it reads "00" although the number object above
  // them is hidden.
  EXPECT_EQ(Shown(), "00");
}

TEST_F(LeyRIngComboUITest, DigitsAndLayoutByCount) {
  struct Case {
    int count;
    const char* shown;
    bool wide;
  };
  // The cases sit on the edges: below 100 there are always two digits, padded with a zero, 100
  // switches to the wide layout at 0.8 scale, and anything above 999 stays at 999.
  const Case cases[] = {{0, "00", false}, {5, "05", false}, {42, "42", false}, {99, "99", false},
                        {100, "100", true}, {305, "305", true}, {999, "999", true}, {1200, "999", true}};
  for (const Case& c : cases) {
    digits->SetNum(c.count);
    EXPECT_EQ(Shown(), c.shown) << c.count;
    const Vector3 scale = digits->allObjectParent->transform()->localScale();
    EXPECT_FLOAT_EQ(scale.x, c.wide ? 0.8f : 1.0f) << c.count;
    EXPECT_FLOAT_EQ(digits->multiplicationSymbol->transform()->localPosition().x, c.wide ? -0.877f : -0.434f)
        << c.count;
  }
}

TEST_F(LeyRIngComboUITest, TheFlightStatusUpdatesTheCounter) {
  // This goes in through the flight status instead of the board, so it also proves the link
  // between the two.
  fsm->ComboBonusUpdate(7);
  EXPECT_EQ(Shown(), "07");
  EXPECT_EQ(ui->preCount, 7);
}

TEST_F(LeyRIngComboUITest, EveryCountPopsTheNumberEveryFifthTheRingAndEveryTenthGrowsBoth) {
  ui->Active();
  // Waits for the grow-in to finish, since a number still growing would upset the scale checks
  // below.
  RunSeconds(1.5);
  const float number = ui->defTextScale.x, ring = ui->defRingUIScalse.x;
  // A plain count: the number pops and settles; the ring stays.
  ui->CountUpdate(3);
  // No frame has run since the update, so the pop to 1.5 times must be set by the call itself and
  // only the settling takes time.
  EXPECT_FLOAT_EQ(Number()->localScale().x, number * 1.5f);
  EXPECT_FLOAT_EQ(Ring()->localScale().x, ring);
  RunSeconds(0.3);
  EXPECT_NEAR(Number()->localScale().x, number, 1e-4f);
  // A fifth: the ring pops, the number does not.
  ui->CountUpdate(5);
  EXPECT_FLOAT_EQ(Ring()->localScale().x, ring * 1.5f);
  // A multiple of five hands the pop over to the ring, and the number has to stay at its resting
  // size.
  EXPECT_NEAR(Number()->localScale().x, number, 1e-4f);
  RunSeconds(1.1);
  EXPECT_NEAR(Ring()->localScale().x, ring, 1e-4f);
  // Tens grow the resting scales: 10 gives 1.1, 50 gives 1.5, 100 and more 2.
  struct Case {
    int count;
    float factor;
  };
  // The resting factor is 1 + count / 100, capped at 2: 10 gives 1.1 and 50 gives 1.5, while 250
  // would give 3.5 but stays at 2.
  for (Case c : {Case{10, 1.1f}, Case{50, 1.5f}, Case{100, 2.0f}, Case{250, 2.0f}}) {
    ui->CountUpdate(c.count);
    // The ring settles more slowly than the number, so the wait is 1.1 seconds here instead of
    // 0.3.
    RunSeconds(1.1);
    EXPECT_NEAR(Number()->localScale().x, number * c.factor, 1e-4f) << c.count;
    EXPECT_NEAR(Ring()->localScale().y, ring * c.factor, 1e-4f) << c.count;
  }
  // Back to 0: the start scales again.
  ui->CountUpdate(0);
  RunSeconds(1.1);
  EXPECT_NEAR(Number()->localScale().x, number, 1e-4f);
  EXPECT_NEAR(Ring()->localScale().x, ring, 1e-4f);
}

TEST_F(LeyRIngComboUITest, ActiveGrowsInAndDeactiveHides) {
  ui->Active();
  EXPECT_TRUE(ui->isActive);
  EXPECT_TRUE(Number()->gameObject()->activeSelf());
  // The number starts from scale 0 in the same call that shows it, so it is never seen at full
  // size before growing.
  EXPECT_FLOAT_EQ(Number()->localScale().x, 0.0f);
  RunSeconds(0.3);
  EXPECT_NEAR(Number()->localScale().x, ui->defTextScale.x, 1e-4f);
  // Hiding has no animation: both objects are off before another frame runs.
  ui->Deactive();
  EXPECT_FALSE(ui->isActive);
  EXPECT_FALSE(Number()->gameObject()->activeSelf());
  EXPECT_FALSE(Ring()->gameObject()->activeSelf());
}

TEST_F(LeyRIngComboUITest, PassageRateViewShowsThePercentage) {
  // The rate view works without Active having been called, so it does not depend on the counter
  // being shown.
  ui->ShowRingPassedRate(57);
  EXPECT_TRUE(ui->ringPassageRateView->activeSelf());
  EXPECT_EQ(ui->ringPassageRateViewText->text(), "57%");
  ui->HideRingPassedRate();
  EXPECT_FALSE(ui->ringPassageRateView->activeSelf());
}

}  // namespace
