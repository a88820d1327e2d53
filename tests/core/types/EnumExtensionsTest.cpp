/*
 * Checks scene comparison with and without regard to language, the mapping of master scenes to
 * their ja_JP twins, and the build list, in which a scene's integer value is its index. Integers
 * cast to the enum go through the same calls, to pin that they compare and convert as themselves.
 * The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "core/types/EnumExtensions.h"
#include "core/types/SceneTypes.h"

using M = ISMS_SceneType;
using C = SC_SceneType;

TEST(EnumExtensionsTest, ComparesMasterScenesAcrossLanguagesOnlyWhenAsked) {
  struct Case {
    M a, b;
    bool ignoreLocale, equal;
  };
  const Case cases[] = {
      {M::MS_MyRoom_en_US, M::MS_MyRoom_ja_JP, true, true},
      {M::MS_MyRoom_en_US, M::MS_MyRoom_ja_JP, false, false},
      {M::None, M::None, true, true},
      {M::IS_GameInstance, M::MS_TitleScreen_ja_JP, true, false},
      {M::MS_TitleScreen_en_US, M::MS_MyRoom_ja_JP, true, false},
      {static_cast<M>(50), static_cast<M>(50), true, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EnumExtensions::Equals(c.a, c.b, c.ignoreLocale), c.equal)
        << engine::EnumName(c.a) << " " << engine::EnumName(c.b) << " " << c.ignoreLocale;
}

TEST(EnumExtensionsTest, ConvertsEnglishTwinsToJapaneseAndLeavesTheRest) {
  EXPECT_EQ(EnumExtensions::ConvertToJaJPSceneType(M::MS_Opning_en_US), M::MS_Opning_ja_JP);
  // 17 is also the index at which the build list test expects MS_Opning_ja_JP; the two must move
  // together.
  EXPECT_EQ(engine::ToInt(EnumExtensions::ConvertToJaJPSceneType(M::MS_Opning_en_US)), 17);
  EXPECT_EQ(EnumExtensions::ConvertToJaJPSceneType(M::MS_Opning_ja_JP), M::MS_Opning_ja_JP);
  EXPECT_EQ(engine::ToInt(EnumExtensions::ConvertToJaJPSceneType(M::IS_GameInstance)), 0);
  EXPECT_EQ(EnumExtensions::ConvertToJaJPSceneType(static_cast<M>(77)), static_cast<M>(77));
  EXPECT_EQ(EnumExtensions::ConvertToJaJPSceneType(C::SC_Tutorial_00), C::SC_Tutorial_00);
}

TEST(EnumExtensionsTest, ChildScenesCompareByValueEvenWhenNamesLookLocalised) {
  // Ignoring the locale must not fold these: the two scenes of one episode are different values.
  EXPECT_FALSE(EnumExtensions::Equals(C::SC_Episode_01_GoScene, C::SC_Episode_01_ReturnScene, true));
  EXPECT_TRUE(EnumExtensions::Equals(C::SC_Episode_01_GoScene, C::SC_Episode_01_GoScene, true));
}

TEST(SceneTypesTest, BuildListHoldsEveryIdAtItsValue) {
  auto list = SceneBuildList();
  // An assertion rather than an expectation, because the reads below go up to index 89 and would
  // run past a shorter list.
  ASSERT_EQ(list.size(), 90u);
  EXPECT_EQ(list[0], "IS_GameInstance");
  EXPECT_EQ(list[17], "MS_Opning_ja_JP");
  EXPECT_EQ(list[24], "SC_SinglePlayer_Map_04_Hunt");
  // Two ids an episode counted from 41 put episode 5 at 49. The stride does not carry on to
  // episode 14, which would be 67 but sits at 65.
  EXPECT_EQ(list[41 + 2 * 4], "SC_Episode_05_GoScene");
  EXPECT_EQ(list[65], "SC_Episode_14_GoScene");
  EXPECT_EQ(list[73], "SC_Episode_21_ReturnScene");
  EXPECT_EQ(list[88], "SC_FreeFlight_03_GiantTree");
  EXPECT_EQ(list[89], "SC_MultiBattle_Map_01");
  for (auto& name : list) EXPECT_FALSE(name.empty());
  EXPECT_EQ(engine::EnumName(static_cast<M>(42)), "42") << "a non-member prints its digits";
}
