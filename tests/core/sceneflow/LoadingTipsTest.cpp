/*
 * These tests follow a loading tip from its table to the screen in three steps: reading and
 * limiting the rows, choosing one, and showing it on real objects. Rows turns short test rows into
 * a TipsOrder through a worksheet, and Choosing hands that table to Controller::ChooseTip with
 * callbacks in place of the save. The flags in a Choosing outlive each call, so the order of
 * Choose calls within a test matters. The fixture at the end puts such a table on a live
 * controller, where showing a tip also fixes the wait that checkLoadWait returns.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/localize/LocalizeManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/LoadingTipsController.h"
#include "core/sceneflow/TipsOrder.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/render/TextMesh.h"
#include "engine/Worksheet.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using M = ISMS_SceneType;
using S = SC_SceneType;
using Controller = LoadingTipsController;

// One test row: need is the progress that unlocks it, scene the load it belongs to, and priority
// its rank. In these tests 0 means no rank, a lower positive value goes first, and 99 repeats on
// each matching load outside the title.
struct Row {
  int need;
  std::string scene;
  int priority;
};

// A table of rows named Tip0, Tip1, ... with the given progress needs, scenes and priorities.
TipsOrder Rows(const std::vector<Row>& rows) {
  // Cells are text, as in a sheet. The row column counts from 1 but names and indices count from
  // 0, so index 1 becomes row "2", object "Tip1", with 2.5 seconds in Japanese and 3.5 in English.
  // The two times of a row differ, so a wait taken from the wrong language fails.
  std::vector<std::vector<std::string>> cells;
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string n = std::to_string(i);
    cells.push_back({std::to_string(i + 1), std::to_string(rows[i].need), "Tip" + n, "ヒント" + n, "Tip " + n,
                     std::to_string(1.5 + i), std::to_string(2.5 + i), rows[i].scene, std::to_string(rows[i].priority)});
  }
  // The headings must stay in the same order as the cells pushed above.
  Worksheet sheet = Worksheet::FromRows("TipsOrder",
                                        {"row", "need_stage_clear", "tips_game_object", "tips_jp", "tips_en",
                                         "duration_sec_jp", "duration_sec_en", "priority_scene_name", "priority"},
                                        cells);
  TipsOrder t;
  EXPECT_TRUE(t.UpdateStats(sheet));
  return t;
}

// The save's appear flags and the run's logo flag, for the pure choice.
struct Choosing {
  // The getter below uses operator[], which adds a false entry for a row that is merely asked
  // about. An empty map therefore means that no flag was read or written.
  std::map<int, bool> flags;
  // Starts as already shown, so the title's once-a-run pass is out of the way unless a test lowers
  // it.
  bool logo = true;
  Controller::Choice Choose(const TipsOrder& rows, M master, S child, int clear = 20, int forced = -1,
                            Controller::ImgaeType type = Controller::ImgaeType::RANDOM) {
    Controller::ChoiceInput in;
    in.clearCount = clear;
    in.imageType = type;
    in.master = master;
    in.child = child;
    in.forceTipsIndex = forced;
    // Passed by address because ChooseTip raises the flag itself, and a later Choose must see
    // that.
    in.alreadyShowLogo = &logo;
    in.getAppearFlag = [this](int r) { return flags[r]; };
    in.setAppearFlag = [this](int r, bool f) { flags[r] = f; };
    return Controller::ChooseTip(rows, in);
  }
};

// The result is the last index before the first row that needs more. With 4 clears, the row
// needing 3 passes and the one needing 5 stops the scan, giving 2. With 0 clears the very first
// row stops it, giving -1.
TEST(TipsOrderTest, ProgressAllowsRowsUpToTheFirstThatNeedsMore) {
  TipsOrder t = Rows({{1, "None", 0}, {1, "None", 0}, {3, "None", 0}, {5, "None", 0}});
  LogCapture log;
  EXPECT_EQ(t.CheckMaxTipsRow(0), -1);
  EXPECT_TRUE(log.Contains("Tips最大 index:-1"));
  EXPECT_EQ(t.CheckMaxTipsRow(1), 1);
  EXPECT_EQ(t.CheckMaxTipsRow(4), 2);
  EXPECT_TRUE(log.Contains("Tips最大 index:2"));
  // No row stops the scan here, so the last index comes back and the log has its own wording for
  // it.
  EXPECT_EQ(t.CheckMaxTipsRow(5), 3);
  EXPECT_TRUE(log.Contains("Tips最大 index(maxed out)：3"));
  EXPECT_EQ(TipsOrder().CheckMaxTipsRow(0), -1);
}

TEST(TipsOrderTest, ShippedRowsReadAndOnlyTheFirstFiftyCarryAPriority) {
  TipsOrder shipped = TipsOrder::LoadShipped();
  ASSERT_GT(shipped.RowCount(), 10);
  EXPECT_EQ(shipped.needStageClear[0], 0);
  EXPECT_EQ(shipped.tipsObjectName[0], "Tips_StudioLogo");
  for (int i = 1; i < shipped.RowCount(); ++i) {
    // The scan stops at the first row that needs too much, so a row out of order would hide the
    // easier rows after it.
    EXPECT_LE(shipped.needStageClear[size_t(i - 1)], shipped.needStageClear[size_t(i)]) << "sorted";
    EXPECT_FALSE(shipped.tipsJp[size_t(i)].empty());
    EXPECT_FALSE(shipped.tipsEn[size_t(i)].empty());
    EXPECT_GT(shipped.durationSecEn[size_t(i)], 0.0f);
  }
  // Row 50 and beyond have no appear flag in the save.
  std::vector<Row> many(52, Row{0, "None", 0});
  // Index 50 is the first without a flag. The stored value stays 7, but the choice has to go by
  // EffectivePriority, which gives 0.
  many[50].priority = 7;
  LogCapture log;
  TipsOrder t = Rows(many);
  EXPECT_EQ(t.priority[50], 7);
  EXPECT_EQ(t.EffectivePriority(50), 0);
  EXPECT_TRUE(log.ContainsSubstring("row 50 has priority 7"));
}

TEST(TipsOrderTest, ABrokenSheetLeavesTheRowsAsTheyWere) {
  TipsOrder t = Rows({{0, "None", 0}});
  // This sheet lacks most columns and has a progress need that is not a number. Either way
  // UpdateStats must return false before it touches the rows already held.
  Worksheet bad = Worksheet::FromRows("TipsOrder", {"row", "need_stage_clear"}, {{"1", "x"}});
  LogCapture log;
  EXPECT_FALSE(t.UpdateStats(bad));
  EXPECT_EQ(t.RowCount(), 1);
  EXPECT_EQ(t.tipsObjectName[0], "Tip0");
}

TEST(TipsOrderTest, MissingRowsGiveNoTipEvenWhenOneIsForced) {
  LogCapture log;
  TipsOrder none = TipsOrder::Load("data/NoSuchTips");
  EXPECT_EQ(none.RowCount(), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  Choosing c;
  // Forcing index 0 cannot help: clamping needs at least one row to land on.
  EXPECT_EQ(c.Choose(none, M::MS_TitleScreen_ja_JP, S::None, 0, 0).row, -1);
  EXPECT_EQ(c.Choose(none, M::MS_TitleScreen_ja_JP, S::None).row, -1);
}

TEST(TipsChoiceTest, TheForcedRowIsClampedAndSetsNoFlag) {
  TipsOrder t = Rows({{0, "None", 0}, {0, "None", 5}, {9, "None", 0}});
  Choosing c;
  LogCapture log;
  // Index 7 is clamped to the last row, 2, although that row needs 9 clears and there are 0. The
  // logged count of 2 covers just the rows that progress allows.
  auto choice = c.Choose(t, M::MS_TitleScreen_ja_JP, S::None, 0, 7);
  EXPECT_EQ(choice.row, 2);  // need not be allowed
  EXPECT_EQ(choice.prefix, "(強制)いま出ているTipsの index：");
  EXPECT_TRUE(log.Contains("Tips index 2が引数で渡されてきたので強制表示"));
  EXPECT_TRUE(log.Contains("出て良いTipsの項目数 ： 2"));
  EXPECT_TRUE(c.flags.empty());
  // Only -1 stands for "not forced" here; another negative index is clamped up to row 0.
  EXPECT_EQ(c.Choose(t, M::MS_TitleScreen_ja_JP, S::None, 0, -3).row, 0);
  // The image type NONE wins over a forced index.
  EXPECT_EQ(c.Choose(t, M::MS_TitleScreen_ja_JP, S::None, 0, 1, Controller::ImgaeType::NONE).row, -1);
}

// The flag is set when the tip shows, yet priority 99 ignores it on the next matching load. That
// is what sets it apart from the once-only priorities.
TEST(TipsChoiceTest, APriority99TipShowsOnEveryLoadIntoItsSceneInEitherLanguage) {
  TipsOrder t = Rows({{0, "None", 0}, {0, "MS_SinglePlayer_Gameplay_ja_JP", 99}, {0, "None", 0}});
  Choosing c;
  LogCapture log;
  EXPECT_EQ(c.Choose(t, M::MS_SinglePlayer_Gameplay_ja_JP, S::SC_SinglePlayer_Map_01).row, 1);
  EXPECT_TRUE(log.Contains("Tips index 1が priority 99 なので再生する"));
  EXPECT_EQ(c.Choose(t, M::MS_SinglePlayer_Gameplay_en_US, S::SC_SinglePlayer_Map_06_Hunt).row, 1);
  EXPECT_EQ(c.Choose(t, M::MS_SinglePlayer_Gameplay_ja_JP, S::None).prefix, "(優先)いま出ているTipsの index：");
  EXPECT_TRUE(c.flags[1]);
  // Elsewhere it is skipped and never drawn.
  for (int i = 0; i < 50; ++i) EXPECT_NE(c.Choose(t, M::MS_MyRoom_ja_JP, S::SC_MyRoom_LIGHTING_01_Morning).row, 1);
  EXPECT_TRUE(log.Contains(
      "priority 99 の 強制 TIPS を見つけましたが、再生すべきシーンへのロード画面では有りません。\nTipsIndex:1, \n"
      "MS_MyRoom_ja_JP, \nSC_MyRoom_LIGHTING_01_Morning"));
}

// The four loads use the same flags. Rows 2 and 3 share priority 2 and come in row order, then row
// 1 with priority 4, which matches by the child scene. The fourth load finds each of them flagged
// and falls back to a random draw.
TEST(TipsChoiceTest, APriorityTipShowsOnceThenTheNextThenRandomOnes) {
  TipsOrder t = Rows({{0, "None", 0}, {0, "SC_Episode_01_GoScene", 4}, {0, "MS_Adventure_ja_JP", 2},
                      {0, "MS_Adventure_ja_JP", 2}, {0, "None", 0}});
  Choosing c;
  LogCapture log;
  // Lower priority value first; equal values by row.
  EXPECT_EQ(c.Choose(t, M::MS_Adventure_en_US, S::SC_Episode_01_GoScene).row, 2);
  EXPECT_TRUE(log.Contains("Tips index 2に優先フラグが立っていて、未再生なので再生する"));
  EXPECT_EQ(c.Choose(t, M::MS_Adventure_ja_JP, S::SC_Episode_01_GoScene).row, 3);
  EXPECT_TRUE(log.Contains("優先 TIPS を見つけましたが、再生済みか再生すべきシーンへのロード画面では有りません。\nTipsIndex:2, \n"
                           "MS_Adventure_ja_JP, \nSC_Episode_01_GoScene"));
  EXPECT_EQ(c.Choose(t, M::MS_Adventure_ja_JP, S::SC_Episode_01_GoScene).row, 1);
  log.Clear();
  auto random = c.Choose(t, M::MS_Adventure_ja_JP, S::SC_Episode_01_GoScene);
  EXPECT_TRUE(log.Contains("優先TIPS無し"));
  EXPECT_EQ(random.prefix, "いま出ているTipsの index：");
  // A priority tip of another scene is skipped with the other message.
  Choosing fresh;
  log.Clear();
  // With new flags, row 1 is passed over for its scene and not because it was shown before.
  fresh.Choose(t, M::MS_MyRoom_ja_JP, S::None);
  EXPECT_TRUE(log.Contains("優先TIPSを見つけましたが、再生済みか再生すべきシーンへのロード画面では有りません。\nTipsIndex:1, \n"
                           "MS_MyRoom_ja_JP, \nNone"));
}

TEST(TipsChoiceTest, SceneNamesMatchByMasterTwinChildNoneOrNumber) {
  struct Case {
    const char* name;
    M master;
    S child;
    bool matches;
  };
  // A master name matches either language of the same scene, while a child name must match
  // exactly. "None" and "-1" both match a load without a child scene, digits are compared as a
  // scene's number, and an empty name matches nothing.
  const Case cases[] = {
      {"None", M::MS_MyRoom_ja_JP, S::None, true},
      {"-1", M::MS_MyRoom_ja_JP, S::None, true},
      {"MS_MyRoom_ja_JP", M::MS_MyRoom_en_US, S::SC_MyRoom_LIGHTING_04_Night, true},
      {"MS_MyRoom_en_US", M::MS_MyRoom_ja_JP, S::None, true},
      {"3", M::MS_MyRoom_en_US, S::None, true},
      {"MS_MyRoom_ja_JP", M::MS_Adventure_ja_JP, S::None, false},
      {"SC_Episode_01_GoScene", M::MS_Adventure_ja_JP, S::SC_Episode_01_GoScene, true},
      {"SC_Episode_01_GoScene", M::MS_Adventure_ja_JP, S::SC_Episode_01_ReturnScene, false},
      {"41", M::MS_Adventure_ja_JP, S::SC_Episode_01_GoScene, true},
      {"", M::MS_Adventure_ja_JP, S::SC_Episode_01_GoScene, false},
      {"Nonsense", M::IS_GameInstance, S::None, true},  // reads as the instance scene, 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(Controller::Matches(c.name, c.master, c.child), c.matches) << "'" << c.name << "'";
}

TEST(TipsChoiceTest, TheTitlesPriority99TipComesOnceARun) {
  TipsOrder t = Rows({{0, "None", 0}, {0, "MS_TitleScreen_ja_JP", 99}, {0, "None", 0}});
  Choosing c;
  // Lowered so that the first call takes the title's own pass, which returns row 1 and raises the
  // flag.
  c.logo = false;
  EXPECT_EQ(c.Choose(t, M::MS_TitleScreen_en_US, S::None).row, 1);
  EXPECT_TRUE(c.logo);
  // Now the pass gives nothing; the priority pass finds its flag set and a random tip comes.
  for (int i = 0; i < 30; ++i) EXPECT_NE(c.Choose(t, M::MS_TitleScreen_ja_JP, S::None).row, 1);
}

TEST(TipsChoiceTest, AnEmptySceneNameIsOnlyEverARandomOrForcedTip) {
  TipsOrder t = Rows({{0, "", 3}, {0, "", 0}});
  Choosing c;
  // A fixed seed makes the 60 draws the same on each run, so the test cannot fail by chance.
  Random::InitState(7);
  std::map<int, int> seen;
  for (int i = 0; i < 60; ++i) ++seen[c.Choose(t, M::MS_MyRoom_ja_JP, S::None).row];
  EXPECT_GT(seen[0], 0);  // priority 3 but never matched: drawn at random like the rest
  EXPECT_GT(seen[1], 0);
  // Reading a flag may have added a false entry, so both an empty map and an unset flag are
  // accepted.
  EXPECT_TRUE(c.flags.empty() || !c.flags[0]);
}

TEST(TipsChoiceTest, TheDrawNeverHangs) {
  Choosing c;
  LogCapture log;
  // Every allowed row has priority 99 and none matches this load.
  TipsOrder all99 = Rows({{0, "MS_Tutorial_ja_JP", 99}, {0, "", 99}, {2, "None", 0}});
  // With 1 clear only rows 0 and 1 are allowed, and priority 99 bars both from the draw. A loop
  // that redraws until it finds a usable row would not end here, so the choice must give up with
  // -1.
  EXPECT_EQ(c.Choose(all99, M::MS_MyRoom_ja_JP, S::None, 1).row, -1);
  EXPECT_TRUE(log.Contains("出せるTipsがないため、Tipsを表示しません"));
  // Progress below every row: nothing is allowed, so nothing is drawn.
  TipsOrder later = Rows({{2, "None", 0}, {3, "None", 0}});
  EXPECT_EQ(c.Choose(later, M::MS_MyRoom_ja_JP, S::None, 0).row, -1);
  // A row index of 50 or more has no flag: its priority 99 does not make it forced.
  std::vector<Row> many(51, Row{0, "MS_Tutorial_ja_JP", 99});
  // The 50 rows before it are barred by priority 99. This one counts as priority 0, so it can be
  // drawn.
  many[50] = Row{0, "MS_MyRoom_ja_JP", 99};
  TipsOrder wide = Rows(many);
  EXPECT_EQ(c.Choose(wide, M::MS_MyRoom_ja_JP, S::None).row, 50);  // the only drawable row
}

TEST(TipsChoiceTest, RandomTipsComeFromTheAllowedRowsOnly) {
  TipsOrder t = Rows({{0, "None", 0}, {0, "None", 0}, {1, "None", 0}, {4, "None", 0}});
  Choosing c;
  Random::InitState(11);
  std::map<int, int> seen;
  for (int i = 0; i < 200; ++i) ++seen[c.Choose(t, M::MS_MyRoom_ja_JP, S::None, 1).row];
  // Three distinct results without row 3, which needs 4 clears, show that the last allowed row is
  // drawn too. count is used because operator[] would add the key.
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen.count(3), 0u);
}

// ---- the controller on its objects ----

class LoadingTipsControllerTest : public testing_support::EngineFixture {
 protected:
  // The order matters: the scene comes before its objects, LocalizeManager is registered before a
  // tip asks for the language, and the controller's fields are set before Init lists the pictures
  // under the root. The screen ends up hidden, so showing a tip has to activate it.
  void SetUp() override {
    EngineFixture::SetUp();
    SceneManager::CreateScene("IS_GameInstance", 0);
    lm = GameObject::Create("LocalizeManager")->AddComponent<LocalizeManager>();
    GameInstance::SetForTest(lm);
    GameObject* screen = GameObject::Create("LoadingScreen");
    GameObject* root = GameObject::Create("TipsObjects", screen->transform());
    // Three pictures for a table of four rows: the list follows the children, not the table.
    for (const char* n : {"Tip0", "Tip1", "Tip2"}) GameObject::Create(n, root->transform())->SetActive(false);
    ja = GameObject::Create("TipsText_JP", screen->transform())->AddComponent<TextMesh>();
    en = GameObject::Create("TipsText_EN", screen->transform())->AddComponent<TextMesh>();
    sprite = GameObject::Create("LoadingImageAnimation", screen->transform());
    tips = screen->AddComponent<LoadingTipsController>();
    tips->tipsObjectsRoot = root;
    tips->tipsTextJp = ja;
    tips->tipsTextEn = en;
    tips->loadingImageAnimation = sprite;
    tips->tipsOrder = Rows({{0, "None", 0}, {0, "MS_MyRoom_ja_JP", 99}, {0, "None", 0}, {0, "None", 0}});
    tips->Init();
    screen->SetActive(false);
  }
  void TearDown() override {
    // Cleared before the base fixture tears down, so that GameInstance is not left holding this
    // test's LocalizeManager.
    GameInstance::Clear();
    EngineFixture::TearDown();
  }
  GameObject* Tip(int i) { return tips->tipsObjectList[size_t(i)].get(); }

  LocalizeManager* lm = nullptr;
  // Plain pointers to components made in SetUp; the fixture does not delete them itself.
  LoadingTipsController* tips = nullptr;
  TextMesh* ja = nullptr;
  TextMesh* en = nullptr;
  GameObject* sprite = nullptr;
};

TEST_F(LoadingTipsControllerTest, InitListsTheTipObjectsInChildOrder) {
  ASSERT_EQ(tips->tipsObjectList.size(), 3u);
  EXPECT_EQ(Tip(2)->name(), "Tip2");
  EXPECT_EQ(tips->tipsObjectDict.at("Tip1").get(), Tip(1));
}

TEST_F(LoadingTipsControllerTest, ATipShowsItsPictureAndTextInTheTextLanguageAndSetsTheWait) {
  // Text language 10 selects the English text and time, and 22 further down the Japanese ones.
  lm->currentTextLanguage = 10;
  // RANDOM is predictable here because row 1 has priority 99 for this scene.
  tips->ShowLoadingTips(Controller::ImgaeType::RANDOM, M::MS_MyRoom_ja_JP, S::None);
  EXPECT_TRUE(tips->IsShowing);
  EXPECT_TRUE(tips->gameObject()->activeSelf());
  EXPECT_EQ(tips->loadingImageID, 1);
  EXPECT_TRUE(Tip(1)->activeSelf());
  EXPECT_TRUE(en->gameObject()->activeSelf());
  EXPECT_EQ(en->text(), "Tip 1");
  EXPECT_FALSE(ja->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(tips->checkLoadWait(), 3.5f);  // duration_sec_en of row 1
  EXPECT_TRUE(log.Contains("3.5 秒、Load画面を見せるためにわざと待ちます"));

  tips->DisableLoadObject();
  EXPECT_FALSE(tips->IsShowing);
  EXPECT_FALSE(tips->gameObject()->activeSelf());
  EXPECT_FALSE(Tip(1)->activeSelf());
  EXPECT_EQ(en->text(), "");
  EXPECT_EQ(tips->loadingImageID, 1);  // kept for the next wait

  lm->currentTextLanguage = 22;
  tips->ShowLoadingTips(Controller::ImgaeType::RANDOM, M::MS_MyRoom_en_US, S::None);
  EXPECT_EQ(ja->text(), "ヒント1");
  EXPECT_FLOAT_EQ(tips->checkLoadWait(), 2.5f);  // duration_sec_jp
}

TEST_F(LoadingTipsControllerTest, TheSpriteAnimationKeepsTheLastTipsWait) {
  tips->ShowLoadingTips(Controller::ImgaeType::RANDOM, M::MS_TitleScreen_ja_JP, S::None, 0);
  tips->DisableLoadObject();
  // The sprite animation chooses no tip, so loadingImageID stays at the forced row 0 and the wait
  // is that row's 1.5 seconds.
  tips->ShowLoadingSpriteAnimation();
  EXPECT_TRUE(sprite->activeSelf());
  EXPECT_TRUE(tips->IsShowing);
  EXPECT_EQ(tips->loadingImageID, 0);
  EXPECT_FLOAT_EQ(tips->checkLoadWait(), 1.5f);
  // NONE hides the sprite and drops the wait to 0, so an earlier tip's time does not carry over.
  tips->ShowLoadingTips(Controller::ImgaeType::NONE, M::MS_TitleScreen_ja_JP, S::None);
  EXPECT_FALSE(sprite->activeSelf());
  EXPECT_EQ(tips->checkLoadWait(), 0.0f);
  EXPECT_TRUE(log.Contains("0 秒、Load画面を見せるためにわざと待ちます"));
}

TEST_F(LoadingTipsControllerTest, ARowWhosePictureIsMissingStillShowsItsText) {
  // Renamed after Init, so the name finds no picture. Text and wait are read by row index and
  // still work: 2.5 + 2 gives 4.5 seconds.
  tips->tipsOrder.tipsObjectName[2] = "NoSuchObject";
  lm->currentTextLanguage = 10;
  tips->ShowLoadingTips(Controller::ImgaeType::RANDOM, M::MS_TitleScreen_ja_JP, S::None, 2);
  EXPECT_TRUE(log.Contains("Tips の GameObject が見つかりません: NoSuchObject"));
  EXPECT_EQ(en->text(), "Tip 2");
  EXPECT_EQ(tips->loadingImageID, 2);
  EXPECT_FLOAT_EQ(tips->checkLoadWait(), 4.5f);
}

}  // namespace
