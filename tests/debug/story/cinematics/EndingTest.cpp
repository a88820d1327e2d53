// The shipped ending as the scene flow plays it: the order and times of its parts, the
// slideshow, the avatar's photo, the texts' fit to the view, and the way back to the title.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/save/SaveDataManager.h"
#include "engine/Application.h"
#include "engine/Find.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "story/cinematics/EndingManager.h"
#include "support/debug/GameFixture.h"
#include "support/ToolOutput.h"

namespace {

namespace fs = std::filesystem;
using Ending::EndingManager;

// Loads the ending through the real scene change and reads the public state of its manager and
// parts while the game runs. StartEnding sets the zero of the clock and empties the log, so it
// comes before Since, TimeWhen and the searches for the title. TimeWhen itself plays the game
// forward, so a test has to ask for its moments in the order they happen. Other tests stop at
// LoadEnding to change or inspect the parts before the load has finished.
class EndingTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartGame();
    ASSERT_TRUE(RunUntilLoaded());
  }
  static void SetAvatar(std::uint8_t body, std::uint8_t hair, std::uint8_t skin) {
    const std::uint8_t avatar[6] = {body, hair, skin, 10, 20, 30};
    GameInstance::SaveDataManager()->SetAvatarSelectData(avatar);
  }
  // Asks for the ending and returns its manager as soon as the scene is there.
  EndingManager* LoadEnding(ISMS_SceneType scene = ISMS_SceneType::MS_Ending_SinglePlayer_ja_JP) {
    // The ending already shown, if any, stays until the change has unloaded it.
    engine::Ref<EndingManager> old(engine::FindObjectOfType<EndingManager>(true));
    gm()->MasterSceneLoad(scene, SC_SceneType::None, true);
    EndingManager* m = nullptr;
    // The search also finds the outgoing manager, so a non-null result is not enough: the
    // reference to the old one has to be empty as well. On a first load it is empty from the start
    // and the first manager found is taken.
    RunUntil([&] {
      m = engine::FindObjectOfType<EndingManager>(true);
      return m && !old;
    });
    return m;
  }
  // Plays until the credits start scrolling; the times of the test count from that frame.
  EndingManager* StartEnding() {
    EndingManager* m = LoadEnding();
    // A null return covers both a scene that never came and credits that never began to scroll, so
    // callers assert on it before going on.
    if (!m || !RunUntil([&] { return m->endingText->isScroll; })) return nullptr;
    start_ = engine::Time::timeAsDouble();
    // The load of the ending has logged its own start and scene change. With those lines gone, a
    // later match can only come from the way out of the ending.
    log.Clear();
    return m;
  }
  // Inactive sources are searched too. The volume is compared exactly, which works for 0.5 because
  // a float holds it without rounding, and a spatial blend of 0 demands sound that does not depend
  // on where the player stands.
  static bool Playing(const std::string& clip, float volume) {
    for (auto* source : engine::FindObjectsOfType<engine::AudioSource>(true))
      if (source->isPlaying() && source->clip() && source->clip()->name() == clip && source->volume == volume &&
          source->spatialBlend == 0)
        return true;
    return false;
  }
  double Since() const { return engine::Time::timeAsDouble() - start_; }
  // Runs until the condition holds and gives the time since the start; -1 if it never did.
  double TimeWhen(const std::function<bool()>& done, double maxSeconds = 300) {
    // The limit is counted in frames at 72 a second, so the default 300 s is 21600 frames. The
    // condition is checked frame by frame, so a moment may be seen about 0.014 s late, which the
    // tolerances of the callers allow for. The -1 lies far from the expected times and makes their
    // checks fail.
    if (!RunUntil(done, static_cast<int>(maxSeconds * 72))) return -1;
    return Since();
  }
  bool AskedForTitle() const { return log.ContainsSubstring("=> MS_TitleScreen_en_US"); }
  // A missing renderer or sprite gives an empty name, so the comparison fails with a readable
  // message instead of crashing.
  std::string PhotoName(EndingManager* m) const {
    auto* r = m->endingPhoto->photoSpriteRenderer;
    return r && r->sprite ? r->sprite->name : "";
  }
  double start_ = 0;
};

TEST_F(EndingTest, TheShippedScenesHaveEveryPart) {
  for (auto scene : {ISMS_SceneType::MS_Ending_SinglePlayer_ja_JP, ISMS_SceneType::MS_Ending_SinglePlayer_en_US}) {
    SCOPED_TRACE(engine::ToInt(scene));
    EndingManager* m = LoadEnding(scene);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->endingText && m->endingTextBacker && m->endingImageManager && m->endingLogo && m->endingPhoto);
    // The casts give the two texts their common base type, which lets one loop check both.
    for (auto* text : {static_cast<Ending::EndingScroll*>(m->endingText.get()),
                       static_cast<Ending::EndingScroll*>(m->endingTextBacker.get())}) {
      auto* mesh = text->gameObject()->transform()->Find("Text");
      ASSERT_NE(mesh, nullptr);
      ASSERT_NE(mesh->gameObject()->GetComponent<engine::TextMesh>(), nullptr);
      EXPECT_FALSE(mesh->gameObject()->GetComponent<engine::TextMesh>()->text().empty());
    }
    const auto& images = m->endingImageManager->endingImageArray;
    EXPECT_EQ(images.size(), 20u);
    for (const auto& image : images) {
      ASSERT_TRUE(image);
      EXPECT_NE(image->GetComponent<engine::Renderer>(), nullptr);
    }
    EXPECT_NE(m->endingLogo->GetComponent<engine::SpriteRenderer>(), nullptr);
    ASSERT_EQ(m->endingPhoto->spriteArray.size(), 12u) << "a photo for every hair and skin pair";
    // Hair is the outer index with three skins to each: hair 2 with skin 1 is element 2 * 3 + 1 =
    // 7, and hair 3 with skin 2 is element 11, the last of the twelve.
    for (int hair = 0; hair < 4; ++hair)
      for (int skin = 0; skin < 3; ++skin)
        EXPECT_EQ(m->endingPhoto->spriteArray[size_t(hair * 3 + skin)]->name,
                  "SP_EndingPhoto_Hair" + std::to_string(hair) + "_Skin" + std::to_string(skin));
    ASSERT_NE(m->endingPhoto->backerSprite, nullptr);
    ASSERT_TRUE(m->endingPhoto->photo);
    EXPECT_NE(m->endingPhoto->photo->GetComponent<engine::SpriteRenderer>(), nullptr);
    // The load has to finish before the next round asks for the other language's scene.
    ASSERT_TRUE(RunUntilLoaded());
  }
}

TEST_F(EndingTest, ThePartsFollowEachOtherAndTheTitleComesAfterTwoHundredAndFiftyEightSeconds) {
  // Where the last talk left the player.
  gm()->PlayerObject->transform()->SetPositionAndRotation({4, 0, -3}, engine::Quaternion::Euler(0, 90, 0));
  EndingManager* m = StartEnding();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->endingText->gameObject()->activeSelf());
  EXPECT_FALSE(m->endingTextBacker->gameObject()->activeSelf());
  ASSERT_TRUE(gm()->PlayerObject);
  const engine::Transform* player = gm()->PlayerObject->transform();
  EXPECT_EQ(player->position(), (engine::Vector3{0, 0, 0})) << "the player watches from the origin";
  EXPECT_NEAR(engine::Quaternion::Angle(player->rotation(), engine::Quaternion::identity()), 0.0f, 1e-3f);
  RunFrames(1);
  EXPECT_TRUE(Playing("BGM_Ending", 0.5f));

  // Each text scrolls for 120 s and the second starts as the first stops, so the scrolls end at
  // 120 s and 240 s.
  EXPECT_NEAR(TimeWhen([&] { return !m->endingText->isScroll; }), 120.0, 0.05);
  EXPECT_TRUE(m->endingTextBacker->isScroll);
  RunFrames(1);
  EXPECT_TRUE(Playing("BGM_Opening", 0.5f));
  EXPECT_FALSE(Playing("BGM_Ending", 0.5f)) << "the credits' music has just ended";
  EXPECT_NEAR(m->endingText->transform()->position().y, 148.5f, 0.05f) << "the credits stop where they end";

  EXPECT_NEAR(TimeWhen([&] { return !m->endingTextBacker->isScroll; }), 240.0, 0.05);
  EXPECT_TRUE(m->endingLogo->gameObject()->activeSelf());
  // From 240 s the logo takes 2 s to fade in, stays for 3 s and takes 2 s to fade out: 242, 245
  // and 247. The photo follows a second later.
  EXPECT_NEAR(TimeWhen([&] { return m->endingLogo->alphaNum >= 1; }), 242.0, 0.1);
  EXPECT_NEAR(TimeWhen([&] { return m->endingLogo->alphaNum < 1; }), 245.0, 0.1);
  EXPECT_NEAR(TimeWhen([&] { return !m->endingLogo->gameObject()->activeSelf(); }), 247.0, 0.1);
  EXPECT_FALSE(m->endingPhoto->photo->activeSelf());
  EXPECT_NEAR(TimeWhen([&] { return m->endingPhoto->photo->activeSelf(); }), 248.0, 0.1);
  EXPECT_NEAR(TimeWhen([&] { return m->endingPhoto->alphaNum >= 1; }), 250.0, 0.1);
  // The photo is fully visible at 250 s, yet its ten seconds count from its appearance at 248 s,
  // so the title is asked for at 258 s.
  EXPECT_FALSE(AskedForTitle()) << "the title waits for the photo's ten seconds, not its fade";
  // This is the first scene change logged since StartEnding emptied the log, so the match marks
  // the moment the ending asks to leave.
  EXPECT_NEAR(TimeWhen([&] { return log.ContainsSubstring("MasterSceneLoad 開始"); }), 258.0, 0.1);
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_TRUE(log.Contains("MS_Ending_SinglePlayer_en_US => MS_TitleScreen_en_US"));
}

TEST_F(EndingTest, PicturesStartEveryFiveSecondsFadeStayAndFade) {
  EndingManager* m = StartEnding();
  ASSERT_NE(m, nullptr);
  auto& images = m->endingImageManager->endingImageArray;
  Ending::EndingImage* first = images[0].get();
  EXPECT_NEAR(TimeWhen([&] { return first->gameObject()->activeSelf(); }), 5.0, 0.05);
  EXPECT_EQ(first->state, Ending::EndingImage::State::FADE_IN);
  // In by 6 s, stays 5 s, out by 12 s; the next starts at 10 s while it is still up.
  EXPECT_NEAR(TimeWhen([&] { return first->state == Ending::EndingImage::State::DISPLAYING; }), 6.0, 0.05);
  EXPECT_FLOAT_EQ(first->alpha(), 1.0f);
  EXPECT_NEAR(TimeWhen([&] { return images[1]->gameObject()->activeSelf(); }), 10.0, 0.05);
  EXPECT_NEAR(TimeWhen([&] { return first->state == Ending::EndingImage::State::FADE_OUT; }), 11.0, 0.05);
  EXPECT_NEAR(TimeWhen([&] { return !first->gameObject()->activeSelf(); }), 12.0, 0.05);
  EXPECT_EQ(first->alpha(), 0.0f);
  // A finished picture goes back to its waiting state, hidden and with no alpha left.
  EXPECT_EQ(first->state, Ending::EndingImage::State::WAIT);
  EXPECT_NEAR(TimeWhen([&] { return images[2]->gameObject()->activeSelf(); }), 15.0, 0.05);
  // Twenty waits of 5 s make 100 s. If each ran a full frame over, they would add 20 / 72 = 0.28
  // s, which stays within the half second allowed.
  EXPECT_NEAR(TimeWhen([&] { return !m->endingImageManager->isProgress; }), 100.0, 0.5) << "the last of 20 starts at 100 s (each wait may run a frame over)";
  // The index ends one past the last picture, which is element 19.
  EXPECT_EQ(m->endingImageManager->currentImageIndex, 20);
}

// One saved avatar and the sprite it must lead to; `error` tells whether the message about a
// missing photo is expected as well.
struct PhotoCase {
  const char* name;
  std::uint8_t body, hair, skin;
  const char* photo;
  bool error;
};

class EndingPhotoTest : public EndingTest, public ::testing::WithParamInterface<PhotoCase> {};

TEST_P(EndingPhotoTest, TheSavedAvatarChoosesThePhoto) {
  const PhotoCase& c = GetParam();
  // The avatar is stored before the ending is asked for, because the photo must already be chosen
  // when the load is over.
  SetAvatar(c.body, c.hair, c.skin);
  EndingManager* m = LoadEnding();
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_EQ(PhotoName(m), c.photo);
  EXPECT_EQ(log.ContainsSubstring("EndingPhoto: no photo for hair"), c.error);
}

// Body 99 gets the special photo although hair 3 and skin 1 alone would give element 10. Hair 5
// would point at element 15, beyond the twelve, so the first photo stands in and the error is
// logged.
INSTANTIATE_TEST_SUITE_P(
    Avatars, EndingPhotoTest,
    ::testing::Values(PhotoCase{"FirstPair", 0, 0, 0, "SP_EndingPhoto_Hair0_Skin0", false},
                      PhotoCase{"HairTwoSkinOneIsElementSeven", 1, 2, 1, "SP_EndingPhoto_Hair2_Skin1", false},
                      PhotoCase{"LastPair", 2, 3, 2, "SP_EndingPhoto_Hair3_Skin2", false},
                      PhotoCase{"SpecialBodyWhateverTheHair", 99, 3, 1, "SP_EndingPhoto_Special", false},
                      PhotoCase{"DamagedHairTakesTheFirstWithAnError", 0, 5, 0, "SP_EndingPhoto_Hair0_Skin0", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndingTest, AnEmptySlideshowStopsAtOnceWithAnError) {
  EndingManager* m = LoadEnding();
  ASSERT_NE(m, nullptr);
  // The list is emptied as soon as the manager is found and before the load has finished, so the
  // slideshow meets it empty when it starts.
  m->endingImageManager->endingImageArray.clear();
  ASSERT_TRUE(RunUntilLoaded());
  // Twelve seconds cover two of the 5 s waits between pictures, so a slideshow still running would
  // show itself.
  RunSeconds(12);
  EXPECT_FALSE(m->endingImageManager->isProgress);
  EXPECT_TRUE(log.ContainsSubstring("EndingImageManager: the slideshow has no pictures"));
  EXPECT_TRUE(m->endingText->isScroll) << "the credits roll on";
}

// Each text's first line enters the view from below as its scroll begins and its last line
// leaves it at the top as its scroll ends, so neither an empty view nor a cut-off text shows.
TEST_F(EndingTest, EachTextFillsItsScrollFromTheFirstLineInToTheLastLineOut) {
  for (auto scene : {ISMS_SceneType::MS_Ending_SinglePlayer_ja_JP, ISMS_SceneType::MS_Ending_SinglePlayer_en_US}) {
    SCOPED_TRACE(engine::ToInt(scene));
    EndingManager* m = LoadEnding(scene);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(RunUntilLoaded());
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    for (auto* text : {static_cast<Ending::EndingScroll*>(m->endingText.get()),
                       static_cast<Ending::EndingScroll*>(m->endingTextBacker.get())}) {
      engine::Transform* t = text->transform()->Find("Text");
      auto* mesh = t->gameObject()->GetComponent<engine::TextMesh>();
      // The line count is read right below, so the layout is brought up to date first.
      mesh->ForceMeshUpdate();
      const auto& info = mesh->textInfo();
      ASSERT_GT(info.lineCount, 10);
      const float lineHeight = 1.2f * mesh->fontSize * mesh->lineSpacing;
      const float distance = t->position().z - camera->transform()->position().z;
      // Half the height of the view at the text's distance is the distance times the tangent of
      // half the field of view, turned into radians. At a distance of 10 with a field of view of
      // 60 degrees that is about 5.8.
      const float half = distance * std::tan(camera->fieldOfView * 0.5f * 3.14159265f / 180.0f);
      const float head = camera->transform()->position().y;
      // The world height of a baseline with the text object at height y.
      auto baseline = [&](float y, int line) { return y + t->localPosition().y - line * lineHeight; };
      // The top of the first line is taken as 0.7 of the font size above its baseline; that edge,
      // not the baseline, is what would show first at the bottom of the view.
      const float firstTopAtStart = baseline(text->startYPosition, 0) + 0.7f * mesh->fontSize;
      // Baselines go down by one line height per line, so with 11 lines the last is ten line
      // heights below the first. A longer text therefore needs a higher end position.
      const float lastAtEnd = baseline(text->endYPosition, info.lineCount - 1);
      EXPECT_NEAR(firstTopAtStart, head - half, 2.0f) << "the first line starts just below the view";
      EXPECT_NEAR(lastAtEnd, head + half, 2.0f) << "the last line leaves the view as the scroll ends";
      EXPECT_GT(lineHeight, mesh->fontSize) << "lines do not overlap";
    }
  }
}

TEST_F(EndingTest, TheEndingLeavesTheSaveAsItWas) {
  SetAvatar(1, 2, 1);
  GameInstance::SaveDataManager()->Save();
  ASSERT_TRUE(RunUntilLoaded());
  // Reads the whole file as raw bytes, so the comparison at the end notices a change in any of
  // them.
  const auto read = [&] {
    std::ifstream in(dataDir / "data.bin", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  const std::string before = read();
  // Two failed reads would both be empty and compare as equal, so the first must have found
  // something.
  ASSERT_FALSE(before.empty());
  ASSERT_NE(StartEnding(), nullptr);
  ASSERT_TRUE(RunUntil([&] { return AskedForTitle(); }, 72 * 300));
  // The title is loaded completely before the second read, so a save written during the change
  // would be noticed too.
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_EQ(read(), before);
}

// Runs the asset tool and compares its scenes and video with the shipped ones; an empty difference
// means they match. Without Python the test is skipped, not failed.
TEST(EndingGeneratorTest, TheShippedFilesAreWhatTheToolMakes) {
  if (!testing_support::ToolOutput::PythonAvailable()) GTEST_SKIP() << "python3 is not available";
  testing_support::ToolOutput tool("cinema_assets.py");
  ASSERT_TRUE(tool.Run()) << tool.error();
  EXPECT_EQ(tool.FirstDifference({"scenes", "video"}), "");
}

}  // namespace
