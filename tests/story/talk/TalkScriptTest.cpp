// The script rows: which rows a conversation keeps and how they resolve, the run-time refresh,
// the routing at the end of a conversation and the small talk utilities.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Worksheet.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "story/talk/CommonProcessing.h"
#include "engine/Application.h"
#include "engine/input/Keyboard.h"
#include "story/talk/KeyInput.h"
#include "story/talk/TalkManager.h"
#include "story/talk/TalkSceneRoute.h"
#include "story/talk/TalkScriptData.h"
#include "support/EngineFixture.h"

namespace {

using Talk::TalkManager;
using Talk::TalkSceneRoute;
using Talk::TalkScriptData;

// Builds a control row with just the fields that filtering and lookup need. One number serves as
// both text and voice id, so a test row finds its line and its clip under the same key; the
// remaining fields keep their defaults.
TalkDataControl Row(int id, int stage, int part, int speaker, int text) {
  TalkDataControl r;
  r.id = id;
  r.stage_id = stage;
  r.adv_part = part;
  r.name_id = speaker;
  r.text_id = text;
  r.voice_id = text;
  return r;
}

// A script small enough to trace by hand. For stage 3, part 0 it holds ids 10, 0, 5 and 7,
// deliberately not in rising order, plus id 9 in part 1. Text 2 is "-1" in both languages and has
// no voice row, and text 3 appears twice, so the empty line, the missing clip and the duplicate id
// are each covered.
TalkScriptData SmallScript() {
  TalkScriptData d;
  d.control.talkDataControlList = {Row(10, 3, 0, 1, 1), Row(0, 3, 0, 1, 2), Row(5, 3, 0, 1, 2), Row(9, 3, 1, 1, 1),
                                   Row(7, 3, 0, 8, 3)};
  d.name.talkDataNameList = {{1, "ミルト", "Mirt"}, {8, "クイブ", "Quib"}};
  d.text.talkDataTextList = {{1, "こんにちは", "Hello"}, {2, "-1", "-1"}, {3, "いくよ", "Here we go"},
                             {3, "二つ目", "second"}};
  d.voice.talkDataVoiceList = {{1, "VOD_ADV_1"}, {3, "VOD_ADV_3"}};
  return d;
}

TEST(TalkRowsTest, KeepsTheStageAndPartInStoredOrderAndResolvesTheLanguage) {
  const TalkScriptData d = SmallScript();
  // The last argument picks the language: true takes the first of the two strings in the name and
  // text rows, false the second. Ids 10, 5 and 7 must come back in that order; sorting by id would
  // give 5, 7, 10 and fail.
  const auto ja = TalkManager::ResolveRows(d, 3, 0, true);
  ASSERT_EQ(ja.size(), 3u);  // id 0 and the other part are left out
  EXPECT_EQ(ja[0].id, 10);
  EXPECT_EQ(ja[1].id, 5);
  EXPECT_EQ(ja[2].id, 7);
  EXPECT_EQ(ja[0].charaName, "ミルト");
  EXPECT_EQ(ja[0].text, "こんにちは");
  EXPECT_EQ(ja[0].voiceFileName, "VOD_ADV_1");
  EXPECT_EQ(ja[1].text, "");  // "-1" is an empty line
  // Row 5 asks for voice 2, which the voice list does not have; an id that is not found gives an
  // empty name instead of an error.
  EXPECT_EQ(ja[1].voiceFileName, "");
  EXPECT_EQ(ja[2].text, "いくよ");  // the first of two rows with one id

  const auto en = TalkManager::ResolveRows(d, 3, 0, false);
  EXPECT_EQ(en[0].charaName, "Mirt");
  EXPECT_EQ(en[2].text, "Here we go");
}

// Makes a sheet of `rows` well-formed rows numbered from 1, each with the twenty cells the header
// names. A non-empty `badCell` replaces one cell in row 60 and leaves the others as they are, so
// the same helper serves both the good and the failing refresh.
engine::Worksheet ControlSheet(int rows, const std::string& badCell = "") {
  std::vector<std::string> header = {"ID",       "id",          "stage_id",         "adv_part",        "name_id",
                                     "face_id",  "motion_id",   "position",         "look_target",     "text_id",
                                     "voice_id", "choice1_text_id", "choice1_go_to_id", "choice2_text_id",
                                     "choice2_go_to_id", "choice3_text_id", "choice3_go_to_id", "union_id",
                                     "active_object", "bgm_play"};
  std::vector<std::vector<std::string>> data;
  for (int i = 1; i <= rows; ++i) {
    std::vector<std::string> r = {std::to_string(i), std::to_string(i), "2", "0", "1", "0", "0", "1", "",
                                  std::to_string(i), std::to_string(i), "0", "-1", "0", "-1", "0", "-1", "0", "", ""};
    // Cell 4 is name_id, a numeric column. Sheet row 60 lands at list index 59, the entry the
    // failing case looks at afterwards.
    if (i == 60 && !badCell.empty()) r[4] = badCell;
    data.push_back(r);
  }
  return engine::Worksheet::FromRows("talkDataControlList", header, data);
}

TEST(TalkRowsTest, ARefreshReadsEveryListRowByPositionAndIgnoresTheRest) {
  TalkImportDataControl asset;
  // The size of the list before the refresh decides how many rows are read. With 120 entries and
  // 121 sheet rows, the last sheet row is dropped and the list does not grow.
  asset.talkDataControlList.resize(120);
  ASSERT_TRUE(asset.UpdateStats(ControlSheet(121)));
  EXPECT_EQ(asset.talkDataControlList.size(), 120u);
  EXPECT_EQ(asset.talkDataControlList.front().id, 1);
  EXPECT_EQ(asset.talkDataControlList.back().id, 120);

  // A cell that is no number leaves every row as it was.
  TalkImportDataControl kept = asset;
  // The bad cell sits in the middle of the table, with 59 good rows ahead of it, so the refresh
  // has to report failure for the whole sheet and not just skip one row.
  EXPECT_FALSE(asset.UpdateStats(ControlSheet(121, "x")));
  ASSERT_EQ(asset.talkDataControlList.size(), kept.talkDataControlList.size());
  EXPECT_EQ(asset.talkDataControlList[59].name_id, kept.talkDataControlList[59].name_id);
}

TEST(TalkRowsTest, TheShippedScriptLoadsWhole) {
  TalkScriptData d;
  // Everything below reads the loaded lists, so a failed load ends the test here.
  ASSERT_TRUE(d.LoadFrom(TalkScriptData::DefaultFolder()));
  EXPECT_FALSE(d.control.talkDataControlList.empty());
  EXPECT_EQ(d.name.talkDataNameList.size(), 11u);
}

// ---- routing ---------------------------------------------------------------------------

struct RouteCase {
  // Becomes the test's name through the generator at the end of the suite, so it may hold only
  // letters, digits and underscores and must be unique in the table.
  const char* name;
  int stage;
  int part;
  SC_SceneType child;
  HMDDeivceType headset;
  bool partnersJoined;
  // Handed back for whatever stage the route asks about, so a case cannot tell which stage's
  // clears were looked up.
  int clears;
  bool toMyRoom;
  // The master and target are compared only when toMyRoom is false; cases that go to the room
  // leave both at None.
  ISMS_SceneType master;
  SC_SceneType target;
  bool fade;
  bool clearsTutorial;
};

class TalkRouteTest : public ::testing::TestWithParam<RouteCase> {};

// Fills the route's inputs from the case and compares the result. For() gets everything it decides
// on through Inputs, so no scene, save data or headset has to be set up.
TEST_P(TalkRouteTest, LeadsWhereTheCampaignGoes) {
  const RouteCase& c = GetParam();
  TalkSceneRoute::Inputs in;
  in.stageID = c.stage;
  in.advPart = c.part;
  in.currentChild = c.child;
  in.headset = c.headset;
  in.allPartnersJoined = c.partnersJoined;
  // Captures the case by reference, which holds because the route is computed before the test body
  // ends.
  in.clearCount = [&](int) { return c.clears; };
  const TalkSceneRoute r = TalkSceneRoute::For(in);
  EXPECT_EQ(r.toMyRoom, c.toMyRoom);
  if (!c.toMyRoom) {
    EXPECT_EQ(r.master, c.master);
    EXPECT_EQ(r.child, c.target);
  }
  EXPECT_EQ(r.fade, c.fade);
  EXPECT_EQ(r.clearsFirstTutorial, c.clearsTutorial);
}

using S = SC_SceneType;
using M = ISMS_SceneType;
using H = HMDDeivceType;
constexpr M kRace = M::MS_SinglePlayer_Gameplay_ja_JP;
constexpr M kTutorial = M::MS_Tutorial_ja_JP;
constexpr M kTalk = M::MS_Adventure_ja_JP;

// Part 0 cases leave a talk for play, part 1 cases come back from it. Stage 3 shows the clear
// count at work: 0 clears leads to SC_Tutorial_03, 1 clear to the race on map 03. Stage 14 depends
// on the headset: OculusQuest goes straight to the return talk, OculusQuest2 to the race. Stage
// 18's return needs all partners for the stage 14 talk, otherwise it goes to the room. Stage 33,
// which has no route of its own, falls back to map 01.
INSTANTIATE_TEST_SUITE_P(
    Routes, TalkRouteTest,
    ::testing::Values(
        RouteCase{"FirstTalk", 0, 0, S::SC_Tutorial_00_GoScene, H::None, false, 0, false, kTutorial, S::SC_Tutorial_00, true, false},
        RouteCase{"Stage3NeverCleared", 3, 0, S::SC_Episode_03_GoScene, H::None, false, 0, false, kTutorial, S::SC_Tutorial_03, true, false},
        RouteCase{"Stage3Cleared", 3, 0, S::SC_Episode_03_GoScene, H::None, false, 1, false, kRace, S::SC_SinglePlayer_Map_03, true, false},
        RouteCase{"Stage4Cleared", 4, 0, S::SC_Episode_04_GoScene, H::None, false, 2, false, kRace, S::SC_SinglePlayer_Map_04_Hunt, true, false},
        RouteCase{"Stage8", 8, 0, S::SC_Episode_08_GoScene, H::None, false, 0, false, kRace, S::SC_SinglePlayer_Map_08_Hunt, true, false},
        RouteCase{"Stage14FirstStandAlone", 14, 0, S::SC_Episode_14_GoScene, H::OculusQuest, false, 0, false, kTalk, S::SC_Episode_14_ReturnScene, true, false},
        RouteCase{"Stage14Successor", 14, 0, S::SC_Episode_14_GoScene, H::OculusQuest2, false, 0, false, kRace, S::SC_SinglePlayer_Map_14, true, false},
        RouteCase{"Stage20", 20, 0, S::None, H::None, false, 0, false, kRace, S::SC_SinglePlayer_Map_20, true, false},
        RouteCase{"UnknownStage", 33, 0, S::None, H::None, false, 0, false, kRace, S::SC_SinglePlayer_Map_01, true, false},
        RouteCase{"TutorialReturn", 0, 1, S::SC_Tutorial_00_ReturnScene, H::None, false, 0, false, M::MS_MyRoom_ja_JP, S::SC_MyRoom_LIGHTING_02_Noon, true, true},
        RouteCase{"CupReturnAllJoined", 18, 1, S::SC_Episode_18_ReturnScene, H::None, true, 1, false, kTalk, S::SC_Episode_14_GoScene, false, false},
        RouteCase{"CupReturnOneMissing", 18, 1, S::SC_Episode_18_ReturnScene, H::None, false, 1, true, M::None, S::None, true, false},
        RouteCase{"Stage5Return", 5, 1, S::SC_Episode_05_ReturnScene, H::None, true, 1, true, M::None, S::None, true, false},
        RouteCase{"FinalReturn", 14, 1, S::SC_Episode_14_ReturnScene, H::None, true, 1, false, M::MS_Ending_SinglePlayer_ja_JP, S::None, true, false}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

// ---- utilities -------------------------------------------------------------------------

class TalkUtilitiesTest : public testing_support::EngineFixture {};

// A new object at the origin faces +Z, so a target on +X lies at 90 degrees and one on -X at -90.
// ConvertVectorToAngle counts from another axis: there the forward vector (0, 0, 1) gives -90, not
// 0.
TEST_F(TalkUtilitiesTest, AnglesAreSignedByTheSide) {
  auto* self = engine::GameObject::Create("Self");
  auto* right = engine::GameObject::Create("Right");
  auto* left = engine::GameObject::Create("Left");
  right->transform()->SetPosition({3, 0, 0});
  left->transform()->SetPosition({-3, 1, 0});
  EXPECT_NEAR(Talk::CommonProcessing::TargetAngle(self, right), 90.0f, 1e-3f);
  EXPECT_NEAR(Talk::CommonProcessing::TargetAngle(self, left), -90.0f, 2.0f);
  EXPECT_NEAR(Talk::CommonProcessing::ConvertVectorToAngle({0, 0, 1}), -90.0f, 1e-3f);
  EXPECT_NEAR(Talk::CommonProcessing::ConvertVectorToAngle({0, 0, -1}), 90.0f, 1e-3f);
}

TEST_F(TalkUtilitiesTest, EnablesTheFirstColliderKindTheObjectCarries) {
  // A box before a mesh before a capsule; only that one is switched on.
  auto* boxed = engine::GameObject::Create("Boxed");
  // Each object carries a different mix: box with mesh, mesh with capsule, and capsule alone.
  // Together they pin the whole order of preference.
  auto* box = boxed->AddComponent<engine::BoxCollider>();
  auto* boxedMesh = boxed->AddComponent<engine::MeshCollider>();
  auto* meshed = engine::GameObject::Create("Meshed");
  auto* mesh = meshed->AddComponent<engine::MeshCollider>();
  auto* meshedCapsule = meshed->AddComponent<engine::CapsuleCollider>();
  auto* capsuled = engine::GameObject::Create("Capsuled");
  auto* capsule = capsuled->AddComponent<engine::CapsuleCollider>();
  // All colliders start switched off, so one found enabled later can only have been switched on by
  // the call under test.
  for (engine::Collider* c : std::initializer_list<engine::Collider*>{box, boxedMesh, mesh, meshedCapsule, capsule})
    c->SetEnabled(false);
  for (auto* go : {boxed, meshed, capsuled}) Talk::CommonProcessing::ToEnableCollider(go);
  EXPECT_TRUE(box->enabled());
  EXPECT_FALSE(boxedMesh->enabled());
  EXPECT_TRUE(mesh->enabled());
  EXPECT_FALSE(meshedCapsule->enabled());
  EXPECT_TRUE(capsule->enabled());
  // An object with no collider has to be accepted too; reaching the end of the test is the check.
  Talk::CommonProcessing::ToEnableCollider(engine::GameObject::Create("Bare"));
}

// Shuffling may lose or double nothing. Both lists are sorted by address before the comparison, so
// the test holds for whatever order the shuffle produces, including the unchanged one.
TEST_F(TalkUtilitiesTest, ShuffleKeepsEveryObject) {
  std::vector<engine::GameObject*> list;
  for (int i = 0; i < 6; ++i) list.push_back(engine::GameObject::Create("O" + std::to_string(i)));
  auto copy = list;
  Talk::CommonProcessing::ListShuffle(list);
  std::sort(list.begin(), list.end());
  std::sort(copy.begin(), copy.end());
  EXPECT_EQ(list, copy);
  std::vector<engine::GameObject*> empty;
  Talk::CommonProcessing::ListShuffle(empty);
  EXPECT_TRUE(empty.empty());
}

TEST_F(TalkUtilitiesTest, TheDebugKeysAnswerTheFirstMatchAndNothingInARelease) {
  using engine::KeyCode;
  using engine::Keyboard;
  using Talk::KeyInput;
  using Arrow = KeyInput::ArrowKeyInput;
  using Camera = KeyInput::CameraKeyInput;
  // The keys held together and the answer each query must give in a debug build. In a release the
  // same keys must give NONE or false.
  struct Case {
    std::vector<KeyCode> held;
    Arrow arrow;
    Camera camera;
    bool trigger, shake, look;
  };
  // Opposite keys do not cancel out: up wins over down and right over left, so Up, Down and Right
  // together read as UP_RIGHT. The camera follows the same rule, with Q beating A. The letter keys
  // are independent queries, so Q, A and Z held together give both camera UP and a shake.
  const Case cases[] = {
      {{}, Arrow::NONE, Camera::NONE, false, false, false},
      {{KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::RightArrow}, Arrow::UP_RIGHT, Camera::NONE, false, false, false},
      {{KeyCode::UpArrow, KeyCode::LeftArrow}, Arrow::UP_LEFT, Camera::NONE, false, false, false},
      {{KeyCode::DownArrow, KeyCode::RightArrow}, Arrow::DOWN_RIGHT, Camera::NONE, false, false, false},
      {{KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::X}, Arrow::DOWN_LEFT, Camera::NONE, true, false, false},
      {{KeyCode::UpArrow, KeyCode::DownArrow}, Arrow::UP, Camera::NONE, false, false, false},
      {{KeyCode::RightArrow, KeyCode::LeftArrow}, Arrow::RIGHT, Camera::NONE, false, false, false},
      {{KeyCode::Q, KeyCode::A, KeyCode::Z}, Arrow::NONE, Camera::UP, false, true, false},
      {{KeyCode::A, KeyCode::C}, Arrow::NONE, Camera::DOWN, false, false, true},
  };
  for (const bool release : {false, true}) {
    engine::Application::SetDebugBuild(!release);
    for (const Case& c : cases) {
      for (KeyCode k : c.held) Keyboard::Press(k);
      // One frame has to pass before the queries see the pressed keys.
      RunFrames(1);
      SCOPED_TRACE(std::string(release ? "release, " : "") + std::string(engine::EnumName(c.arrow)));
      EXPECT_EQ(KeyInput::arrowKeyInput(), release ? Arrow::NONE : c.arrow);
      EXPECT_EQ(KeyInput::cameraKeyInput(), release ? Camera::NONE : c.camera);
      EXPECT_EQ(KeyInput::triggerKeyInput(), !release && c.trigger);
      EXPECT_EQ(KeyInput::shakeCaneKeyInput(), !release && c.shake);
      EXPECT_EQ(KeyInput::lookAtTheTargetInput(), !release && c.look);
      // Releasing the keys and running another frame keeps them from leaking into the next case,
      // whose expected answers assume that only its own keys are held.
      Keyboard::ReleaseAll();
      RunFrames(1);
    }
  }
  // The loop ends with the build set to release. The checks inside are EXPECTs, which do not leave
  // the function, so this line is reached even after a failed case.
  engine::Application::SetDebugBuild(true);
}

}  // namespace
