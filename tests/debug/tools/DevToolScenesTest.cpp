// The development scenes of the headset listener, the render-texture snapshot, the dialog
// trial, the digit-display trial and the start-pose marker, each started as `broom
// --master-scene` starts it and played through the simulated headset and keyboard.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/dialog/BaseDialogUIController.h"
#include "core/dialog/DialogManager.h"
#include "core/dialog/MediaDialogUIController.h"
#include "core/dialog/SystemDialogManager.h"
#include "core/localize/LocalizeManager.h"
#include "core/sceneflow/GameInstance.h"
#include "debug/tools/PlayerStartPositionGizmo.h"
#include "debug/tools/QyxImpostorBake.h"
#include "debug/tools/TestDialogActivate.h"
#include "debug/tools/TestHMD.h"
#include "debug/tools/TestNumDisplayInSprite.h"
#include "debug/tools/TestRenderTexture.h"
#include "battle/ghosts/SinglePlayHuntUINumDisplayInSprite.h"
#include "engine/Application.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/debug/DebugDraw.h"
#include "engine/image/Png.h"
#include "engine/input/Keyboard.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/vr/InputTimeline.h"
#include "race/hud/SingleRaceTimeDisplayInSprite.h"
#include "tests/debug/tools/DevSceneFixture.h"

namespace {

using engine::KeyCode;
using engine::Keyboard;

class DevToolScenesTest : public testing_support::DevSceneFixture {
 protected:
  // The debug-build flag and the log switch are static and outlive the test's objects. They are
  // put back here, before the base class tears down, so a test that turned them off cannot affect
  // the next one.
  void TearDown() override {
    engine::Application::SetDebugBuild(true);
    engine::Debug::SetEnabled(true);  // a release start switches the log off
    DevSceneFixture::TearDown();
  }
  // Picks out the lines that begin with the listener's prefix and keeps their order, so that other
  // log output does not disturb the comparison.
  std::vector<std::string> HeadsetLines() const {
    std::vector<std::string> out;
    for (const auto& l : log.Lines())
      if (l.text.rfind("DebugKRV ", 0) == 0) out.push_back(l.text);
    return out;
  }
  // Parses a timeline from text, without a file. A failed ASSERT leaves this helper only; the
  // calling test carries on and then fails on its own checks.
  void Play(const char* timelineText) {
    std::string error;
    auto timeline = engine::InputTimeline::Parse(timelineText, "session.txt", &error);
    ASSERT_TRUE(timeline) << error;
    timeline->Play();
  }
  // One frame with the key down and one with it up, so that each tap is seen as a fresh press.
  void Tap(KeyCode key) {
    Keyboard::Press(key);
    RunFrames(1);
    Keyboard::Release(key);
    RunFrames(1);
  }
};

// Every event in turn, each changing what the one before it did.
constexpr const char* kEveryEvent =
    "0.0 mount off\n0.0 mount on\n0.0 focus off\n0.0 focus on\n"
    "0.0 headset lost\n0.0 headset acquired\n0.0 headset vr-focus-lost\n0.0 headset vr-focus-acquired\n"
    "0.0 headset audio-output-changed\n0.0 headset audio-input-changed\n"
    "0.0 headset tracking-lost\n0.0 headset tracking-acquired\n";

TEST_F(DevToolScenesTest, TheHeadsetSceneLogsEachEventAndNothingOnceItHasGone) {
  std::vector<std::string> list = engine::SceneManager::BuildList();
  list.push_back("DevDialogs");
  engine::SceneManager::SetBuildList(list);
  // This index is taken before StartOnScene adds its own scene to the end of the list. The entry
  // therefore keeps its place: with ten scenes at first, DevDialogs is 10 and DevHeadsetEvents
  // becomes 11.
  const int next = static_cast<int>(list.size()) - 1;
  StartOnScene("DevHeadsetEvents");
  // Exactly one listener is required, since a second would log each event twice and break the
  // comparison below.
  ASSERT_EQ(engine::FindObjectsOfType<TestHMD>().size(), 1u) << "the scene carries the listener";
  Play(kEveryEvent);
  RunFrames(2);
  // One line for each event of the timeline, in the same order. All events carry the time 0.0, so
  // this also checks that events with equal times are played in the order written.
  const std::vector<std::string> expected{
      "DebugKRV HMDがユーザーの頭から外された",
      "DebugKRV HMDがユーザーの頭に置かれた",
      "DebugKRV 入力フォーカスが失われた",
      "DebugKRV 入力フォーカスが取得された",
      "DebugKRV HMDが切り離された",
      "DebugKRV HMDが接続された",
      "DebugKRV VRフォーカスが失われた",
      "DebugKRV VRフォーカスが取得された",
      "DebugKRV アクティブなオーディオ出力デバイスが変更され、再起動が必要",
      "DebugKRV アクティブなオーディオ入力デバイスが変更され、再起動が必要",
      "DebugKRV センサーが追跡を失った",
      "DebugKRV センサーがトラッキングを取得した",
  };
  EXPECT_EQ(HeadsetLines(), expected);

  // The scene flow moves on to another scene: the listener's subscriptions end with it.
  gm()->TestSceneLoad(next);
  // The scene and its listener must be shown to be gone before the events are played again;
  // otherwise silence would prove nothing about the subscriptions.
  ASSERT_TRUE(RunUntilLoaded());
  ASSERT_EQ(engine::SceneManager::GetSceneByName("DevHeadsetEvents"), nullptr);
  ASSERT_TRUE(engine::FindObjectsOfType<TestHMD>().empty());
  // The first round's lines are still in the log and would be counted again without this.
  log.Clear();
  Play(kEveryEvent);
  RunFrames(2);
  EXPECT_TRUE(HeadsetLines().empty()) << testing::PrintToString(HeadsetLines());
}

TEST_F(DevToolScenesTest, TheRenderTextureSceneWritesTheCamerasPictureIntoTheDataFolderAfterEightSeconds) {
  StartOnScene("DevRenderTexture");
  auto* snapshot = engine::FindObjectOfType<TestRenderTexture>();
  ASSERT_NE(snapshot, nullptr);
  ASSERT_TRUE(snapshot->renderTexture);
  engine::Camera* camera = nullptr;
  // The camera is recognised by its target: it must draw into the very texture that the snapshot
  // saves.
  for (engine::Camera* c : engine::Camera::allCameras())
    if (c->targetTexture == snapshot->renderTexture) camera = c;
  ASSERT_NE(camera, nullptr) << "a camera of the scene draws into the snapshot's texture";
  // A solid clear colour makes the saved pixels predictable, which the pixel checks below depend
  // on.
  EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::SolidColor);

  const std::filesystem::path file = dataDir / "KORVEX/RawData/SavedRenderTexture/saved_render_texture_02.png";
  // Counted from the snapshot's start, which came while the scene was still loading.
  const double start = snapshot->startTime();
  // The two waits enclose the eight-second mark: the file must be missing at 7.9 seconds and
  // present after a further 0.2, at about 8.1.
  ASSERT_TRUE(RunUntil([&] { return engine::Time::unscaledTimeAsDouble() >= start + 7.9; }));
  EXPECT_FALSE(std::filesystem::exists(file)) << "not before 8 s";
  RunSeconds(0.2);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(TestRenderTexture::SavedPath(), file);
  engine::Image image;
  std::string error;
  ASSERT_TRUE(engine::ReadPng(file, image, error)) << error;
  EXPECT_EQ(image.width, snapshot->renderTexture->width);
  EXPECT_EQ(image.height, snapshot->renderTexture->height);
  // Headless the picture is the camera's clear, and the file keeps no alpha.
  const engine::Color bg = camera->backgroundColor;
  // Two opposite corners and one inner point, chosen from the image's own size, are enough to
  // notice a picture that was only partly written.
  for (auto [x, y] : {std::pair{0, 0}, {image.width - 1, image.height - 1}, {image.width / 2, image.height / 3}}) {
    const std::uint8_t* p = image.At(x, y);
    // Adding 0.5 before the cast rounds to the nearest whole number: a channel of 0.5 gives 127.5
    // and is stored as 128, where a plain cast would give 127.
    EXPECT_EQ(p[0], static_cast<int>(bg.r * 255 + 0.5f)) << x << "," << y;
    EXPECT_EQ(p[1], static_cast<int>(bg.g * 255 + 0.5f)) << x << "," << y;
    EXPECT_EQ(p[2], static_cast<int>(bg.b * 255 + 0.5f)) << x << "," << y;
    EXPECT_EQ(p[3], 255);
  }
  // Once only: a later change of the texture is not written.
  const auto written = std::filesystem::last_write_time(file);
  // The texture is changed so that a second save would differ, and nine seconds are longer than
  // the snapshot's eight, so a repeating timer would have written again by then.
  snapshot->renderTexture->Clear(engine::Color::black());
  RunSeconds(9);
  EXPECT_EQ(std::filesystem::last_write_time(file), written);
  // The picture belongs in the data folder; nothing may be created beside the shipped assets.
  EXPECT_FALSE(std::filesystem::exists(engine::Application::AssetsPath() / "KORVEX"));
}

TEST_F(DevToolScenesTest, ASnapshotWithoutATextureSaysSoAndWritesNothing) {
  StartOnScene("DevRenderTexture");
  // The texture is taken away after the scene has loaded but before the eight seconds are up, so
  // the snapshot meets the missing texture when it comes to save. The 8.5 seconds run past that
  // moment.
  engine::FindObjectOfType<TestRenderTexture>()->renderTexture.reset();
  RunSeconds(8.5);
  EXPECT_TRUE(log.Contains("TestRenderTexture: no render texture to save"));
  EXPECT_FALSE(std::filesystem::exists(TestRenderTexture::SavedPath()));
}

class DialogTrialTest : public DevToolScenesTest {
 protected:
  // The base set-up comes first, then the scene, and only then is the system dialog manager
  // fetched, because it exists only in a started game. A fatal failure here makes the test
  // framework skip the test body.
  void SetUp() override {
    DevToolScenesTest::SetUp();
    StartOnScene("DevDialogs");
    ASSERT_NE(engine::FindObjectOfType<TestDialogActivate>(), nullptr) << "the scene carries the trial";
    system = GameInstance::SystemDialogManager();
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(system->dialogManager);
  }
  // The dialog manager's current view, or null when no dialog is open. The tests compare it with
  // View to see which dialog a key has brought up.
  BaseDialogUIController* Open() const { return system->dialogManager->GetNowUseBaseDialogUIManager(); }
  // The name must be that of a view under the dialog object, as the found transform is used
  // directly.
  BaseDialogUIController* View(const char* name) const {
    return system->dialogObject->transform()->Find(name)->gameObject()->GetComponent<BaseDialogUIController>();
  }
  // The text the view shows (the mascot's look writes into its own text mesh).
  std::string Shown(const char* view) const {
    BaseDialogUIController* v = View(view);
    if (v->quibText) return v->quibText->text();
    return v->dialogText ? v->dialogText->text() : std::string("(no text)");
  }
  static std::string Text(StringID id) { return GameInstance::LocalizeManager()->GetText(id); }
  SystemDialogManager* system = nullptr;
};

// The dialogs are not closed between S, T and N, so the second and third key must replace an open
// dialog. The second of running after each tap gives the change time to finish.
TEST_F(DialogTrialTest, EachKeyOpensReplacesOrClosesItsDialog) {
  Tap(KeyCode::S);
  RunSeconds(1);
  ASSERT_EQ(Open(), View("Media"));
  EXPECT_EQ(Shown("Media"), Text(StringID::ERROR_DEVICE_NOT_FOUND));
  auto* media = dynamic_cast<MediaDialogUIController*>(View("Media"));
  ASSERT_NE(media, nullptr);
  ASSERT_TRUE(media->spriteRenderer);
  ASSERT_TRUE(media->spriteRenderer->sprite);
  // The picture is compared by name with the entry of the manager's list that the trial's constant
  // selects; at() throws if that index is out of range.
  EXPECT_EQ(media->spriteRenderer->sprite->name, system->spriteList.at(TestDialogActivate::kPicture)->name);
  ASSERT_TRUE(system->dialogData);
  // The trial leaves the optional settings alone: the OK button stays visible, and there is
  // neither a closing callback nor a position of its own.
  EXPECT_FALSE(system->dialogData->isHideOKButton);
  EXPECT_FALSE(system->dialogData->onClosedCallback);
  EXPECT_FALSE(system->dialogData->dialogPosition);

  Tap(KeyCode::T);
  RunSeconds(1);
  ASSERT_EQ(Open(), View("Standard"));
  EXPECT_EQ(Shown("Standard"), Text(StringID::ERROR_DATA_CORRUPTED));

  Tap(KeyCode::N);
  RunSeconds(1);
  ASSERT_EQ(Open(), View("Quib"));
  // N shows the same text as T, so the flag and the open view are what tell the two dialogs apart.
  EXPECT_TRUE(system->dialogData->isQuibDialog);
  EXPECT_EQ(Shown("Quib"), Text(StringID::ERROR_DATA_CORRUPTED));

  Tap(KeyCode::U);
  // U changes the text of the dialog that is already open, so the same view is read again.
  RunSeconds(0.5);
  EXPECT_EQ(Shown("Quib"), TestDialogActivate::kReplacedText);

  Tap(KeyCode::C);
  RunSeconds(1);
  // Closing has to show in two places: the manager has no current view, and the view itself is no
  // longer marked active.
  EXPECT_EQ(Open(), nullptr);
  EXPECT_FALSE(View("Quib")->isDialogActive);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << Errors();
}

TEST_F(DialogTrialTest, AReleaseBuildOpensNothing) {
  // The flag is cleared after the scene has started, so the keys must be refused when they are
  // tapped. TearDown sets the flag again.
  engine::Application::SetDebugBuild(false);
  for (KeyCode k : {KeyCode::S, KeyCode::T, KeyCode::N}) Tap(k);
  RunSeconds(1);
  EXPECT_EQ(Open(), nullptr);
}

TEST_F(DevToolScenesTest, TheDigitSceneShowsNineAndTwentyThreeAndAHalfSeconds) {
  StartOnScene("DevDigitDisplays");
  RunFrames(2);
  auto* trial = engine::FindObjectOfType<TestNumDisplayInSprite>();
  ASSERT_NE(trial, nullptr);
  ASSERT_TRUE(trial->numDisplayInSprite) << "the trial finds its hunt display";
  ASSERT_TRUE(trial->timeDisplayInSprite) << "the trial finds its time display";
  // Gives the sprite's name, or "(none)" for a missing renderer or sprite, so a failure shows
  // which digit was found and an empty place does not crash the test.
  auto sprite = [](const engine::Ref<engine::SpriteRenderer>& r) {
    return r && r->sprite ? r->sprite->name : std::string("(none)");
  };
  // The places run from the lowest digit up, so 9 appears as 9, 0, 0 and the leading zeros are
  // shown.
  const auto& hunt = trial->numDisplayInSprite->displayNumSpriteArray;
  ASSERT_EQ(hunt.size(), 3u);
  EXPECT_EQ(sprite(hunt[0]), "UI_HuntKillBoard_Num_9");
  EXPECT_EQ(sprite(hunt[1]), "UI_HuntKillBoard_Num_0");
  EXPECT_EQ(sprite(hunt[2]), "UI_HuntKillBoard_Num_0");

  SingleRaceTimeDisplayInSprite* time = trial->timeDisplayInSprite.get();
  ASSERT_EQ(time->displayNumSpriteArray.size(), 6u);
  // 23.50: hundredths 0 and 5, seconds 3 and 2; the minutes' places are hidden below a minute.
  const char* digits[] = {"UI_LapTime_Num_0", "UI_LapTime_Num_5", "UI_LapTime_Num_3", "UI_LapTime_Num_2"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(sprite(time->displayNumSpriteArray[i]), digits[i]) << i;
    EXPECT_TRUE(time->displayNumSpriteArray[i]->gameObject()->activeSelf()) << i;
  }
  // Unlike the hunt count, the time hides its unused leading places by switching their objects
  // off.
  for (size_t i = 4; i < 6; ++i) EXPECT_FALSE(time->displayNumSpriteArray[i]->gameObject()->activeSelf()) << i;
  ASSERT_TRUE(time->pointSprite && time->colonSprite && time->hyphenSprite);
  // The point between seconds and hundredths is needed for 23.50, while the colon goes with the
  // minutes and is hidden with them.
  EXPECT_TRUE(time->pointSprite->gameObject()->activeSelf());
  EXPECT_FALSE(time->hyphenSprite->gameObject()->activeSelf()) << "started without hyphens";
  EXPECT_FALSE(time->colonSprite->gameObject()->activeSelf());
}

TEST_F(DevToolScenesTest, ADigitTrialMissingItsDisplaysSaysSo) {
  // The trial is created alone, without the scene that holds the displays. It must log both
  // missing displays in its first frame and carry on with empty references.
  auto* trial = engine::GameObject::Create("Trial")->AddComponent<TestNumDisplayInSprite>();
  RunFrames(1);
  EXPECT_FALSE(trial->numDisplayInSprite);
  EXPECT_TRUE(log.Contains("TestNumDisplayInSprite: no hunt count display"));
  EXPECT_TRUE(log.Contains("TestNumDisplayInSprite: no race time display"));
}

TEST_F(DevToolScenesTest, TheStartMarkerDrawsThePlayerMeshTurnedOverAtTheStart) {
  StartOnScene("DevStartMarker");
  auto* marker = engine::FindObjectOfType<PlayerStartPositionGizmo>();
  ASSERT_NE(marker, nullptr);
  ASSERT_TRUE(marker->playerMesh) << "the marker has its mesh";
  // The recorded meshes are cleared first, so an ordinary frame can be shown to draw none and the
  // gizmo pass alone accounts for the one that follows.
  engine::DebugDraw::ClearRecorded();
  RunFrames(1);
  EXPECT_TRUE(engine::DebugDraw::MeshesThisFrame().empty()) << "nothing without a gizmo pass";
  engine::DebugDraw::DrawGizmos();
  const auto drawn = engine::DebugDraw::MeshesThisFrame();
  ASSERT_EQ(drawn.size(), 1u);
  const engine::Transform* t = marker->transform();
  EXPECT_EQ(drawn[0].mesh, marker->playerMesh);
  EXPECT_EQ(drawn[0].position, t->position());
  EXPECT_EQ(drawn[0].scale, engine::Vector3(1, 1, 1));
  // Turned half over about x: the marker's forward points the other way in y-z, its right stays.
  const engine::Vector3 forward = drawn[0].rotation * engine::Vector3::forward();
  const engine::Vector3 right = drawn[0].rotation * engine::Vector3::right();
  // A half turn about x reverses forward and leaves right where it was, so the dot products with
  // the marker's own axes are -1 and 1. A half turn about y would reverse both and fail the second
  // check.
  EXPECT_NEAR(engine::Vector3::Dot(forward, t->forward()), -1.0f, 1e-4f);
  EXPECT_NEAR(engine::Vector3::Dot(right, t->right()), 1.0f, 1e-4f);

  marker->playerMesh.reset();
  // The mesh from the earlier pass is still recorded, so it has to be cleared before an empty list
  // can show that a marker without a mesh draws nothing.
  engine::DebugDraw::ClearRecorded();
  engine::DebugDraw::DrawGizmos();
  EXPECT_TRUE(engine::DebugDraw::RecordedMeshes().empty());
}

TEST_F(DevToolScenesTest, StartingAnImpostorBakeRaisesTheThreeFlagsAndTheOtherHooksDoNothing) {
  StartOnScene("DevStartMarker");
  auto* bake = engine::FindObjectOfType<QyxImpostorBake>();
  ASSERT_NE(bake, nullptr);
  // Reads the three static flags afresh on each call, so the same lambda can be compared before
  // and after every hook.
  auto flags = [] {
    return std::vector<bool>{ImpostorBakeFlags::recalculatePreviewTexture, ImpostorBakeFlags::bakedTexturesOutdated,
                             ImpostorBakeFlags::requestTextureBake};
  };
  EXPECT_EQ(flags(), (std::vector<bool>{false, false, false}));
  bool called = false;
  // The callback must not be called, and neither this hook nor the end hook may touch the flags;
  // only ImpostorBakeStart raises them.
  bake->ImpostorBakeInit([&called](engine::GameObject*) { called = true; });
  bake->ImpostorBakeEnd(bake->gameObject());
  EXPECT_EQ(flags(), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(called);
  bake->ImpostorBakeStart();
  EXPECT_EQ(flags(), (std::vector<bool>{true, true, true}));
  // The flags are static and do not disappear with the scene, so resetting the engine has to lower
  // them. The bake component is not used after this point.
  engine::Engine::Reset();
  EXPECT_EQ(flags(), (std::vector<bool>{false, false, false})) << "a new world starts without a bake";
}

}  // namespace
