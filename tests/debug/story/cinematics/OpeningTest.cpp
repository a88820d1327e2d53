// The shipped opening as the scene flow plays it: the book sequence and its white, the headset
// pausing everything, debug mode, short and never-ready videos, and the way into the first talk.
#include <gtest/gtest.h>

#include <cmath>

#include "core/sceneflow/BaseMasterSceneManager.h"
#include "engine/Find.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/vr/VRRuntime.h"
#include "story/cinematics/OpningManager.h"
#include "support/debug/GameFixture.h"

namespace {

using engine::Vector3;

// Plays the opening through the real scene change and follows the video, the book, the white and
// the time scale from outside. Tests that alter the manager's settings use LoadOpening, which
// returns while the load is still going on; the others use StartOpening, which waits for its end.
// RunToBook then plays on to the moment from which the book's times are counted. Taking off the
// headset is simulated through VRRuntime, and the pause it causes acts on the time scale shared by
// the whole engine.
class OpeningTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartGame();
    ASSERT_TRUE(RunUntilLoaded());
  }
  void TearDown() override {
    // The time scale is global and a test may end while paused at 0, so it is put back before the
    // base fixture cleans up.
    engine::Time::SetTimeScale(1);
    GameFixture::TearDown();
  }
  // Asks for the opening and returns its manager once the scene is there, before it starts:
  // a test may change the manager's settings then.
  OpningManager* LoadOpening() {
    // The scene is asked for as ja_JP, while the log and the current scene type of these tests
    // show it as en_US.
    gm()->MasterSceneLoad(ISMS_SceneType::MS_Opning_ja_JP, SC_SceneType::None, true);
    OpningManager* m = nullptr;
    RunUntil([&] { return (m = engine::FindObjectOfType<OpningManager>(true)) != nullptr; });
    return m;
  }
  OpningManager* StartOpening() {
    OpningManager* m = LoadOpening();
    if (m) RunUntilLoaded();
    return m;
  }
  // Plays until the book sequence starts (the frame it starts in is T).
  bool RunToBook(OpningManager* m) { return RunUntil([&] { return m->isBookAnimation; }, 72 * 90); }
  float WhiteAlpha(OpningManager* m) const { return m->fadeOutWhite->color.a; }
  Vector3 BookPosition(OpningManager* m) const { return m->book->transform()->position(); }
  // The scene type alone does not prove arrival, so the load must be over as well.
  bool InTalk() const { return gm()->currentMasterSceneType == ISMS_SceneType::MS_Adventure_en_US && !gm()->IsLoading; }
  // Counts lines that consist of exactly this text, one for each scene change begun.
  int ChangesStarted() const {
    int n = 0;
    for (const auto& l : log.Lines())
      if (l.text == "MasterSceneLoad 開始") ++n;
    return n;
  }
};

// Compares axis by axis; a tolerance of 0 asks for equal values, which the pause test uses to
// prove that the book stands still.
void ExpectNear(Vector3 a, Vector3 b, float tolerance, const char* what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST_F(OpeningTest, TheShippedSceneHasEveryPartTheManagerUses) {
  OpningManager* m = LoadOpening();
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->videoPlayer);
  ASSERT_TRUE(m->videoPlayer->clip);
  EXPECT_DOUBLE_EQ(m->videoPlayer->length(), 68.0);
  ASSERT_TRUE(m->screen);
  EXPECT_NE(m->screen->sharedMaterial(), nullptr);
  ASSERT_TRUE(m->book);
  ASSERT_TRUE(m->fadeOutWhite);
  EXPECT_EQ(m->fadeOutWhite->gameObject()->tag(), "TrackingObject/Head") << "the white must stay before the eyes";
  ASSERT_TRUE(RunUntilLoaded());
  RunSeconds(1);
  EXPECT_FALSE(m->book->activeSelf());
  EXPECT_FLOAT_EQ(m->screenMaterial->GetColor("_BaseColor").a, 1.0f) << "the screen shows once the video is ready";
}

TEST_F(OpeningTest, TheBookFliesInBetweenTwoWhiteFades) {
  OpningManager* m = StartOpening();
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(RunToBook(m));
  const double t = engine::Time::timeAsDouble();
  const Vector3 start{0, 0.8f, 2}, end{0, 1.2f, 0.95f};
  // Runs only the time left until T + offset, so frames run over by earlier steps do not add up.
  auto runTo = [&](double offset) { RunSeconds(t + offset - engine::Time::timeAsDouble()); };

  EXPECT_FALSE(m->book->activeSelf());
  EXPECT_LT(WhiteAlpha(m), 0.1f);

  // The first white is full and the book appears where it starts (its circular ease-out
  // moves it a tenth of the way in its first frame).
  ASSERT_TRUE(RunUntil([&] { return m->book->activeSelf(); }, 72));
  // The allowed error is one and a half frames, about 0.02 s.
  EXPECT_NEAR(engine::Time::timeAsDouble() - t, 0.5, 1.5 / 72);
  EXPECT_GT(WhiteAlpha(m), 0.95f);
  ExpectNear(BookPosition(m), start, 0.15f, "T + 0.5");
  ExpectNear(m->videoPlayer->transform()->position(), OpningManager::OutOfSightPosition, 0.01f, "the screen");

  runTo(1.0);  // half a second of circular ease-out; the second white has just begun over the fade back
  // The book flies for 3 s from T + 0.5, so at T + 1 a sixth of the time is gone: sqrt(1 -
  // (5/6)^2) is about 0.55. It is then near y 1.02 and z 1.42.
  const float eased = std::sqrt(1.0f - std::pow(1.0f - 0.5f / 3.0f, 2.0f));
  ExpectNear(BookPosition(m), start + (end - start) * eased, 0.03f, "T + 1");
  // The fade back is still strong by its own value, yet the white shows the second fade, which has
  // only just begun.
  EXPECT_GT(m->fadeInAnimationAlphaNum, 0.6f);
  EXPECT_LT(WhiteAlpha(m), 0.05f) << "the second fade is drawn after the fade back";

  runTo(2.0);
  EXPECT_NEAR(WhiteAlpha(m), m->fadeOutAnimationPart2AlphaNum, 1e-6f);
  EXPECT_LT(m->fadeInAnimationAlphaNum, WhiteAlpha(m));

  runTo(4.05);  // the second white is full and the book is gone
  EXPECT_FLOAT_EQ(WhiteAlpha(m), 1.0f);
  EXPECT_FALSE(m->book->activeSelf());
  ExpectNear(BookPosition(m), end, 1e-3f, "T + 4");
  // Facing directions are compared because one and the same turn can be written as two quaternions
  // of opposite sign.
  const Vector3 forward = m->book->transform()->rotation() * Vector3::forward();
  const Vector3 wanted = engine::Quaternion::Euler(80, 180, 0) * Vector3::forward();
  ExpectNear(forward, wanted, 1e-3f, "the book's turn");
}

TEST_F(OpeningTest, AHeadsetTakenOffFreezesTheSequenceUntilASecondAfterItIsBack) {
  OpningManager* m = StartOpening();
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(RunToBook(m));
  RunSeconds(0.75);  // between the first white's end and the delayed start of the second
  engine::VRRuntime::SetHMDMounted(false);
  RunFrames(1);
  EXPECT_TRUE(m->isPauseByDeviceOperation);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  RunSeconds(0.5);  // the delayed call puts the second white (at 0) over the fade back
  EXPECT_EQ(WhiteAlpha(m), 0.0f);
  const double video = m->videoPlayer->time();
  // The values to hold are taken only after the delayed call has changed the white; the following
  // three seconds must leave them alone.
  const Vector3 book = BookPosition(m);
  const float white = WhiteAlpha(m);
  RunSeconds(3);
  EXPECT_DOUBLE_EQ(m->videoPlayer->time(), video);
  ExpectNear(BookPosition(m), book, 0, "paused");
  EXPECT_EQ(WhiteAlpha(m), white);
  EXPECT_EQ(m->fadeOutAnimationPart2AlphaNum, 0.0f) << "the second white may start while paused but not advance";

  engine::VRRuntime::SetHMDMounted(true);
  // The two waits enclose the resume: still paused at 0.9 s after the headset is back, running
  // again at 1.1 s.
  RunSeconds(0.9);
  EXPECT_TRUE(m->isPauseByDeviceOperation);
  EXPECT_DOUBLE_EQ(m->videoPlayer->time(), video);
  RunSeconds(0.2);
  EXPECT_FALSE(m->isPauseByDeviceOperation);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  RunSeconds(0.5);
  EXPECT_GT(m->videoPlayer->time(), video);
  EXPECT_NE(BookPosition(m).z, book.z);
  EXPECT_GT(m->fadeOutAnimationPart2AlphaNum, 0.0f);
}

TEST_F(OpeningTest, FocusLostAndBackWithinHalfASecondResumesHalfASecondAfterTheRegain) {
  OpningManager* m = StartOpening();
  ASSERT_NE(m, nullptr);
  RunSeconds(5);
  engine::VRRuntime::SetInputFocus(false);
  RunSeconds(0.3);
  engine::VRRuntime::SetInputFocus(true);
  RunFrames(1);
  const double video = m->videoPlayer->time();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // With the single frame before it this makes about 0.41 s since the regain but 0.71 s since the
  // loss. Being still paused shows that the half second counts from the regain; the next wait
  // takes it to 0.61 s.
  RunSeconds(0.4);
  EXPECT_TRUE(m->isPauseByDeviceOperation);
  EXPECT_DOUBLE_EQ(m->videoPlayer->time(), video);
  RunSeconds(0.2);
  EXPECT_FALSE(m->isPauseByDeviceOperation);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  RunFrames(2);
  EXPECT_GT(m->videoPlayer->time(), video);
}

TEST_F(OpeningTest, AnUnmountWithoutAMountLeavesTheGamePaused) {
  OpningManager* m = StartOpening();
  ASSERT_NE(m, nullptr);
  RunSeconds(2);
  engine::VRRuntime::SetHMDMounted(false);
  // The wait is longer than the 68 s video, so an opening that kept playing would have ended and
  // left for the talk.
  RunSeconds(120);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_FALSE(m->hasEnded());
  EXPECT_EQ(gm()->currentMasterSceneType, ISMS_SceneType::MS_Opning_en_US);
}

TEST_F(OpeningTest, DebugModeStartsTheBookAboutTwoPointSevenSecondsIn) {
  OpningManager* m = LoadOpening();
  ASSERT_NE(m, nullptr);
  m->isDebugMode = true;
  // The time is measured from the first playing frame, which keeps the video's preparation out of
  // the 2.7 s.
  ASSERT_TRUE(RunUntil([&] { return m->videoPlayer->isPlaying(); }));
  const double playing = engine::Time::timeAsDouble();
  ASSERT_TRUE(RunToBook(m));
  EXPECT_NEAR(engine::Time::timeAsDouble() - playing, 2.7, 0.05);
}

TEST_F(OpeningTest, AClipShorterThanTheBookPointGoesToTheTalkWithoutTheBook) {
  OpningManager* m = LoadOpening();
  ASSERT_NE(m, nullptr);
  // The clip is replaced before the opening starts. At 30 s it ends before the point where the
  // book would begin, and the end of the video alone must lead to the talk.
  m->videoPlayer->SetClip(std::make_shared<engine::VideoClip>("short", 30.0));
  ASSERT_TRUE(RunUntil([&] { return InTalk(); }, 72 * 60));
  EXPECT_TRUE(log.Contains("MS_Opning_en_US => MS_Adventure_en_US"));
  EXPECT_TRUE(log.Contains("loadedScene(2) : SC_Tutorial_00_GoScene"));
  EXPECT_FALSE(log.ContainsSubstring("OpningManager:"));
}

TEST_F(OpeningTest, TheEndLoadsTheFirstTalkOnce) {
  OpningManager* m = StartOpening();
  ASSERT_NE(m, nullptr);
  // Counted after the opening has loaded, so its own change is already included and exactly one
  // more may follow.
  const int before = ChangesStarted();
  ASSERT_TRUE(RunUntil([&] { return InTalk(); }, 72 * 80));
  // Gives a second, unwanted change time to appear in the log.
  RunSeconds(5);
  EXPECT_EQ(ChangesStarted(), before + 1);
  EXPECT_TRUE(log.Contains("Adv_SceneInit"));
}

TEST_F(OpeningTest, AHeadsetTakenOffAfterTheEndLeavesTheTalkRunning) {
  OpningManager* m = StartOpening();
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(RunUntil([&] { return m->hasEnded(); }, 72 * 80));
  engine::VRRuntime::SetHMDMounted(false);  // the change is already under way
  RunFrames(1);
  // The headset still stops time at this point. The talk must arrive all the same and set the
  // scale back to 1, although the headset is never put on again.
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  ASSERT_TRUE(RunUntil([&] { return InTalk(); }, 72 * 30));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(OpeningTest, AVideoThatNeverGetsReadyIsGivenUpAfterTenSeconds) {
  OpningManager* m = LoadOpening();
  ASSERT_NE(m, nullptr);
  // A preparation of a million seconds never ends within the test, so only the manager's own time
  // limit can move things on.
  m->videoPlayer->prepareSeconds = 1e6;
  ASSERT_TRUE(RunUntilLoaded());
  const double started = engine::Time::unscaledTimeAsDouble();
  ASSERT_TRUE(RunUntil([&] { return m->hasEnded(); }, 72 * 30));
  // The clock starts when the load is reported as over, which need not be the frame the manager
  // starts waiting in; the tolerance covers the difference.
  EXPECT_NEAR(engine::Time::unscaledTimeAsDouble() - started, 10.0, 0.6);
  EXPECT_TRUE(log.ContainsSubstring("the opening video did not prepare within 10 s"));
  ASSERT_TRUE(RunUntil([&] { return InTalk(); }, 72 * 30));
  EXPECT_TRUE(log.Contains("loadedScene(2) : SC_Tutorial_00_GoScene"));
}

}  // namespace
