// The debug console played through the simulated keyboard and the wand's pointer: D opens it
// in front of the view with the general page and the scene's page, its buttons and number
// fields change the save, and F5 starts the save afresh.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "debug/console/GameInstanceOptions.h"
#include "debug/console/InGameDebugManager.h"
#include <limits>
#include <optional>
#include "debug/harness/PlanHarness.h"
#include "engine/Find.h"
#include "engine/console/DebugConsole.h"
#include "engine/input/Keyboard.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcess.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/vr/VRRuntime.h"
#include "engine/SceneManager.h"

namespace {

using engine::DebugConsole;

// Drives the debug console with plan text and simulated keys, then reads the outcome from the
// save, the scene flow and the log. A test either hands RunPlan a start and a script together, or
// calls StartAt and then Play, which lets it look at the state between scripts. The log gathers
// lines from the start on, so a test that looks for a line the start may also have written clears
// it first. The table test calls the number lookup directly and needs no running game.
const testing_support::PlanStart kTitle{"MS_TitleScreen_en_US", ""};

// The console asks for the Japanese title; the scene flow loads the text language's twin.
bool IsTitle(ISMS_SceneType ms) {
  return ms == ISMS_SceneType::MS_TitleScreen_ja_JP || ms == ISMS_SceneType::MS_TitleScreen_en_US;
}

class ConsolePlayTest : public testing_support::PlanFixture {};

TEST_F(ConsolePlayTest, DOpensTheTitlesPagesAndTheAvatarButtonResetsTheAvatar) {
  testing_support::PlanStart start = kTitle;
  // The avatar made here differs from the reset one in five of its six bytes (the third is 1 in
  // both), and its exist flag is set, so both checks below can pass only through the button.
  start.prepare = [] {
    const std::vector<std::uint8_t> made{2, 3, 1, 10, 20, 30};
    GameInstance::SaveDataManager()->SetAvatarSelectData(made);
    GameInstance::SaveDataManager()->SetExistAvatarData(true);
  };
  const auto run = RunPlan("console open\nconsole press アバターデータ削除\n", start);
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("DebugConsole: open with the pages GameInstance, TitleScreen")) << run;
  SaveDataManager* save = GameInstance::SaveDataManager();
  // A reset avatar is not an empty one: it is the six bytes 1, 1, 1, 0, 0, 0, with the exist flag
  // cleared besides.
  EXPECT_EQ(save->GetAvatarSelectData(), (std::vector<std::uint8_t>{1, 1, 1, 0, 0, 0}));
  EXPECT_FALSE(save->IsExistAvatarData());
}

TEST_F(ConsolePlayTest, ThePanelOpensInFrontOfTheViewWithTheFocusOnItsFirstButtonAndDClosesIt) {
  StartAt(kTitle);
  auto run = Play("console open\n");
  ASSERT_TRUE(run.ok()) << run;
  engine::GameObject* panel = DebugConsole::Panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->tag(), "DevConsole/DebugPanel");
  auto* host = engine::FindObjectOfType<InGameDebugManager>();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(panel->transform()->parent(), host->transform()) << "it stays in the world where it opened";
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  // panelPos is a point in the camera's own space, so TransformPoint turns it into the world
  // position to expect. The panel hangs under the host and not under the camera, so this
  // comparison holds only while the view has not moved since the panel opened.
  const engine::Vector3 expected = camera->transform()->TransformPoint(InGameDebugManager::panelPos);
  EXPECT_LT((panel->transform()->position() - expected).magnitude(), 1e-4f);
  engine::GameObject* focus = engine::EventSystem::currentSelectedGameObject();
  ASSERT_NE(focus, nullptr);
  EXPECT_NE(focus->GetComponent<engine::Button>(), nullptr);

  // D again closes it; D with F5 in one frame only toggles.
  engine::Keyboard::Press(engine::KeyCode::D);
  RunFrames(1);
  engine::Keyboard::Release(engine::KeyCode::D);
  // The release gets a frame of its own, so that the D pressed further down is a new press and not
  // a key still held.
  RunFrames(1);
  EXPECT_FALSE(DebugConsole::IsPanelVisible());
  const bool avatarBefore = GameInstance::SaveDataManager()->IsExistAvatarData();
  // This call sets isFirstTutorialClear to true. A new save has it false, as the F5 tests below
  // expect, so finding it still true afterwards shows that F5 did not start the save afresh.
  GameInstance::SaveDataManager()->ClearFirstTutorial();
  engine::Keyboard::Press(engine::KeyCode::D);
  engine::Keyboard::Press(engine::KeyCode::F5);
  RunFrames(1);
  engine::Keyboard::ReleaseAll();
  RunFrames(2);
  EXPECT_TRUE(DebugConsole::IsPanelVisible());
  EXPECT_FALSE(gm()->IsLoading) << "no change to the title";
  EXPECT_TRUE(GameInstance::SaveDataManager()->CurrentGameData()->isFirstTutorialClear) << "the save stays";
  EXPECT_EQ(GameInstance::SaveDataManager()->IsExistAvatarData(), avatarBefore);
}

TEST_F(ConsolePlayTest, FiveHundredTypedIntoTheSoftCurrencyFieldLeavesFiveHundred) {
  testing_support::PlanStart room{"MS_MyRoom_ja_JP", "SC_MyRoom_LIGHTING_02_Noon"};
  room.prepare = [] {
    // Adding the difference brings the currency to 1200 whatever it was: from 300 it adds 900. The
    // field then has to move away from 1200 to reach 500.
    SaveDataManager* save = GameInstance::SaveDataManager();
    save->AddOmbrahavenPoint(1200 - save->GetCurrency()[0]);
  };
  // The room's dialog is answered first, before the console is opened.
  const auto run = RunPlan("dialog ok\nconsole open\nconsole set オンポ数の変更 500\n", room);
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("DebugConsole: open with the pages GameInstance, MyRoom")) << run;
  EXPECT_EQ(GameInstance::SaveDataManager()->GetCurrency()[0], 500) << run;
  EXPECT_EQ(DebugConsole::ShownValue("オンポ数の変更"), "500");
}

TEST_F(ConsolePlayTest, StepButtonsMoveANumberByItsStepAndStopAtItsRange) {
  testing_support::PlanStart room{"MS_MyRoom_en_US", "SC_MyRoom_LIGHTING_02_Noon"};
  StartAt(room);
  // The room sets its own scale as it loads.
  const float scale = engine::VRRuntime::eyeTextureResolutionScale();
  // The steps up, up and down leave the scale one step higher, +0.1. The currency is already at
  // 99999 when its step up comes, so it stays. The broom count is set to 1, stays at 1 on the step
  // down, and goes to 2 on the step up.
  const auto run = Play(
      "dialog ok\nconsole open\n"
      "console step 画面解像度 up\nconsole step 画面解像度 up\nconsole step 画面解像度 down\n"
      "console set オンポ数の変更 99999\nconsole step オンポ数の変更 up\n"
      "console set 所持ホウキ数の変更 1\nconsole step 所持ホウキ数の変更 down\nconsole step 所持ホウキ数の変更 up\n");
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_NEAR(engine::VRRuntime::eyeTextureResolutionScale(), scale + 0.1f, 1e-4f) << "the float's step is 0.1" << run;
  EXPECT_EQ(GameInstance::SaveDataManager()->GetCurrency()[0], 99999) << "held at the most";
  EXPECT_EQ(GameInstance::SaveDataManager()->GetBroomIDs(SaveDataManager::StatusHave).size(), 2u)
      << "1 is the least, and an int steps by 1";
  EXPECT_EQ(DebugConsole::ShownValue("所持ホウキ数の変更"), "2");
}

TEST_F(ConsolePlayTest, AFractionTypedAsTheSceneNumberLoadsTheTitleNotTheInstanceSceneAgain) {
  const auto run = RunPlan("console open\nconsole set 指定シーンに遷移する 0.5\n", kTitle);
  ASSERT_TRUE(run.ok()) << run;
  // The plan can end while the scene change it started is still running, so the loading is waited
  // out before the scenes are looked at.
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_TRUE(IsTitle(gm()->currentMasterSceneType)) << engine::EnumName(gm()->currentMasterSceneType);
  EXPECT_EQ(engine::SceneManager::sceneCount(), 2) << "the instance scene and the title";
}

TEST_F(ConsolePlayTest, TheBattleMapsNumberAndOnesAboveItLoadNothing) {
  StartAt(kTitle);
  const ISMS_SceneType before = gm()->currentMasterSceneType;
  // The three cases are the battle map's own number, a fraction above it and a number far beyond
  // it. They run one after another in the same game, so each one also starts from the state the
  // one before it left.
  for (const char* n : {"89", "89.5", "150"}) {
    // The wait of 1 gives a change that was started by mistake time to show itself before the
    // checks.
    const auto run = Play(std::string("console open\nconsole set 指定シーンに遷移する ") + n + "\nwait 1\n");
    ASSERT_TRUE(run.ok()) << n << run;
    EXPECT_FALSE(gm()->IsLoading) << n;
    EXPECT_EQ(gm()->currentMasterSceneType, before) << n;
    EXPECT_EQ(engine::SceneManager::sceneCount(), 2) << n << ": the instance scene and the title";
  }
}

}  // namespace

namespace {

// Fixture for the keys that work without the panel: these tests never open the console.
class ConsoleKeysTest : public testing_support::PlanFixture {
 protected:
  // Holds F5 down for one frame and up for the next, so each call is one complete key press. Two
  // frames are not enough to rely on a scene change being finished, so callers that expect one go
  // on with RunUntilLoaded.
  void TapF5() {
    engine::Keyboard::Press(engine::KeyCode::F5);
    RunFrames(1);
    engine::Keyboard::Release(engine::KeyCode::F5);
    RunFrames(1);
  }
};

TEST_F(ConsoleKeysTest, F5DeletesTheSaveAndReturnsToTheTitle) {
  StartAt(kTitle);
  GameInstance::SaveDataManager()->ClearFirstTutorial();
  // Saved here so that F5 meets a stored save with the flag set, not just a change held in memory.
  GameInstance::SaveDataManager()->Save();
  // A start without a save file logs the same line about a new save, so the log is emptied to make
  // sure the line found below comes from F5.
  log.Clear();
  TapF5();
  EXPECT_TRUE(log.Contains("新しいSave Dataを作成"));
  EXPECT_FALSE(GameInstance::SaveDataManager()->CurrentGameData()->isFirstTutorialClear) << "a new record";
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_TRUE(IsTitle(gm()->currentMasterSceneType)) << engine::EnumName(gm()->currentMasterSceneType);
}

TEST_F(ConsoleKeysTest, F5DuringARunningChangeStillStartsTheSaveAfresh) {
  StartAt(kTitle);
  gm()->MasterSceneLoad(ISMS_SceneType::MS_MyRoom_en_US, SC_SceneType::SC_MyRoom_LIGHTING_02_Noon, true);
  // Without a change under way this would be the plain F5 case again, so the test stops here if
  // none is running.
  ASSERT_TRUE(gm()->IsLoading);
  GameInstance::SaveDataManager()->ClearFirstTutorial();
  TapF5();
  EXPECT_FALSE(GameInstance::SaveDataManager()->CurrentGameData()->isFirstTutorialClear);
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_EQ(gm()->currentMasterSceneType, ISMS_SceneType::MS_MyRoom_en_US) << "the running change goes on";
}

TEST_F(ConsoleKeysTest, AClaimedF5LeavesTheSaveAlone) {
  StartAt(kTitle);
  GameInstance::SaveDataManager()->ClearFirstTutorial();
  // Kept in a variable so that the claim is still held while TapF5 runs.
  auto claim = engine::Keyboard::Claim(engine::KeyCode::F5);
  TapF5();
  EXPECT_FALSE(gm()->IsLoading);
  EXPECT_TRUE(GameInstance::SaveDataManager()->CurrentGameData()->isFirstTutorialClear);
}

// Pins the lookup from a typed number to a master and child scene. 12.9 gives the same pair as 12,
// while 40.5 gives nothing although 41 has a pair, so a fraction is not rounded up to the next
// scene. Numbers below 1, such as -5 and 0.5, give the title.
TEST(ConsoleSceneNumbers, ANumberNamesItsScenesFromTheTable) {
  using MS = ISMS_SceneType;
  using SC = SC_SceneType;
  struct Case {
    double n;
    // Empty means that nothing is to be loaded; SC::None in a pair means the master scene without
    // a child.
    std::optional<std::pair<MS, SC>> scenes;
  };
  const Case cases[] = {
      {0, {{MS::MS_TitleScreen_ja_JP, SC::None}}},
      {-5, {{MS::MS_TitleScreen_ja_JP, SC::None}}},
      {0.5, {{MS::MS_TitleScreen_ja_JP, SC::None}}},  // never the instance scene again
      {12, {{MS::MS_MultiPlayer_Gameplay_en_US, SC::None}}},
      {12.9, {{MS::MS_MultiPlayer_Gameplay_en_US, SC::None}}},
      {20.5, std::nullopt},
      {25, {{MS::MS_SinglePlayer_Gameplay_ja_JP, SC::SC_SinglePlayer_Map_05}}},
      {40.5, std::nullopt},
      {41, {{MS::MS_Adventure_ja_JP, SC::SC_Episode_01_GoScene}}},
      {74, {{MS::MS_MyRoom_ja_JP, SC::SC_MyRoom_LIGHTING_01_Morning}}},
      {78, {{MS::MS_SinglePlayer_Gameplay_ja_JP, SC::SC_Tutorial_00_GamePlay}}},
      {80, {{MS::MS_Adventure_ja_JP, SC::SC_Tutorial_00_ReturnScene}}},
      {83, {{MS::MS_Tutorial_ja_JP, SC::SC_Tutorial_02}}},
      {87, std::nullopt},
      {89, std::nullopt},   // the battle map: reached only by the debug start
      {150, std::nullopt},  // clamped to the highest child scene, the battle map
  };
  // EXPECT and not ASSERT, so one wrong row does not hide the rows after it; the number printed
  // tells which row failed.
  for (const Case& c : cases) EXPECT_EQ(GameInstanceOptions::ScenesForNumber(c.n), c.scenes) << c.n;
}

TEST_F(ConsoleKeysTest, NaNIsRefusedWithTheLogAndLoadsNothing) {
  StartAt(kTitle);
  log.Clear();
  // NaN compares false with every number, so range checks alone may let it through, and converting
  // it to an integer is undefined in C++. It therefore needs a refusal of its own, tested here by
  // calling the option directly instead of typing into the field.
  GameInstanceOptions().DebugSceneLoad(std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(log.Contains("BuildSettingに設定されていないSceneです"));
  EXPECT_FALSE(gm()->IsLoading);
}

}  // namespace

namespace {

class SaveCheatsPlayTest : public testing_support::PlanFixture {};

TEST_F(SaveCheatsPlayTest, CheatTwiceThenClearThroughTheGeneralPage) {
  StartAt(kTitle);
  SaveDataManager* save = GameInstance::SaveDataManager();
  // Gives stage 2 one clear beforehand, so that a stage cleared earlier (1 + 2 = 3) can be told
  // from an untouched one such as 13 (0 + 2 = 2).
  save->AddStageClearCount_checkThatIsFirstTime(2);
  // Read after the stage clear, so that the differences below come from the cheats alone.
  const auto before = save->GetCurrency();
  auto run = Play(
      "console open\nconsole press \"セーブデータ チートモード\"\ndialog ok\n"
      "console press \"セーブデータ チートモード\"\ndialog ok\n");
  ASSERT_TRUE(run.ok()) << run;
  // Two presses at 100000 each; the second currency gets 100 a press. Measuring against the
  // amounts before shows that the cheat adds to them and does not set them.
  EXPECT_EQ(save->GetCurrency()[0], before[0] + 200000);
  EXPECT_EQ(save->GetCurrency()[1], before[1] + 200);
  EXPECT_EQ(save->GetStageClearCount(2), 3) << "a stage cleared before gets two more";
  EXPECT_EQ(save->GetStageClearCount(13), 2);
  // Stage 13 is the last one the cheat clears.
  EXPECT_EQ(save->GetStageClearCount(14), 0);
  EXPECT_TRUE(save->CurrentGameData()->isFirstTutorialClear);
  // The cheat leaves six zero bytes, unlike the avatar button of the title's page, which leaves 1,
  // 1, 1, 0, 0, 0.
  EXPECT_EQ(save->GetAvatarSelectData(), (std::vector<std::uint8_t>(6, 0)));
  EXPECT_TRUE(save->IsExistAvatarData());
  EXPECT_TRUE(save->LastSaveSucceeded());

  // This script has no "console open": it goes on with the panel the first script left open.
  run = Play("console press \"セーブデータ クリア\"\ndialog ok\n");
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_EQ(save->GetStageClearCount(2), 0);
  EXPECT_FALSE(save->CurrentGameData()->isFirstTutorialClear);
  EXPECT_EQ(save->GetCurrency()[0], before[0] + 200000) << "the currencies stay";
  EXPECT_TRUE(save->IsExistAvatarData()) << "the avatar stays";
}

}  // namespace

namespace {

class GeneralPagePlayTest : public testing_support::PlanFixture {};

TEST_F(GeneralPagePlayTest, TheTipButtonsSetEveryFlagAndThePostProcessToggleFlipsTheLayer) {
  StartAt(kTitle);
  SaveDataManager* save = GameInstance::SaveDataManager();
  auto run = Play("console open\nconsole press \"TIPS の表示済フラグを全て true にする\"\n");
  ASSERT_TRUE(run.ok()) << run;
  for (int i = 0; i < SaveDataManager::MaxOfTipsCount; ++i) EXPECT_TRUE(save->GetPriorityTipsAppearFlag(i)) << i;
  // All the flags are true at this point, so finding each one false afterwards is the work of this
  // button and not the state of a new save.
  run = Play("console press \"TIPS の表示済フラグを全て false にする\"\n");
  ASSERT_TRUE(run.ok()) << run;
  for (int i = 0; i < SaveDataManager::MaxOfTipsCount; ++i) EXPECT_FALSE(save->GetPriorityTipsAppearFlag(i)) << i;

  auto* layer = engine::FindObjectOfType<engine::PostProcessLayer>(true);
  ASSERT_NE(layer, nullptr);
  // The starting state is read and not assumed, since the toggle is tested as a flip: a layer that
  // was on must end off and show "OFF", and the other way round.
  const bool before = layer->enabled();
  run = Play("console press \"ポストプロセス ON/OFF\"\n");
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_EQ(layer->enabled(), !before);
  EXPECT_EQ(DebugConsole::ShownValue("ポストプロセス ON/OFF"), before ? "OFF" : "ON");
}

TEST_F(GeneralPagePlayTest, WithoutAPostProcessLayerTheToggleOnlyLogsTheError) {
  StartAt(kTitle);
  // Every layer goes, since a single one left could still be found by the toggle, and at once, so
  // that none is there when the panel opens.
  for (auto* layer : engine::FindObjectsOfType<engine::PostProcessLayer>(true)) engine::Object::DestroyImmediate(layer);
  const auto run = Play("console open\nconsole press \"ポストプロセス ON/OFF\"\n");
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("DebugConsole: ポストプロセス ON/OFF: no post-processing layer in the loaded scenes")) << run;
  EXPECT_EQ(DebugConsole::ShownValue("ポストプロセス ON/OFF"), "?");
  EXPECT_FALSE(gm()->IsLoading);
}

}  // namespace

namespace {

class ConsolePagesTest : public testing_support::PlanFixture {};

TEST_F(ConsolePagesTest, AMasterSceneChangeSwapsTheScenesPageAndLogsEachScene) {
  StartAt(kTitle);
  EXPECT_EQ(DebugConsole::Categories(), (std::vector<std::string>{"GameInstance", "TitleScreen"}));
  log.Clear();
  gm()->MasterSceneLoad(ISMS_SceneType::MS_MyRoom_en_US, SC_SceneType::SC_MyRoom_LIGHTING_02_Noon, true);
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_EQ(DebugConsole::Categories(), (std::vector<std::string>{"GameInstance", "MyRoom"}));
  // When the title is unloaded the current pair is still the old one, with no child scene; by the
  // time the room's child is loaded, the master scene is already the new one. These two lines hold
  // that order in place.
  EXPECT_TRUE(log.Contains(
      "SceneManager_sceneUnloaded : MS_TitleScreen_en_US\nMS Scene = MS_TitleScreen_en_US\nSC Scene = None"));
  EXPECT_TRUE(log.ContainsSubstring("SceneManager_sceneLoaded : SC_MyRoom_LIGHTING_02_Noon\nMS Scene = MS_MyRoom_en_US"));
}

TEST_F(ConsolePagesTest, AChildSceneChangedAloneIsLoggedAndKeepsThePages) {
  StartAt({"MS_MyRoom_en_US", "SC_MyRoom_LIGHTING_02_Noon"});
  ASSERT_EQ(DebugConsole::Categories(), (std::vector<std::string>{"GameInstance", "MyRoom"}));
  log.Clear();
  // A lighting change: the child scene goes and another comes, the master scene stays.
  auto unload = engine::SceneManager::UnloadSceneAsync(engine::ToInt(SC_SceneType::SC_MyRoom_LIGHTING_02_Noon));
  auto load = engine::SceneManager::LoadSceneAsync(engine::ToInt(SC_SceneType::SC_MyRoom_LIGHTING_04_Night));
  ASSERT_TRUE(RunUntil([&] { return unload->isDone() && load->isDone(); }, 10));
  // A finished operation can still have failed, so the result is asked for separately from isDone.
  ASSERT_FALSE(load->failed()) << load->error();
  EXPECT_EQ(DebugConsole::Categories(), (std::vector<std::string>{"GameInstance", "MyRoom"}));
  EXPECT_TRUE(log.ContainsSubstring("SceneManager_sceneUnloaded : SC_MyRoom_LIGHTING_02_Noon\nMS Scene = MS_MyRoom_en_US"));
  EXPECT_TRUE(log.ContainsSubstring("SceneManager_sceneLoaded : SC_MyRoom_LIGHTING_04_Night\nMS Scene = MS_MyRoom_en_US"));
}

}  // namespace
