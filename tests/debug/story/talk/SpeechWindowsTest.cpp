// The speech windows of the shipped talk scenes: which window a line opens, the view check
// that pops a window out and back, the type-out rate by language and the headset's focus.
#include <gtest/gtest.h>

#include "core/localize/LocalizeManager.h"
#include "engine/Engine.h"
#include "engine/Find.h"
#include "story/talk/AdvWindowsManager.h"
#include "story/talk/TalkManager.h"
#include "tests/debug/story/cinematics/StillTalk.h"

namespace {

using Talk::AdvWindowController;
using Talk::InSightChecker;

// The talk is held still: its rows would open windows of their own.
class SpeechWindowsTest : public story_testing::StillTalk {
 protected:
  // The base set-up comes first, because the manager searched for here belongs to the scene it
  // loads.
  void SetUp() override {
    StillTalk::SetUp();
    // A fatal assertion in the base set-up leaves only that function, so without this check the
    // lines below would go on with a scene that never came up.
    if (HasFatalFailure()) return;
    windows = engine::FindObjectOfType<Talk::AdvWindowsManager>(true);
    ASSERT_NE(windows, nullptr);
    // The tests index the windows as 0 and 1 without a check of their own, so the count is pinned
    // here.
    ASSERT_EQ(windows->controllers.size(), 2u);
    // The row timer has run out, so a window in view lets the trigger through.
    talk->currentBlockerTimer = 0;
    // Both checkers measure from this plain object instead of the scene's camera, so a test turns
    // the view just by setting a rotation.
    view = engine::GameObject::Create("TestView");
    for (auto& w : windows->controllers) w->inSighySightChecker->mainCamera = engine::Ref<engine::Transform>(view->transform());
  }
  // Takes 0 or 1 only; the index is not checked.
  AdvWindowController* Window(int i) const { return windows->controllers[static_cast<size_t>(i)].get(); }
  // Counts the flags, not what is still visible: a window that is shrinking away already counts as
  // closed.
  int OpenCount() const {
    int n = 0;
    for (auto& w : windows->controllers) n += w->isActive ? 1 : 0;
    return n;
  }
  // Turns the view about the vertical axis, `degrees` away from the window's body.
  void LookAway(AdvWindowController* w, float degrees) {
    // The offset is multiplied on the right, so it turns within the frame that already faces the
    // window: 0 looks straight at it, and 40 and -40 look equally far past either side. The frames
    // at the end let the checker see the new rotation before the caller reads its result.
    const engine::Vector3 to = w->windowsTransform->position() - view->transform()->position();
    const engine::Quaternion at = engine::Quaternion::LookRotation(to);
    view->transform()->SetRotation(at * engine::Quaternion::AngleAxis(degrees, engine::Vector3::up()));
    RunFrames(2);
  }
  // Matches whole log lines over the entire log, so the tests compare a count with one taken
  // earlier rather than with a fixed number.
  int Lines(const std::string& text) const {
    int n = 0;
    for (const std::string& t : log.Texts()) n += t == text ? 1 : 0;
    return n;
  }
  Talk::AdvWindowsManager* windows = nullptr;
  engine::GameObject* view = nullptr;
};

// Only the text may change here. An unchanged count of "OnActivate" shows that the window was
// kept, not closed and opened again, which the flags alone could not tell.
TEST_F(SpeechWindowsTest, TheSameSpeakerAtTheSamePlaceKeepsTheWindow) {
  windows->SetNewData(1, {0.9f, 0, 0.6f}, "Mirt", "Hello.");
  RunFrames(1);
  ASSERT_TRUE(Window(0)->isActive);
  const int opened = Lines("OnActivate");
  windows->SetNewData(1, {0.9f, 0, 0.6f}, "Mirt", "Again.");
  RunFrames(1);
  EXPECT_TRUE(Window(0)->isActive);
  EXPECT_FALSE(Window(1)->isActive);
  EXPECT_EQ(Window(0)->talkText->text(), "Again.");
  EXPECT_EQ(Lines("OnActivate"), opened);
}

// The flags swap inside the call, before a frame has run; the scales follow over time. The checks
// fall at 0.15 s, with both windows in motion, and at 0.45 s, with both at rest.
TEST_F(SpeechWindowsTest, AnotherPlaceFliesTheOldWindowOutAsANewOneOpens) {
  windows->SetNewData(1, {0.9f, 0, 0.6f}, "Mirt", "Here.");
  RunSeconds(0.4);
  EXPECT_NEAR(Window(0)->windowsTransform->localScale().x, 1.0f, 1e-4f);
  windows->SetNewData(1, {-0.9f, 0, 0.6f}, "Mirt", "There.");
  // No frame runs between the new line and these checks, so the text must already be in the second
  // window while it is still growing.
  EXPECT_FALSE(Window(0)->isActive);
  EXPECT_TRUE(Window(1)->isActive);
  EXPECT_EQ(Window(1)->talkText->text(), "There.");
  RunSeconds(0.15);
  // Half way: the old window shrinks towards where it leaves as the new one grows.
  const float oldScale = Window(0)->windowsTransform->localScale().x;
  const float newScale = Window(1)->windowsTransform->localScale().x;
  EXPECT_GT(oldScale, 0.0f);
  EXPECT_LT(oldScale, 1.0f);
  EXPECT_GT(newScale, 0.0f);
  // The old window leaves upwards, so in mid-flight it is above the point it grew from.
  EXPECT_GT(Window(0)->windowsTransform->position().y, Window(0)->appearFrom->position().y);
  RunSeconds(0.3);
  EXPECT_EQ(Window(0)->windowsTransform->localScale().x, 0.0f);
  EXPECT_NEAR(Window(1)->windowsTransform->localScale().x, 1.0f, 1e-4f);
  // The closed window is back where it grows from.
  EXPECT_NEAR(engine::Vector3::Distance(Window(0)->windowsTransform->position(), Window(0)->appearFrom->position()), 0,
              1e-4f);
}

// The speaker and place are the same in both lines, which would normally keep the window. After
// Init() nothing is open to keep, so exactly one more "OnActivate" must follow.
TEST_F(SpeechWindowsTest, ALineAfterTheWindowsClosedOpensAFreshWindow) {
  windows->SetNewData(1, {0.9f, 0, 0.6f}, "Mirt", "One.");
  windows->Init();
  EXPECT_EQ(OpenCount(), 0);
  const int opened = Lines("OnActivate");
  windows->SetNewData(1, {0.9f, 0, 0.6f}, "Mirt", "Two.");
  EXPECT_EQ(OpenCount(), 1);
  EXPECT_EQ(Lines("OnActivate"), opened + 1);
}

TEST_F(SpeechWindowsTest, NoSpeakerOrNoFreeWindowOpensNothing) {
  windows->SetNewData(1, {0.9f, 0, 0.6f}, "Mirt", "One.");
  // Speaker 0 stands for nobody: the line not only opens nothing, it also closes the window left
  // by the line before.
  windows->SetNewData(0, {0.9f, 0, 0.6f}, "", "Nobody.");
  EXPECT_EQ(OpenCount(), 0);
  // Both open at once (designers' slip or a debug stepper): the next line closes them and opens none.
  Window(0)->OnActivateWindow();
  // With both windows active there is no closed one to hand the next line to, even though its
  // speaker and place are valid.
  Window(1)->OnActivateWindow();
  windows->SetNewData(2, {-0.9f, 0, 0.6f}, "Pelva", "Three.");
  EXPECT_EQ(OpenCount(), 0);
}

TEST_F(SpeechWindowsTest, IconsAreTakenByIdAndAMissingOneShowsNone) {
  windows->SetNewData(3, {0.9f, 0, 0.6f}, "Orvy", "Hi.");
  ASSERT_NE(Window(0)->charaIcon->sprite, nullptr);
  // Ids start at 1 and the icons at 0, so speaker 3 takes icons[2].
  EXPECT_EQ(Window(0)->charaIcon->sprite, windows->icons[2]);
  // Two icons leave only indexes 0 and 1, so id 3 now points past the end. The line must still
  // open its window, with an empty icon.
  windows->icons.resize(2);
  windows->SetNewData(3, {-0.9f, 0, 0.6f}, "Orvy", "Hi.");
  EXPECT_EQ(Window(1)->charaIcon->sprite, nullptr);
}

// The two limits differ, so the result at 25° depends on the way there: after 40° the window stays
// out, after 15° it stays in. The order of the steps is therefore part of the test, and the last
// one tries the other side.
TEST_F(SpeechWindowsTest, LookingAwayPopsTheWindowOutAndOnlyLookingBackCloseBringsItIn) {
  windows->SetNewData(1, {0.9f, 0, -1.0f}, "Mirt", "Look at me.");
  AdvWindowController* w = Window(0);
  InSightChecker* checker = w->inSighySightChecker.get();
  LookAway(w, 0);
  EXPECT_TRUE(checker->isInSight);
  EXPECT_TRUE(talk->IsUnlockable);
  EXPECT_TRUE(checker->advUIAnim->GetBool("isOpen"));
  struct Step {
    float degrees;
    bool inSight;
  };
  // The way out is past about 32°, the way back only inside about 18°.
  for (const Step s : {Step{40, false}, Step{25, false}, Step{15, true}, Step{25, true}, Step{-40, false}}) {
    LookAway(w, s.degrees);
    EXPECT_EQ(checker->isInSight, s.inSight) << s.degrees << "°";
    EXPECT_EQ(talk->IsUnlockable, s.inSight) << s.degrees << "°";
    EXPECT_EQ(checker->advUIAnim->GetBool("isOpen"), s.inSight) << s.degrees << "°";
  }
}

TEST_F(SpeechWindowsTest, PoppedOutTheTriggerWaitsForTheVoice) {
  windows->SetNewData(1, {0.9f, 0, -1.0f}, "Mirt", "Listen.");
  AdvWindowController* w = Window(0);
  LookAway(w, 0);
  // The baseline: with the row timer at 0 and the window in view the talk can be unlocked, so the
  // later change comes from turning 40° away.
  ASSERT_TRUE(talk->IsUnlockable);
  LookAway(w, 40);
  EXPECT_FALSE(talk->IsUnlockable);
}

TEST_F(SpeechWindowsTest, AWindowStraightAboveGoesToTheUpAnchorWithTheArrowUp) {
  windows->SetNewData(1, {0.9f, 0, -1.0f}, "Mirt", "Up here.");
  AdvWindowController* w = Window(0);
  InSightChecker* checker = w->inSighySightChecker.get();
  LookAway(w, 0);
  // Straight down, at right angles to the window above.
  const engine::Vector3 to = w->windowsTransform->position() - view->transform()->position();
  // Looking straight down, the usual up vector would be parallel to the view direction and leave
  // the roll undefined. The level direction to the window serves as up instead, which puts the
  // window beyond the top edge of the view.
  const engine::Vector3 flat = engine::Vector3{to.x, 0, to.z}.normalized();
  view->transform()->SetRotation(engine::Quaternion::LookRotation(engine::Vector3{0, -1, 0}, flat));
  // The anchor and the arrow get time to arrive, since their end positions are compared below.
  RunSeconds(0.5);
  EXPECT_FALSE(checker->isInSight);
  EXPECT_EQ(checker->currentDirection, InSightChecker::DIRECTION::UP);
  EXPECT_NEAR(checker->arrowRect->localEulerAngles().z, 90.0f, 1e-3f);
  auto* anchor = checker->_outsight.get();
  ASSERT_NE(anchor, nullptr);
  // The anchor's positions are indexed by the direction's own value, so the order of the enum and
  // of this list must agree.
  const engine::Vector3 up = anchor->positons[static_cast<size_t>(InSightChecker::DIRECTION::UP)];
  EXPECT_NEAR(engine::Vector3::Distance(anchor->transform()->localPosition(), up), 0, 1e-4f);
}

TEST_F(SpeechWindowsTest, TheSideOfTheViewFollowsTheCrossProduct) {
  struct Case {
    engine::Vector3 axis;
    InSightChecker::DIRECTION side;
  };
  for (const Case c : {Case{{1, 0, 0}, InSightChecker::DIRECTION::DOWN}, Case{{-1, 0.2f, 0}, InSightChecker::DIRECTION::UP},
                       Case{{0.1f, 1, 0}, InSightChecker::DIRECTION::RIGHT},
                       Case{{0.1f, -1, 0}, InSightChecker::DIRECTION::LEFT},
                       // Straight at the window: no side, and no NaN.
                       Case{{0, 0, 0}, InSightChecker::DIRECTION::DOWN}}) {
    // In the mixed cases the larger component decides: for {-1, 0.2} it is x, and negative means
    // UP; for {0.1, 1} it is y, and positive means RIGHT.
    EXPECT_EQ(InSightChecker::CheckDirection(c.axis), c.side) << c.axis.x << "," << c.axis.y;
  }
}

// Five positions make 0 to 4 the valid indexes, so 5 is the first one outside. The refused call
// must log its error and leave the anchor where it was.
TEST_F(SpeechWindowsTest, AnAnchorBeyondTheFiveIsRefused) {
  auto* anchor = Window(0)->inSighySightChecker->_outsight.get();
  ASSERT_NE(anchor, nullptr);
  ASSERT_EQ(anchor->positons.size(), 5u);
  const engine::Vector3 before = anchor->transform()->localPosition();
  anchor->SetPositon(5);
  EXPECT_TRUE(log.Contains("規定にない数字が指定されてます"));
  EXPECT_EQ(anchor->transform()->localPosition(), before);
}

TEST_F(SpeechWindowsTest, EnglishTypesOutAtTheSpeedReadRate) {
  struct Case {
    int language;
    bool fast;
  };
  for (const Case c : {Case{LocalizeManager::kJapanese, false}, Case{LocalizeManager::kEnglish, true}}) {
    GameInstance::LocalizeManager()->SetCurrentTextLanguage(c.language);
    // Closes the window of the previous pass; otherwise the same speaker and place would reuse it.
    windows->Init();
    windows->SetNewData(1, {0.9f, 0, 0.6f}, "Mirt", "A line to read.");
    AdvWindowController* w = windows->OpenWindow();
    ASSERT_NE(w, nullptr);
    // No frame has run since the line was set, so it must still be typing out.
    EXPECT_TRUE(w->talkText->isReading());
    EXPECT_EQ(w->talkText->isFastReading(), c.fast) << c.language;
  }
}

// The icon is hidden from the moment the line is set, still hidden at 0.2 s, and back by 1.8 s.
TEST_F(SpeechWindowsTest, TheKeyIconShowsAgainOnceTheLineHasTypedOut) {
  windows->SetNewData(1, {0.9f, 0, 0.6f}, "Mirt", "Wait for the end of me.");
  AdvWindowController* w = Window(0);
  EXPECT_FALSE(w->keyIcon->activeSelf());
  RunSeconds(0.2);
  EXPECT_FALSE(w->keyIcon->activeSelf());
  RunSeconds(1.6);
  EXPECT_TRUE(w->keyIcon->activeSelf());
}

TEST_F(SpeechWindowsTest, LosingFocusHidesTheWindowsAndFocusBringsThemBack) {
  windows->SetNewData(1, {0.9f, 0, 0.6f}, "Mirt", "Still there?");
  // One window's base scale serves for both below, so the two are expected to share it.
  const engine::Vector3 base = Window(0)->baseScale;
  engine::Engine::SetApplicationFocus(false);
  // Focus acts within the call, with no frame run in between, and on both windows, whether or not
  // they hold a line.
  for (auto& w : windows->controllers) EXPECT_EQ(w->transform()->localScale(), engine::Vector3::zero());
  engine::Engine::SetApplicationFocus(true);
  for (auto& w : windows->controllers) EXPECT_EQ(w->transform()->localScale(), base);
}

}  // namespace
