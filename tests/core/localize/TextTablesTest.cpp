// The text ids and the shipped text tables.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/localize/StringID.h"
#include "core/localize/TextContainer.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Worksheet.h"

using namespace engine;

namespace {

// A load error is reported and an empty sheet returned, so callers go on without touching a null
// pointer. Their own checks then fail too: with no rows, the id count below is 0 and not 345.
Worksheet ShippedSheet() {
  auto parsed = Worksheet::Load(Application::AssetsPath() / "text" / "LocalizeText.csv", "LocalizeText");
  EXPECT_TRUE(parsed) << (parsed.error ? parsed.error->ToString() : "");
  return parsed ? *parsed.sheet : Worksheet();
}

// The numbers are pinned because the worksheet stores them as well, in its int_id column. An id
// inserted into a run of implicitly numbered members would shift those after it, and samples
// spread over the blocks reveal that.
TEST(StringIDTest, MembersAndValuesFollowTheirBlocks) {
  EXPECT_EQ(EnumCount<StringID>(), 345);
  const std::pair<StringID, int> cases[] = {
      {StringID::MENU_IO_LOAD, 10},
      {StringID::MENU_LABEL_CANCEL, 180},
      {StringID::GAME_ITEM_BROOM_NOVA_DESCRIPTION_SHORT, 247},
      {StringID::GAME_ITEM_GEM_AQUARIUS_DESCRIPTION, 337},
      {StringID::GAME_CHARACTER_MIRT, 700},
      {StringID::GAME_CHARACTER_GRETHOLDE_FULL, 756},
      {StringID::GAME_MAPNAME_GIANTTREE, 802},
      {StringID::ERROR_MULTI_MAX_CCU, 951},
      {StringID::MENU_LABEL_NONE, 1110},
      {StringID::LABEL_SKIP_DIALOGUE_NOTE_GAMEPAD, 1217},
      {StringID::MENU_LABEL_CHALLENGE_GHOST_HUNT_COUNT, 1303},
      {StringID::MULTI_NICKNAME_B_06, 1527},
      {StringID::TITLE_MENU_OPTION_DIFFICULTY_HARD_ANNOTATION, 2239},
      {StringID::MENU_MAP_SELECT_STAGE014_DESCRIPTION, 3450},
      {StringID::MENU_MYROOM_MULTI_PLAY_DESCRIPTION_COMING_SOON, 3532},
      {StringID::ERROR_SHOP_PURCHASE_FAILURE_SHORTAGE_POINTS, 3622},
      {StringID::ERROR_RETURN_MYROOM_BY_HMD_DISCONNECTED, 3711},
      {StringID::MULTI_LOGIN_MESSAGE, 7005},
      {StringID::TUTORIAL_STAGE00_36, 8036},
      {StringID::TUTORIAL_STAGE00_04_PSVR, 8054},
      {StringID::TUTORIAL_STAGE04_02_PSVR, 8452},
      {StringID::AVATAR_UI_RETURN_TITLE, 9011},
  };
  for (auto [id, value] : cases) EXPECT_EQ(ToInt(id), value) << EnumName(id);
  // The stage-map ids are computed from the stage number.
  for (int n = 1; n <= 14; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "MENU_MAP_SELECT_STAGE%03d_SUBTITLE", n);
    // Builds the id from its name, with the stage number padded to three digits. Stage 1 gives
    // 3181, and stage 14 gives 3181 + 20 * 13 = 3441.
    auto id = EnumParse<StringID>(name);
    ASSERT_TRUE(id) << name;
    EXPECT_EQ(ToInt(*id), 3181 + 20 * (n - 1));
  }
}

// Works in both directions: each row must name a known id, and the number of distinct names must
// equal the number of enum members. Names go into a set so that a repeated row cannot make up for
// a missing one.
TEST(StringIDTest, TheWorksheetHoldsEveryIdWithItsValue) {
  Worksheet sheet = ShippedSheet();
  std::set<std::string> seen;
  for (size_t i = 0; i < sheet.RowCount(); ++i) {
    const std::string& name = *sheet.CellAt(i, "string_id");
    auto id = EnumParse<StringID>(name);
    ASSERT_TRUE(id) << name;
    // Compared as text, so a cell such as "010" would not pass for 10.
    EXPECT_EQ(std::to_string(ToInt(*id)), *sheet.CellAt(i, "int_id")) << name;
    EXPECT_FALSE(sheet.CellAt(i, "ja_JP")->empty()) << name;
    EXPECT_FALSE(sheet.CellAt(i, "en_US")->empty()) << name;
    seen.insert(name);
  }
  EXPECT_EQ(seen.size(), static_cast<size_t>(EnumCount<StringID>()));
}

// The stored tables are what the offline import makes of the worksheet.
TEST(TextContainerTest, ShippedTablesEqualTheImportOfTheWorksheet) {
  Worksheet sheet = ShippedSheet();
  for (const char* name : {"Common_ja_JP", "Common_en_US", "MS_AvatarSelect_ja_JP", "MS_AvatarSelect_en_US"}) {
    auto stored = TextContainer::Load(std::string("Text/TextContainer_") + name);
    ASSERT_TRUE(stored) << name;
    TextContainer imported;
    // The use scene chooses the rows and the locale chooses the text column, so both have to be
    // set before UpdateStats.
    imported.useScene = stored->useScene;
    imported.locale = stored->locale;
    imported.UpdateStats(sheet);
    EXPECT_EQ(imported.textDataList, stored->textDataList) << name;
    // Fonts are not compared with the import, because the worksheet is not their source; they only
    // have to be present.
    EXPECT_FALSE(stored->MainFont().empty());
  }
  auto ja = TextContainer::Load("Text/TextContainer_Common_ja_JP");
  auto en = TextContainer::Load("Text/TextContainer_Common_en_US");
  EXPECT_EQ(ja->GetText("GAME_CHARACTER_MIRT"), "ミルト");
  EXPECT_EQ(en->GetText("GAME_CHARACTER_MIRT"), "Mirt");
  // The placeholder comes back unfilled; putting the stage number in is left to the caller.
  EXPECT_EQ(en->GetText("MENU_SHOP_OPEN_AT_STAGE"), "In stock after clearing Stage {0}");
  // Avatar texts live in the avatar scene's tables only.
  EXPECT_EQ(en->GetText("AVATAR_UI_NEXT"), "");
  EXPECT_EQ(TextContainer::Load("Text/TextContainer_MS_AvatarSelect_en_US")->GetText("AVATAR_UI_NEXT"), "Next");
  // The title scene has no stored table, which the manager's test of a skipped scene relies on.
  EXPECT_FALSE(TextContainer::Load("Text/TextContainer_MS_TitleScreen_en_US"));
}

TEST(TextContainerTest, ImportKeepsTheUseSceneAndReportsBlankCells) {
  // For "Common" in English three of the six rows remain, those with int_id 10, 40 and 60. The
  // second has no number in column A, the third no number in int_id, and the fifth belongs to
  // another scene. The single space in the fourth counts as blank.
  Worksheet sheet = Worksheet::FromRows(
      "LocalizeText", {"A", "int_id", "string_id", "description", "use_scene", "ja_JP", "en_US"},
      {{"1", "10", "MENU_IO_LOAD", "load", "Common", "ロード", "Load"},
       {"note", "20", "MENU_IO_LOAD_GAME", "a comment row", "Common", "x", "x"},
       {"3", "abc", "MENU_IO_LOADING", "bad id", "Common", "x", "x"},
       {"4", "40", "MENU_IO_PLEASE_WAIT", "blank English", "Common", "お待ちください", " "},
       {"5", "50", "MENU_IO_SAVE", "other scene", "MS_TitleScreen_ja_JP", "セーブ", "Save"},
       {"6", "60", "MENU_IO_LOAD", "duplicate", "Common", "二重", "Twice"}});
  LogCapture log;
  TextContainer en;
  en.useScene = "Common";
  en.locale = "en_US";
  en.UpdateStats(sheet);
  ASSERT_EQ(en.textDataList.size(), 3u);
  EXPECT_EQ(en.textDataList[0], (TextContainer::TextData{10, "MENU_IO_LOAD", "load", "Load"}));
  EXPECT_EQ(en.textDataList[1].stringId, "MENU_IO_PLEASE_WAIT");  // kept despite the blank cell
  // The 4 in the message matches column A of the blank row, whose int_id is 40.
  EXPECT_TRUE(log.Contains("int_id:4 の行に空白セルが存在しています。空白セルは使用不可なのでデータを確認してください。"));
  // A second row with the same id cannot be looked up; the first one stays.
  EXPECT_EQ(en.GetText("MENU_IO_LOAD"), "Load");
  EXPECT_TRUE(log.ContainsSubstring("MENU_IO_LOAD' が重複しています"));
  EXPECT_EQ(en.GetText("MENU_IO_SAVE"), "");

  // The same sheet read for another scene gives just the row that the common table left out, this
  // time from the Japanese column.
  TextContainer title;
  title.useScene = "MS_TitleScreen_ja_JP";
  title.locale = "ja_JP";
  title.UpdateStats(sheet);
  ASSERT_EQ(title.textDataList.size(), 1u);
  EXPECT_EQ(title.GetText("MENU_IO_SAVE"), "セーブ");
}

// Covers text that is not JSON, a missing list, a word where a number belongs, and a file that
// does not exist. One bad entry is enough to refuse the whole table.
TEST(TextContainerTest, BrokenStoredTablesAreRefused) {
  LogCapture log;
  EXPECT_FALSE(TextContainer::Parse("{"));
  EXPECT_FALSE(TextContainer::Parse(R"({"useScene":"Common"})"));
  EXPECT_FALSE(TextContainer::Parse(R"({"textDataList":[{"intId":"ten"}]})"));
  EXPECT_FALSE(TextContainer::Load("Text/TextContainer_NoSuchScene_ja_JP"));
}

}  // namespace
