// Clip enums and the shipped clip containers.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/audio/AudioClipEnums.h"
#include "core/audio/AudioContainer.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Worksheet.h"

using namespace engine;

namespace {

using E = MS_InGame_AC_Enum;

// Every value another part of the game fixes for the gameplay container.
TEST(ClipEnumsTest, GameplayContainerKeepsEveryFixedClipId) {
  // The 396 is the sum of the four groups counted below: 37 + 308 + 18 + 33. A new clip changes
  // this total and one group count together.
  EXPECT_EQ(EnumCount<E>(), 396);
  // Only values listed here are pinned. Ids such as 6, 15, 16 and 29 are absent, so a change to
  // one of those passes this table. The values matter because the container checks further down
  // use them as list indexes, so a shifted enumerator would fetch a neighbouring clip.
  const std::pair<E, int> fixed[] = {
      {E::SE_1PRace_FlyingWind_Big, 2},     {E::SE_1PRace_FlyingWind_Mid, 3},   {E::SE_1PRace_FlyingWind_Sml, 4},
      {E::SE_1PRace_ItemGet, 5},            {E::SE_1PRace_PassLeyRing_A, 7},    {E::SE_1PRace_PassLeyRing_B, 8},
      {E::SE_1PRace_PassLeyRing_C, 9},      {E::SE_1PRace_PassLeyRing_C2, 10},  {E::SE_1PRace_PassLeyRing_D, 11},
      {E::SE_1PRace_PassLeyRing_E, 12},     {E::SE_1PRace_PassLeyRing_F, 13},   {E::SE_1PRace_PassLeyRing_G, 14},
      {E::SE_MPBattle_Homing, 17},          {E::SE_MPBattle_Item_Laser, 18},    {E::SE_MPBattle_Lockon, 19},
      {E::SE_MPBattle_Stun, 20},            {E::SE_All_Gameplay_Start, 21},     {E::SE_All_Gameplay_StartGo, 22},
      {E::SE_1PRace_CourseOut, 23},         {E::SE_1PBattle_Hit, 24},           {E::JINGLE_1P_Race_Start, 25},
      {E::VOD_1PRace_ComingBehind_Quib, 26}, {E::VOD_1PRace_CourseOut1_Quib, 27}, {E::VOD_1PRace_CourseOut2_Quib, 28},
      {E::VOD_1PRace_Rank1_Quib, 30},       {E::VOD_1PRace_Rank2_Quib, 31},     {E::VOD_1PRace_Rank3_Quib, 32},
      {E::VOD_1PRace_Rank4_Quib, 33},       {E::VOD_1PRace_RapLast_Quib, 34},   {E::VOD_1PRace_SpeedDown2NPC_Quib, 35},
      {E::VOD_1PRace_SpeedDown_Quib, 36},   {E::VOD_1PRace_SpeedUp_Quib, 37},   {E::VOD_1PRace_Start_Quib, 38},
      {E::SE_1PBattle_Attack, 39},          {E::SE_All_Gameplay_Warp, 271},     {E::SE_1PRace_Crash, 352},
  };
  for (auto [id, value] : fixed) EXPECT_EQ(ToInt(id), value) << EnumName(id);

  // The makeup: 37 effects and jingles, 308 race lines, 18 hunt lines, 33 cup lines.
  int effects = 0, race = 0, hunt = 0, cup = 0;
  // Each name lands in exactly one group, since no prefix here begins with another. A member with
  // a new prefix reaches the last branch and fails with its name, instead of silently missing from
  // the sums.
  for (const auto& m : EnumMembers<E>()) {
    std::string_view n = m.name;
    if (n.starts_with("SE_") || n.starts_with("JINGLE_")) ++effects;
    else if (n.starts_with("VOD_1PRace_")) ++race;
    else if (n.starts_with("VOD_1PHunt_")) ++hunt;
    else if (n.starts_with("VOD_LumethCup_")) ++cup;
    else ADD_FAILURE() << n;
  }
  EXPECT_EQ(effects, 37);
  EXPECT_EQ(race, 308);
  EXPECT_EQ(hunt, 18);
  EXPECT_EQ(cup, 33);
  for (const char* named : {"SE_1PRace_Brake", "SE_1PRace_Cheers1", "SE_1PRace_Cheers2", "SE_1PRace_Dash",
                            "SE_1PRace_SpeedDown", "SE_1PRace_SpeedUp", "SE_1PRace_ItemUsing", "SE_All_Gameplay_Finish",
                            "SE_Race_UsingDebuff", "JINGLE_1P_Race_End", "JINGLE_1P_Race_Result",
                            "JINGLE_1P_LumethCup_Start", "VOD_1PRace_TiltHead_Quib"})
    EXPECT_TRUE(EnumParse<E>(named)) << named;
}

// The names the race voice lines are built from: prefix, character, variation suffix.
std::vector<std::string> Variations(const std::string& base, int n) {
  // The first variation carries no suffix and numbering begins at 2: a base "X" with n = 3 gives
  // X, X_02, X_03. With n below 2 only the base comes back. The zero is fixed text, so two-digit
  // suffixes hold up to n = 9.
  std::vector<std::string> out{base};
  for (int k = 2; k <= n; ++k) out.push_back(base + "_0" + std::to_string(k));
  return out;
}

// The order is part of the data: partner id 1 is the first entry and id 7 the last, because the
// hunt lines below index this array with id - 1.
const char* const kCharacters[] = {"Mirt", "Pelva", "Orvy", "Selka", "Brisca", "Tamarika", "Gretholde"};

// Collects the partner ids of stages 4, 6 and 8 from the stage table, in that stage order and not
// in row order. Repeated partners are kept, which only makes the caller check the same names
// twice.
std::vector<int> HuntStagePartners() {
  auto sheet = Worksheet::Load(Application::AssetsPath() / "data" / "StageSetting.csv", "StageSetting");
  std::vector<int> out;
  // ADD_FAILURE with an explicit return is used because the ASSERT macros return no value and so
  // do not compile in a function that returns a vector.
  if (!sheet) {
    ADD_FAILURE() << "no stage table";
    return out;
  }
  for (const char* stage : {"4", "6", "8"}) {
    // Stage ids are compared as text, so a cell must read exactly "4" to match. The scan does not
    // stop at a hit: each matching row adds its partner.
    for (size_t i = 0; i < sheet.sheet->RowCount(); ++i)
      if (*sheet.sheet->CellAt(i, "stage_id") == stage)
        out.push_back(*Worksheet::ParseInt(*sheet.sheet->CellAt(i, "player_partner_id")));
  }
  return out;
}

// Gathers all the names first and parses them at the end. Each character contributes 40 names, 38
// race lines and 2 cup lines, before the hunt and shared lines are added.
TEST(ClipEnumsTest, EveryRaceVoiceNameTheGameBuildsIsAClip) {
  std::vector<std::string> names;
  // Takes the list by value so that both a Variations result and a braced list of names can be
  // passed.
  auto add = [&](std::vector<std::string> more) { names.insert(names.end(), more.begin(), more.end()); };
  for (std::string p : kCharacters) {
    // The player's partner.
    add(Variations("VOD_1PRace_RapLast_" + p, 2));
    add(Variations("VOD_1PRace_ComingBehind_" + p, 2));
    add(Variations("VOD_1PRace_Rank1_" + p, 2));
    add(Variations("VOD_1PRace_RankUp_" + p, 2));
    add(Variations("VOD_1PRace_RankDown_" + p, 2));
    add(Variations("VOD_1PRace_Rank4_" + p, 2));
    add(Variations("VOD_1PRace_SpeedUp_" + p, 3));
    add(Variations("VOD_1PRace_SpeedDown_" + p, 3));
    add(Variations("VOD_1PRace_SpeedDown2NPC_" + p, 3));
    // The start lines are spelled out because they count from _01, while Variations leaves its
    // first name without a suffix and would never produce _01.
    add({"VOD_1PRace_CourseOut1_" + p, "VOD_1PRace_CourseOut2_" + p, "VOD_1PRace_Tandril_" + p,
         "VOD_1PRace_Start_" + p + "_01", "VOD_1PRace_Start_" + p + "_02", "VOD_LumethCup_Start_" + p + "_01",
         "VOD_LumethCup_Start_" + p + "_02", "VOD_1PRace_Result_1st_" + p, "VOD_1PRace_Result_2nd3rd_" + p,
         "VOD_1PRace_Result_4th_" + p, "VOD_1PRace_" + p + "Won"});
    // A computer-controlled racer's partner.
    add(Variations("VOD_1PRace_RankDown_NPC_" + p, 2));
    // These three have a single variation each, unlike their counterparts for the player's
    // partner, so no _02 is expected for them.
    add({"VOD_1PRace_ComingBehind_NPC_" + p, "VOD_1PRace_RankUp_NPC_" + p, "VOD_1PRace_SpeedDown2PC_" + p});
    add(Variations("VOD_1PRace_SpeedDown2NPC_NPC_" + p, 3));
  }
  for (int id : HuntStagePartners()) {
    // Guards the array access that follows: an id of 0 would read before the first character and 8
    // past the last. A bad id ends the test here, before any name is parsed.
    ASSERT_TRUE(id >= 1 && id <= 7) << id;
    std::string p = kCharacters[id - 1];
    // Three praise and three attack lines make 6 names per partner. Three stages with different
    // partners give 18, the hunt total pinned in the first test.
    add(Variations("VOD_1PHunt_Praise_" + p, 3));
    add(Variations("VOD_1PHunt_Attack_" + p, 3));
  }
  // Lines with no partner in their name. The shared results keep 2nd and 3rd apart, where the
  // partner lines above share one "2nd3rd" clip, so the two sets cannot be built by the same rule.
  add({"VOD_1PRace_Result_1st", "VOD_1PRace_Result_2nd", "VOD_1PRace_Result_3rd", "VOD_1PRace_Result_4th",
       "VOD_1PRace_DrumRoll", "VOD_1PRace_AfterDrumRoll", "VOD_1PRace_PlayerWon", "VOD_LumethCup_Rap2_Zumbeli",
       "VOD_LumethCup_Rap_1st_Zumbeli", "VOD_LumethCup_Rap_2nd3th_Zumbeli", "VOD_LumethCup_Rap_4th_Zumbeli",
       "VOD_LumethCup_ComingBehind_Zumbeli"});
  // Only first and last place have a cup rank line; 2 and 3 are left out on purpose of this list.
  for (int rank : {1, 4}) add({"VOD_LumethCup_Rank" + std::to_string(rank) + "_Zumbeli"});
  // The cup's opening lines: 01, 02, then the partner id plus 2.
  for (int k = 1; k <= 9; ++k) add({"VOD_LumethCup_Start_Zumbeli_0" + std::to_string(k)});
  // EXPECT and not ASSERT, so one run reports every missing name.
  for (const std::string& n : names) EXPECT_TRUE(EnumParse<E>(n)) << n;
}

// Checks that an enumerator's value is the index of the entry with the same name. The ASSERTs
// leave only this helper, so after a broken container the calling test still goes on to the next
// one.
template <class Enum>
void ExpectContainerMatchesEnum(const std::string& path) {
  auto container = AudioContainer::Load(path);
  ASSERT_TRUE(container) << path;
  // The container may be longer than the enum, as the gameplay one is with its online
  // announcements, but not shorter, or the indexing below would run past the list.
  ASSERT_GE(container->Count(), EnumCount<Enum>()) << path;
  for (const auto& m : EnumMembers<Enum>()) {
    const auto& entry = container->audioDataList[static_cast<size_t>(ToInt(m.value))];
    EXPECT_EQ(entry.audioName, m.name) << path;
    EXPECT_GT(entry.audioClip->length(), 0.0f) << path << " " << m.name;
  }
}

// Where both languages of a container are listed, they are held to the same enum, so one id has to
// mean the same line in either language.
TEST(ClipEnumsTest, ShippedContainersHoldTheirEnumsClipsInOrder) {
  ExpectContainerMatchesEnum<IS_GameInstance_AC_Enum>("Audio/IS_GameInstance_AC_ja_JP");
  ExpectContainerMatchesEnum<IS_GameInstance_AC_Enum>("Audio/IS_GameInstance_AC_en_US");
  ExpectContainerMatchesEnum<MS_OutGame_AC_Enum>("Audio/MS_OutGame_AC_en_US");
  ExpectContainerMatchesEnum<MS_InGame_AC_Enum>("Audio/MS_InGame_AC_ja_JP");
  ExpectContainerMatchesEnum<MS_InGame_AC_Enum>("Audio/MS_InGame_AC_en_US");
  ExpectContainerMatchesEnum<MS_Adventure_AC_Enum>("Audio/MS_Adventure_AC");
  ExpectContainerMatchesEnum<MS_AvatarSelect_AC_Enum>("Audio/MS_AvatarSelect_AC");
  ExpectContainerMatchesEnum<MS_Ending_SinglePlayer_AC_Enum>("Audio/MS_Ending_SinglePlayer_AC");
  ExpectContainerMatchesEnum<MS_Tutorial_AC_Enum>("Audio/MS_Tutorial_AC_ja_JP");
  ExpectContainerMatchesEnum<MS_NetTestInGame_AC_Enum>("Audio/MS_NetTestInGame_AC");
  ExpectContainerMatchesEnum<SC_FreeFlight_01_Ombrahaven_AC_Enum>("Audio/SC_FreeFlight_01_Ombrahaven_AC");
  ExpectContainerMatchesEnum<SC_Tutorial_00_GamePlay_AC_Enum>("Audio/SC_Tutorial_00_GamePlay_AC");
  ExpectContainerMatchesEnum<SC_SinglePlayer_Map_01_AC_Enum>("Audio/SC_SinglePlayer_Map_01_AC");
  ExpectContainerMatchesEnum<SC_SinglePlayer_Map_04_Hunt_AC_Enum>("Audio/SC_SinglePlayer_Map_04_Hunt_AC");
  ExpectContainerMatchesEnum<SC_SinglePlayer_Map_14_AC_Enum>("Audio/SC_SinglePlayer_Map_14_AC");
  ExpectContainerMatchesEnum<SC_Episode_01_GoScene_AC_Enum>("Audio/SC_Episode_01_GoScene_AC_ja_JP");
  ExpectContainerMatchesEnum<SC_Episode_21_ReturnScene_AC_Enum>("Audio/SC_Episode_21_ReturnScene_AC_en_US");
  ExpectContainerMatchesEnum<SC_Tutorial_04_AC_Enum>("Audio/SC_Tutorial_04_AC_ja_JP");
  ExpectContainerMatchesEnum<SC_Tutorial_00_GoScene_AC_Enum>("Audio/SC_Tutorial_00_GoScene_AC_en_US");
}

TEST(ClipEnumsTest, ShortEnumsAndNamingRules) {
  EXPECT_EQ(ToInt(IS_GameInstance_AC_Enum::SE_Room_Hover), 1);
  EXPECT_EQ(ToInt(IS_GameInstance_AC_Enum::VOD_KORVEX_Gretbot), 9);
  EXPECT_EQ(ToInt(IS_GameInstance_AC_Enum::SE_Room_OK2), 12);
  EXPECT_EQ(ToInt(MS_OutGame_AC_Enum::BGM_Room_Map), 7);
  EXPECT_EQ(ToInt(MS_OutGame_AC_Enum::VOD_StageSelect_Quib), 32);
  EXPECT_EQ(ToInt(MS_Tutorial_AC_Enum::VOD_Tutorial_321), 12);
  EXPECT_EQ(ToInt(MS_Tutorial_AC_Enum::SE_1PRace_ItemUsing), 17);
  EXPECT_EQ(ToInt(MS_Adventure_AC_Enum::BGM_ADV_Tension), 10);
  // This stage's second track is not the first one's name plus "_Fast", the pattern checked for
  // Map_02 at the end, so both positions are pinned by name.
  EXPECT_EQ(ToInt(SC_SinglePlayer_Map_14_AC_Enum::BGM_1P_Race_Kyodaijyu_Final), 0);
  EXPECT_EQ(ToInt(SC_SinglePlayer_Map_14_AC_Enum::BGM_1P_Race_Kyodaijyu_Night_Fast), 1);
  EXPECT_EQ(EnumCount<SC_SinglePlayer_Map_09_Hunt_AC_Enum>(), 1);
  EXPECT_EQ(ToInt(SC_SinglePlayer_Map_06_Hunt_AC_Enum::BGM_1P_Hunt), 0);
  EXPECT_EQ(ToInt(SC_Episode_01_GoScene_AC_Enum::VOD_ADV_101004), 0);
  // Return scenes number their lines from 101.
  EXPECT_EQ(EnumMembers<SC_Episode_03_ReturnScene_AC_Enum>()[0].name, "VOD_ADV_103101");
  EXPECT_EQ(EnumMembers<SC_Tutorial_00_ReturnScene_AC_Enum>()[0].name, "VOD_ADV_100101");
  EXPECT_TRUE(EnumParse<SC_Tutorial_00_AC_Enum>("VOD_TUTORIAL00_36"));
  EXPECT_TRUE(EnumParse<SC_Tutorial_04_AC_Enum>("VOD_TUTORIAL04_02"));
  EXPECT_TRUE(EnumParse<SC_Tutorial_02_AC_Enum>("BGM_Tutorial"));
  // Race music: the track at 0 and its fast variant at 1.
  EXPECT_EQ(EnumMembers<SC_SinglePlayer_Map_02_AC_Enum>()[1].name,
            std::string(EnumMembers<SC_SinglePlayer_Map_02_AC_Enum>()[0].name) + "_Fast");
}

TEST(ClipEnumsTest, VoicesDifferByLanguageAndTheOnlineAnnouncementsFollowTheEnum) {
  auto ja = AudioContainer::Load("Audio/MS_InGame_AC_ja_JP");
  auto en = AudioContainer::Load("Audio/MS_InGame_AC_en_US");
  ASSERT_TRUE(ja && en);
  int differing = 0;
  // Walks both containers by the same index, so they must list their clips in the same order and
  // the English one must be at least as long. Names are read from the Japanese one only.
  for (int i = 0; i < ja->Count(); ++i) {
    const auto& name = ja->audioDataList[static_cast<size_t>(i)].audioName;
    float a = ja->GetAudioClip(i)->length(), b = en->GetAudioClip(i)->length();
    if (name.starts_with("VOD_")) {
      EXPECT_GE(a, 1.0f) << name;
      EXPECT_LE(a, 8.0f) << name;
      differing += a != b;
    } else {
      EXPECT_EQ(a, b) << name;
    }
  }
  // The enum has 308 + 18 + 33 = 359 voice lines, so a bound of 300 leaves room for pairs that
  // happen to have equal lengths.
  EXPECT_GT(differing, 300);
  LogCapture log;
  for (const char* n : {"VOD_Partner_MP_Front", "VOD_Partner_MP_Back", "VOD_Partner_MP_Right", "VOD_Partner_MP_Left",
                        "VOD_Partner_MP_Up", "VOD_Partner_MP_Down"}) {
    // 396 is the enum's member count. These entries lie behind those the enum names, and since
    // EnumParse does not know them they are looked up by name. A failed lookup would log an error,
    // which the check after the loop would catch.
    EXPECT_GE(ja->GetAudioClipID(n), 396) << n;
    EXPECT_FALSE(EnumParse<E>(n)) << n;
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // Tutorial lines last as long as their texts take to say.
  auto tja = AudioContainer::Load("Audio/SC_Tutorial_00_AC_ja_JP");
  ASSERT_TRUE(tja);
  EXPECT_GT(tja->GetAudioClip(SC_Tutorial_00_AC_Enum::VOD_TUTORIAL00_35)->length(),
            tja->GetAudioClip(SC_Tutorial_00_AC_Enum::VOD_TUTORIAL00_21)->length());
}

TEST(AudioContainerTest, LookupsByIdAndName) {
  // The audioID values 7, 3 and 9 differ from the positions 0, 1 and 2, and "a" appears twice with
  // different lengths, so each lookup shows which key and which entry it used.
  auto c = AudioContainer::Parse(R"({"audioDataList":[{"audioName":"a","audioID":7,"length":1.5},
                                                      {"audioName":"b","audioID":3,"length":0.5},
                                                      {"audioName":"a","audioID":9,"length":2}]})",
                                 "test");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->GetAudioClip(1)->name(), "b");  // by index, not audioID
  EXPECT_EQ(c->GetAudioClip(-1), nullptr);
  EXPECT_EQ(c->GetAudioClip(3), nullptr);
  EXPECT_EQ(c->GetAudioClipID("a"), 0);  // the first entry of that name
  EXPECT_FLOAT_EQ(c->GetAudioClip("a")->length(), 1.5f);
  LogCapture log;
  EXPECT_EQ(c->GetAudioClipID("zzz"), -1);
  EXPECT_EQ(c->GetAudioClip("zzz"), nullptr);
  // One error for each of the two failed name lookups. The out-of-range indexes were tried before
  // the capture began and are not part of this count.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains("指定されたオーディオクリップが存在しません。【zzz】"));
  EXPECT_FALSE(AudioContainer::Parse(R"({"audioDataList":[{"length":1}]})", "broken"));
  EXPECT_FALSE(AudioContainer::Parse("[]", "broken"));
  // An id too large for an int is a broken entry, never converted.
  EXPECT_FALSE(AudioContainer::Parse(R"({"audioDataList":[{"audioName":"a","audioID":5E51,"length":1}]})", "broken"));
  // The lower bound as well: -3e9 is below -2147483648, the smallest 32-bit int.
  EXPECT_FALSE(AudioContainer::Parse(R"({"audioDataList":[{"audioName":"a","audioID":-3e9,"length":1}]})", "broken"));
}

}  // namespace
