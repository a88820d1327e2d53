/*
 * Starts the game through the shared fixture, asks the game manager for master and child scene
 * changes, and checks the log, the manager's state and the order of lifecycle calls once each load
 * has ended. Two scene managers defined here append their calls to one shared event list, which
 * SetUp empties and some tests empty again between two changes. StartAtTitle has to come before
 * Change, because a change is made from a game that has finished its first load. Scene documents a
 * test writes itself must be on disk before the change that reads them is requested. The fades,
 * the wipe and the lobby are called directly, without a scene change around them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/localize/LocalizeManager.h"
#include "core/sceneflow/BaseMasterSceneManager.h"
#include "core/sceneflow/BaseSCSceneManager.h"
#include "core/sceneflow/BaseTitleScreenManager.h"
#include "core/sceneflow/LobbySceneManager.h"
#include "core/sceneflow/PlayerScreenWipe.h"
#include "core/state/InputManager.h"
#include "debug/console/InGameDebugManager.h"
#include "engine/Find.h"
#include "engine/Registry.h"
#include "engine/render/PostProcess.h"
#include "engine/vr/VRRuntime.h"
#include "core/util/Util.h"
#include "support/debug/GameFixture.h"

using namespace engine;

namespace {

// Shared by both scene managers below, since the scene load creates them and the tests hold no
// pointer to them. The order of the entries is what gets compared, across master and child alike.
std::vector<std::string> g_events;

class TestMasterSceneManager : public BaseMasterSceneManager {
 public:
  // Prefix of the recorded events, so that one class can stand in several scenes: the label "room"
  // gives "room.SceneInit", "talk" gives "talk.SceneInit".
  std::string label;
  void Fields(Archive& ar) override { ar("label", label); }
  Task<> SceneInit() override {
    g_events.push_back(label + ".SceneInit");
    // Gives up one frame between the two events. A change that failed to wait for this task would
    // let the child's SceneInit or a SceneStart slip in before SceneInitDone, and the expected
    // lists would no longer match.
    co_await NextFrame{};
    g_events.push_back(label + ".SceneInitDone");
  }
  void SceneStart() override { g_events.push_back(label + ".SceneStart"); }
  void Dispose() override { g_events.push_back(label + ".Dispose"); }
};
ENGINE_REGISTER_COMPONENT(TestMasterSceneManager)

class TestChildSceneManager : public BaseSCSceneManager {
 public:
  std::string label;
  void Fields(Archive& ar) override { ar("label", label); }
  Task<> SceneInit() override {
    g_events.push_back("child.SceneInit");
    // Finishes without suspending, so one event is enough here; the master manager is the one that
    // tests the waiting.
    co_return;
  }
  void SceneStart() override { g_events.push_back("child.SceneStart"); }
  void Dispose() override { g_events.push_back("child.Dispose"); }
};
ENGINE_REGISTER_COMPONENT(TestChildSceneManager)

class SceneChangeTest : public testing_support::GameFixture {
 protected:
  // ReturnTitle is static and outlives a test, so it is cleared here and again in TearDown; left
  // at true it would redirect a change in some later test. The base set-up runs first, before the
  // scene folder is asked for.
  void SetUp() override {
    GameFixture::SetUp();
    ownScenes = UseSceneFlowStubs();
    g_events.clear();
    BaseTitleScreenManager::ReturnTitle = false;
  }
  void TearDown() override {
    BaseTitleScreenManager::ReturnTitle = false;
    GameFixture::TearDown();
  }
  // The defaults give a Quest 2 headset (code 9 in the table below) and an English game, which is
  // why the tests expect en_US scenes.
  void StartAtTitle(int headsetCode = 9, int language = Application::kLanguageEnglish) {
    StartGame(headsetCode, language);
    ASSERT_TRUE(RunUntilLoaded());
  }
  // Callers pass ja_JP scene types, and an English game ends up in the en_US twin. With `fade`
  // false the change uses the screen wipe instead of the canvas fade.
  void Change(ISMS_SceneType ms, SC_SceneType sc, bool fade = true) {
    gm()->MasterSceneLoad(ms, sc, fade);
    ASSERT_TRUE(RunUntilLoaded());
  }
  // A scene document of this test's own, found before any other of that name.
  void WriteScene(const std::string& name, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and a load on the next line sees the whole text.
    std::ofstream(ownScenes / (name + ".json")) << text;
  }
  std::filesystem::path ownScenes;
};

TEST_F(SceneChangeTest, StartUpInitialisesTheManagersAndLoadsTheTitleTwin) {
  // No wait for the load here: the checks down to RunUntilLoaded must already hold when start-up
  // returns, before the title has come in.
  StartGame();
  ASSERT_NE(gm(), nullptr);
  EXPECT_NE(GameInstance::AudioManager(), nullptr);
  EXPECT_NE(GameInstance::InputManager(), nullptr);
  EXPECT_NE(GameInstance::SaveDataManager(), nullptr);
  EXPECT_NE(GameInstance::LocalizeManager(), nullptr);
  EXPECT_NE(GameInstance::BroomSettingStatusManager(), nullptr);
  EXPECT_NE(GameInstance::SystemDialogManager(), nullptr);
  EXPECT_NE(GameInstance::UIRaycastManager(), nullptr);
  // The rig exists before the input manager sets up, and lives in the instance scene.
  ASSERT_TRUE(gm()->PlayerObject);
  // Scene 0 stays loaded under every change, which is why later tests count two scenes: this one
  // and the current master scene.
  EXPECT_EQ(gm()->PlayerObject->scene(), SceneManager::GetSceneAt(0));
  EXPECT_TRUE(GameInstance::InputManager()->cameraTransform);
  EXPECT_TRUE(FindObjectOfType<InGameDebugManager>()->initialized);
  EXPECT_TRUE(gm()->DialogTargetTransform);

  ASSERT_TRUE(RunUntilLoaded());
  std::vector<std::string> expected{"GameInstanceの初期化", "MasterSceneLoad 開始", "GameInstance => MS_TitleScreen_en_US",
                                    "MasterSceneの初期化", "MasterSceneLoad 終了"};
  int at = -1;
  for (auto& line : expected) {
    // Each search starts one past the previous hit (the first at -1 + 1 = 0), so the lines must
    // appear in this order and not merely somewhere in the log.
    int next = log.IndexOf(line, at + 1);
    EXPECT_GT(next, at) << line;
    at = next;
  }
  EXPECT_EQ(gm()->currentMasterSceneType, ISMS_SceneType::MS_TitleScreen_en_US);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "MS_TitleScreen_en_US");
  EXPECT_FLOAT_EQ(gm()->loadingCanvasGroup->alpha, 0.0f);
  EXPECT_TRUE(GameManager::alreadyShowKORVEXLogo);
}

// Counterpart of the default start: with the language set to Japanese the title's name is not
// swapped for its en_US twin.
TEST_F(SceneChangeTest, JapaneseLanguageKeepsTheJapaneseTitle) {
  StartAtTitle(9, Application::kLanguageJapanese);
  EXPECT_TRUE(log.Contains("GameInstance => MS_TitleScreen_ja_JP"));
}

struct HeadsetCase {
  int code;
  HMDDeivceType kind;
  // True when the eye texture format is R16G16B16A16_FP after start-up.
  bool eyeFormatChanged;
  bool spriteLoading;
  bool questSettings;
};

TEST_F(SceneChangeTest, HeadsetCodeTableAndItsConsequences) {
  const HeadsetCase cases[] = {
      {8, HMDDeivceType::OculusQuest, true, true, true},    {9, HMDDeivceType::OculusQuest2, true, false, false},
      {4098, HMDDeivceType::OculusPC, true, false, false},  {4101, HMDDeivceType::OculusPC, true, false, false},
      {4102, HMDDeivceType::None, false, false, false},     {0, HMDDeivceType::None, false, false, false},
  };
  for (const auto& c : cases) {
    // Each row starts a whole new game, so the engine and the game instance are cleared first. The
    // eye format is set back explicitly because the rows for 4102 and 0 expect it untouched, which
    // can only be told from a known starting value.
    Engine::Reset();
    GameInstance::Clear();
    VRRuntime::SetEyeTextureFormat(EyeTextureFormat::Default);
    StartGame(c.code);
    SCOPED_TRACE(c.code);
    EXPECT_EQ(gm()->currentHMDDevice, c.kind);
    // Compares two truth values, so a row with false also fails if the format was changed when it
    // should not be.
    EXPECT_EQ(VRRuntime::eyeTextureFormat() == EyeTextureFormat::R16G16B16A16_FP, c.eyeFormatChanged);
    EXPECT_EQ(gm()->loadingType == LoadingTipsController::LoadingType::SpriteAnimation, c.spriteLoading);
    // Compares addresses: code 8 must select the QuestSettings object itself, and settings with
    // equal contents would not do. Code 9 must select another object.
    EXPECT_EQ(&gm()->GetCurrentRenderSettings() == &gm()->QuestSettings, c.questSettings);
    EXPECT_FALSE(gm()->IsCurrentControllerIsGamepad());
  }
}

TEST_F(SceneChangeTest, ChangeWithAndWithoutChildScene) {
  StartAtTitle();
  Change(ISMS_SceneType::MS_MyRoom_ja_JP, SC_SceneType::SC_MyRoom_LIGHTING_02_Noon);
  EXPECT_TRUE(log.Contains("MS_TitleScreen_en_US => MS_MyRoom_en_US"));
  EXPECT_EQ(gm()->currentChildSceneType, SC_SceneType::SC_MyRoom_LIGHTING_02_Noon);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "SC_MyRoom_LIGHTING_02_Noon");
  // The master's set-up ends completely before the child's begins, and both are set up before
  // either starts. The title adds no events, so the list needs no clearing after StartAtTitle.
  EXPECT_EQ(g_events, (std::vector<std::string>{"room.SceneInit", "room.SceneInitDone", "child.SceneInit",
                                                "room.SceneStart", "child.SceneStart"}));
  ASSERT_TRUE(gm()->currentSCSceneManager);

  g_events.clear();
  Change(ISMS_SceneType::MS_Adventure_ja_JP, SC_SceneType::None);
  EXPECT_TRUE(log.Contains("SC_MyRoom_LIGHTING_02_Noon => None"));
  // Both old managers are disposed, master first, before the new master is set up. No child event
  // follows, as this change names no child scene.
  EXPECT_EQ(g_events, (std::vector<std::string>{"room.Dispose", "child.Dispose", "talk.SceneInit",
                                                "talk.SceneInitDone", "talk.SceneStart"}));
  EXPECT_EQ(gm()->currentChildSceneType, SC_SceneType::None);
  EXPECT_FALSE(gm()->currentSCSceneManager);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
}

TEST_F(SceneChangeTest, ChangingToTheLoadedSceneReloadsItAndASecondRequestIsDropped) {
  StartAtTitle();
  Change(ISMS_SceneType::MS_Adventure_ja_JP, SC_SceneType::None);
  g_events.clear();
  gm()->MasterSceneLoad(ISMS_SceneType::MS_Adventure_ja_JP, SC_SceneType::None, true);
  // No frame runs between the two requests, so this one arrives while the first is still loading.
  gm()->MasterSceneLoad(ISMS_SceneType::MS_MyRoom_ja_JP, SC_SceneType::None, true);  // dropped
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_EQ(gm()->currentMasterSceneType, ISMS_SceneType::MS_Adventure_en_US);
  // Dispose followed by a full set-up shows a real reload; a change that skipped an already loaded
  // scene would leave the list empty.
  EXPECT_EQ(g_events, (std::vector<std::string>{"talk.Dispose", "talk.SceneInit", "talk.SceneInitDone",
                                                "talk.SceneStart"}));
  EXPECT_EQ(SceneManager::sceneCount(), 2);
}

TEST_F(SceneChangeTest, ReturnTitleSendsTheNextChangeToTheTitleAndTheTitleClearsIt) {
  StartAtTitle();
  BaseTitleScreenManager::ReturnTitle = true;  // the title started the opening directly
  Change(ISMS_SceneType::MS_Opning_ja_JP, SC_SceneType::None);
  EXPECT_EQ(gm()->currentMasterSceneType, ISMS_SceneType::MS_Opning_en_US) << "changes from the title are not redirected";
  // Asked for the room with morning light from the opening, while the flag is still set, the game
  // goes to the title instead, and the requested child scene is given up as well.
  Change(ISMS_SceneType::MS_MyRoom_ja_JP, SC_SceneType::SC_MyRoom_LIGHTING_01_Morning);
  EXPECT_EQ(gm()->currentMasterSceneType, ISMS_SceneType::MS_TitleScreen_en_US);
  EXPECT_EQ(gm()->currentChildSceneType, SC_SceneType::None);
  EXPECT_FALSE(BaseTitleScreenManager::ReturnTitle);
}

TEST_F(SceneChangeTest, MyRoomLightingFollowsTheLocalHour) {
  // Holds the first and last hour of each band: morning 4 to 9, noon 10 to 15, sunset 16 and 17,
  // and night from 18 over midnight to 3.
  const std::pair<int, SC_SceneType> table[] = {
      {0, SC_SceneType::SC_MyRoom_LIGHTING_04_Night},   {3, SC_SceneType::SC_MyRoom_LIGHTING_04_Night},
      {4, SC_SceneType::SC_MyRoom_LIGHTING_01_Morning}, {9, SC_SceneType::SC_MyRoom_LIGHTING_01_Morning},
      {10, SC_SceneType::SC_MyRoom_LIGHTING_02_Noon},   {15, SC_SceneType::SC_MyRoom_LIGHTING_02_Noon},
      {16, SC_SceneType::SC_MyRoom_LIGHTING_03_Sunset}, {17, SC_SceneType::SC_MyRoom_LIGHTING_03_Sunset},
      {18, SC_SceneType::SC_MyRoom_LIGHTING_04_Night},  {23, SC_SceneType::SC_MyRoom_LIGHTING_04_Night},
  };
  for (auto [hour, scene] : table) EXPECT_EQ(GameManager::MyRoomLightingSceneForHour(hour), scene) << hour;

  StartAtTitle();
  // Fixes the clock at 17, the last sunset hour, so the scene chosen by MyRoomSceneLoad does not
  // depend on when the test runs.
  Application::SetLocalHourProvider([] { return 17; });
  gm()->MyRoomSceneLoad(true);
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_EQ(gm()->currentChildSceneType, SC_SceneType::SC_MyRoom_LIGHTING_03_Sunset);
}

TEST_F(SceneChangeTest, TrackingObjectsFollowTheRigAndGoWithTheNextChange) {
  StartAtTitle();
  // Must be set before the change, because the room's tracking objects are attached to the hand
  // anchors while the change runs.
  GameInstance::InputManager()->dominantHand = InputManager::DominantHand::Left;
  Change(ISMS_SceneType::MS_MyRoom_ja_JP, SC_SceneType::None);
  GameObject* head = GameObject::Find("RoomHeadMarker");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->transform()->parent(), GameInstance::InputManager()->cameraTransform.get());
  // Had the world pose been kept on re-parenting, the local z would depend on where the camera
  // stands.
  EXPECT_NEAR(head->transform()->localPosition().z, 0.2f, 1e-5) << "the local pose is kept";
  EXPECT_EQ(GameObject::Find("RoomPlayerMarker")->transform()->parent(), gm()->PlayerObject->transform());
  // Left-handed: the dominant hand's objects follow the left anchor.
  EXPECT_EQ(GameObject::Find("RoomDominantMarker")->transform()->parent(),
            GameInstance::InputManager()->leftHandTrandform.get());
  EXPECT_EQ(GameObject::Find("RoomNonDominantMarker")->transform()->parent(),
            GameInstance::InputManager()->rightHandTrandform.get());
  ASSERT_EQ(gm()->headTrackingObjectArray.size(), 1u) << "an inactive tracking object is not collected";

  // The reference turns false once the object is destroyed, whereas the raw pointer could not be
  // examined after that.
  Ref<GameObject> headRef(head);
  Change(ISMS_SceneType::MS_Adventure_ja_JP, SC_SceneType::None);
  EXPECT_FALSE(headRef) << "re-parented objects survive their scene's unload, so the next change destroys them";
}

TEST_F(SceneChangeTest, OnlyOneQualityLevelStays) {
  for (int code : {8, 9}) {
    Engine::Reset();
    GameInstance::Clear();
    StartAtTitle(code);
    Change(ISMS_SceneType::MS_MyRoom_ja_JP, SC_SceneType::None);
    // Code 8 must lose the High objects and keep the Low ones; code 9 the other way round.
    // Checking both tags also catches a change that removes both levels or neither.
    bool quest = code == 8;
    EXPECT_EQ(Util::GetObjectsFindWithTag("QualityLevel/High").empty(), quest) << code;
    EXPECT_EQ(Util::GetObjectsFindWithTag("QualityLevel/Low").empty(), !quest) << code;
  }
}

TEST_F(SceneChangeTest, AFailedChangeRevealsTheScreenAndGoesToTheTitle) {
  StartAtTitle();
  // The English game loads the English twin of each scene.
  WriteScene("MS_Tutorial_en_US", R"({ "objects": [ { "name": "NoManagerHere" } ] })");
  // Breaks off in the middle of an object, so this one fails while it is being read.
  WriteScene("MS_Ending_SinglePlayer_en_US", R"({ "objects": [ { "name": )");
  log.Clear();
  // This scene carries no master-scene manager.
  gm()->MasterSceneLoad(ISMS_SceneType::MS_Tutorial_ja_JP, SC_SceneType::None, true);
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_TRUE(log.ContainsSubstring("MasterSceneのManagerクラスにBaseMasterSceneManagerの追加をお願いします！"));
  EXPECT_TRUE(log.ContainsSubstring("MasterSceneLoad failed"));
  // A failed change must undo all that it set up: the loading flag, the dark canvas, the tips and
  // the weights of the post-process volumes.
  EXPECT_FALSE(gm()->IsLoading);
  EXPECT_EQ(gm()->currentMasterSceneType, ISMS_SceneType::MS_TitleScreen_en_US);
  EXPECT_FLOAT_EQ(gm()->loadingCanvasGroup->alpha, 0.0f);
  EXPECT_FALSE(gm()->loadingTipsController->IsShowing);
  for (auto* v : FindObjectsOfType<PostProcessVolume>(true)) EXPECT_FLOAT_EQ(v->weight, 1.0f);

  // A scene whose document cannot be read fails the same way.
  log.Clear();
  gm()->MasterSceneLoad(ISMS_SceneType::MS_Ending_SinglePlayer_ja_JP, SC_SceneType::None, true);
  ASSERT_TRUE(RunUntilLoaded());
  // The log was emptied after the first failure, so this line must come from the second.
  EXPECT_TRUE(log.ContainsSubstring("MasterSceneLoad failed"));
  EXPECT_EQ(gm()->currentMasterSceneType, ISMS_SceneType::MS_TitleScreen_en_US);
  // Nothing of the unreadable scene stays behind: the instance scene and the title are all that is
  // loaded.
  EXPECT_EQ(SceneManager::sceneCount(), 2);
}

TEST_F(SceneChangeTest, AFailedTestSceneReloadRevealsTheScreenAndLaterChangesStillRun) {
  StartAtTitle();
  Change(ISMS_SceneType::MS_MyRoom_ja_JP, SC_SceneType::None);
  WriteScene("MS_Ending_SinglePlayer_ja_JP", "not a scene document");  // test scenes load by index
  log.Clear();
  // A test scene that is not loaded and whose document cannot be read.
  gm()->TestSceneLoad(ToInt(ISMS_SceneType::MS_Ending_SinglePlayer_ja_JP));
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_TRUE(log.ContainsSubstring("TestSceneLoad failed"));
  EXPECT_FALSE(gm()->IsLoading);
  EXPECT_FLOAT_EQ(gm()->loadingCanvasGroup->alpha, 0.0f);
  EXPECT_FALSE(gm()->loadingTipsController->IsShowing);

  // The next change is not dropped.
  Change(ISMS_SceneType::MS_Adventure_ja_JP, SC_SceneType::None);
  EXPECT_EQ(gm()->currentMasterSceneType, ISMS_SceneType::MS_Adventure_en_US);
  EXPECT_FLOAT_EQ(gm()->loadingCanvasGroup->alpha, 0.0f);
}

TEST_F(SceneChangeTest, FadesReachTheirValuesOverTime) {
  StartAtTitle();
  CanvasGroup* canvas = gm()->loadingCanvasGroup.get();
  // Starting half way shows that a fade-out continues from the present alpha, as it must lie above
  // 0.5 after 0.3 seconds.
  canvas->alpha = 0.5f;
  Task<> out = gm()->ScreenFadeOut(0.6f);
  // The canvas is put 0.001 beyond the near clip plane; on or before the plane it would be clipped
  // and cover nothing.
  EXPECT_NEAR(canvas->transform()->localPosition().z, Camera::main()->nearClipPlane + 0.001f, 1e-6);
  RunSeconds(0.3);
  EXPECT_GT(canvas->alpha, 0.5f);
  EXPECT_LT(canvas->alpha, 1.0f);
  // 0.3 + 0.35 = 0.65 seconds, just past the 0.6 asked for, so the fade has to be over and its
  // task done.
  RunSeconds(0.35);
  EXPECT_FLOAT_EQ(canvas->alpha, 1.0f);
  EXPECT_TRUE(out.IsDone());

  // Set to clear so that the 1.0 found straight after the call can only come from ScreenFadeIn
  // itself.
  canvas->alpha = 0.0f;
  Task<> in = gm()->ScreenFadeIn(0.6f);
  EXPECT_FLOAT_EQ(canvas->alpha, 1.0f) << "a fade-in starts from opaque";
  RunSeconds(0.65);
  EXPECT_FLOAT_EQ(canvas->alpha, 0.0f);
  EXPECT_TRUE(in.IsDone());
}

TEST_F(SceneChangeTest, WipeClosesAndOpensExactly) {
  StartAtTitle();
  PlayerScreenWipe* wipe = gm()->playerScreenWipeService.get();
  ASSERT_NE(wipe, nullptr);
  ASSERT_TRUE(wipe->wipeMaterial);
  wipe->WipeOUT(0.6f);
  RunSeconds(0.3);
  EXPECT_TRUE(wipe->isWiping);
  EXPECT_GT(wipe->changeValue, 0.0f);
  EXPECT_LT(wipe->changeValue, 1.0f);
  EXPECT_EQ(wipe->transform()->rotation(), Quaternion::identity()) << "no focus object: identity while wiping";
  RunSeconds(0.35);
  EXPECT_FALSE(wipe->isWiping);
  // Radius 0 is closed and 1 is open. The comparison is exact because a wipe that stopped just
  // short would leave a small hole or a rim. The renderer stays on while closed and goes off once
  // open.
  EXPECT_EQ(wipe->wipeMaterial->GetFloat("_Radius"), 0.0f);
  EXPECT_TRUE(wipe->renderer->enabled());
  wipe->WipeIN(0.6f);
  RunSeconds(0.65);
  EXPECT_EQ(wipe->wipeMaterial->GetFloat("_Radius"), 1.0f);
  EXPECT_FALSE(wipe->renderer->enabled());
}

TEST_F(SceneChangeTest, WipeChangeCoversAndRevealsTheView) {
  StartAtTitle();
  Change(ISMS_SceneType::MS_Adventure_ja_JP, SC_SceneType::None, false);
  PlayerScreenWipe* wipe = gm()->playerScreenWipeService.get();
  EXPECT_TRUE(wipe->gameObject()->activeSelf());
  // After the change the wipe object is still active but fully open, and the canvas, which this
  // kind of change leaves clear, hides nothing.
  EXPECT_EQ(wipe->wipeMaterial->GetFloat("_Radius"), 1.0f);
  EXPECT_FLOAT_EQ(gm()->loadingCanvasGroup->alpha, 0.0f);
}

TEST_F(SceneChangeTest, LobbyPlacesTheRigAndItsCubeLeadsToThePrivateRoom) {
  StartAtTitle();
  GameObject* start = GameObject::Create("LobbyStart");
  start->transform()->SetPosition({3, 0, -2});
  auto* lobby = GameObject::Create("Lobby")->AddComponent<LobbySceneManager>();
  lobby->playerStartPosition = start->transform();
  // Called by hand with no frame run afterwards, so the task can be done only if set-up never
  // suspends.
  Task<> init = lobby->SceneInit();
  EXPECT_TRUE(init.IsDone()) << "set-up finishes in the same frame";
  EXPECT_EQ(gm()->PlayerObject->transform()->position(), (Vector3{3, 0, -2}));

  // Neither a null target nor the multiplayer cube may start a load. The objects' names decide, so
  // bare objects with the right name are enough.
  lobby->OnTriggerPressed(nullptr);
  lobby->OnTriggerPressed(GameObject::Create("GoMultiplayerCube"));
  EXPECT_FALSE(gm()->IsLoading);
  lobby->OnTriggerPressed(GameObject::Create("GoMyRoomCube"));
  // The loading flag goes up within the call itself, before any frame has run.
  EXPECT_TRUE(gm()->IsLoading);
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_EQ(gm()->currentMasterSceneType, ISMS_SceneType::MS_MyRoom_en_US);
}

}  // namespace
