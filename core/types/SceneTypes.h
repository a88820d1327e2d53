/*
 * Numbers the scenes in two enums that share one index range: ISMS_SceneType takes 0 to 20 and
 * SC_SceneType 21 to 89, with None at -1 in both. The ranges must not overlap, because
 * SceneBuildList writes both into one list and a repeated value would replace the earlier name.
 * The step of two per episode holds for episodes 1 to 12, where episode 12 gives 41 + 22 = 63.
 * Episode 13 has no entry, so episode 14 follows at 65, and episodes 15 to 21 have a return scene
 * only.
 */
#pragma once
// Scene ids. A value is the scene's index in the build list; other code computes with
// the values (the going-out talk scene of episode n is SC_Episode_01_GoScene + 2(n - 1)),
// and each member's name is its scene's file name.
#include <string>
#include <vector>

#include "engine/Enum.h"

// From value 1 on, the scenes come in language pairs, ja_JP at an odd value and en_US right after
// it. EnumExtensions depends on this order: it subtracts 1 from a member whose name ends in en_US,
// so MS_MyRoom_en_US at 4 becomes MS_MyRoom_ja_JP at 3. A new pair must keep both the order and
// the suffix spelling. None and IS_GameInstance carry no locale and convert to themselves.
#define ISMS_SCENE_TYPE_MEMBERS(X) \
  X(None, -1) \
  X(IS_GameInstance, 0) \
  X(MS_TitleScreen_ja_JP, 1) \
  X(MS_TitleScreen_en_US, 2) \
  X(MS_MyRoom_ja_JP, 3) \
  X(MS_MyRoom_en_US, 4) \
  X(MS_Adventure_ja_JP, 5) \
  X(MS_Adventure_en_US, 6) \
  X(MS_SinglePlayer_Gameplay_ja_JP, 7) \
  X(MS_SinglePlayer_Gameplay_en_US, 8) \
  X(MS_Ending_SinglePlayer_ja_JP, 9) \
  X(MS_Ending_SinglePlayer_en_US, 10) \
  X(MS_MultiPlayer_Gameplay_ja_JP, 11) \
  X(MS_MultiPlayer_Gameplay_en_US, 12) \
  X(MS_Tutorial_ja_JP, 13) \
  X(MS_Tutorial_en_US, 14) \
  X(MS_AvatarSelect_ja_JP, 15) \
  X(MS_AvatarSelect_en_US, 16) \
  X(MS_Opning_ja_JP, 17) \
  X(MS_Opning_en_US, 18) \
  X(MS_NetTestInGame_ja_JP, 19) \
  X(MS_NetTestInGame_en_US, 20) \

// The blank line after the list is needed: its last entry also ends in a backslash, which would
// otherwise draw the next line into the macro.
ENGINE_ENUM(ISMS_SceneType, int, ISMS_SCENE_TYPE_MEMBERS)

#define SC_SCENE_TYPE_MEMBERS(X) \
  X(None, -1) \
  X(SC_SinglePlayer_Map_01, 21) \
  X(SC_SinglePlayer_Map_02, 22) \
  X(SC_SinglePlayer_Map_03, 23) \
  X(SC_SinglePlayer_Map_04_Hunt, 24) \
  X(SC_SinglePlayer_Map_05, 25) \
  X(SC_SinglePlayer_Map_06_Hunt, 26) \
  X(SC_SinglePlayer_Map_07, 27) \
  X(SC_SinglePlayer_Map_08_Hunt, 28) \
  X(SC_SinglePlayer_Map_09, 29) \
  X(SC_SinglePlayer_Map_10, 30) \
  X(SC_SinglePlayer_Map_11, 31) \
  X(SC_SinglePlayer_Map_12, 32) \
  X(SC_SinglePlayer_Map_13, 33) \
  X(SC_SinglePlayer_Map_14, 34) \
  X(SC_SinglePlayer_Map_15, 35) \
  X(SC_SinglePlayer_Map_16, 36) \
  X(SC_SinglePlayer_Map_17, 37) \
  X(SC_SinglePlayer_Map_18, 38) \
  X(SC_SinglePlayer_Map_19, 39) \
  X(SC_SinglePlayer_Map_20, 40) \
  X(SC_Episode_01_GoScene, 41) \
  X(SC_Episode_01_ReturnScene, 42) \
  X(SC_Episode_02_GoScene, 43) \
  X(SC_Episode_02_ReturnScene, 44) \
  X(SC_Episode_03_GoScene, 45) \
  X(SC_Episode_03_ReturnScene, 46) \
  X(SC_Episode_04_GoScene, 47) \
  X(SC_Episode_04_ReturnScene, 48) \
  X(SC_Episode_05_GoScene, 49) \
  X(SC_Episode_05_ReturnScene, 50) \
  X(SC_Episode_06_GoScene, 51) \
  X(SC_Episode_06_ReturnScene, 52) \
  X(SC_Episode_07_GoScene, 53) \
  X(SC_Episode_07_ReturnScene, 54) \
  X(SC_Episode_08_GoScene, 55) \
  X(SC_Episode_08_ReturnScene, 56) \
  X(SC_Episode_09_GoScene, 57) \
  X(SC_Episode_09_ReturnScene, 58) \
  X(SC_Episode_10_GoScene, 59) \
  X(SC_Episode_10_ReturnScene, 60) \
  X(SC_Episode_11_GoScene, 61) \
  X(SC_Episode_11_ReturnScene, 62) \
  X(SC_Episode_12_GoScene, 63) \
  X(SC_Episode_12_ReturnScene, 64) \
  X(SC_Episode_14_GoScene, 65) \
  X(SC_Episode_14_ReturnScene, 66) \
  X(SC_Episode_15_ReturnScene, 67) \
  X(SC_Episode_16_ReturnScene, 68) \
  X(SC_Episode_17_ReturnScene, 69) \
  X(SC_Episode_18_ReturnScene, 70) \
  X(SC_Episode_19_ReturnScene, 71) \
  X(SC_Episode_20_ReturnScene, 72) \
  X(SC_Episode_21_ReturnScene, 73) \
  X(SC_MyRoom_LIGHTING_01_Morning, 74) \
  X(SC_MyRoom_LIGHTING_02_Noon, 75) \
  X(SC_MyRoom_LIGHTING_03_Sunset, 76) \
  X(SC_MyRoom_LIGHTING_04_Night, 77) \
  X(SC_Tutorial_00_GamePlay, 78) \
  X(SC_Tutorial_00_GoScene, 79) \
  X(SC_Tutorial_00_ReturnScene, 80) \
  X(SC_Tutorial_00, 81) \
  X(SC_Tutorial_01, 82) \
  X(SC_Tutorial_02, 83) \
  X(SC_Tutorial_03, 84) \
  X(SC_Tutorial_04, 85) \
  X(SC_FreeFlight_01_Ombrahaven, 86) \
  X(SC_FreeFlight_02_OrvyWorld, 87) \
  X(SC_FreeFlight_03_GiantTree, 88) \
  X(SC_MultiBattle_Map_01, 89) \

ENGINE_ENUM(SC_SceneType, int, SC_SCENE_TYPE_MEMBERS)

// The build list: index = scene id value, name = member name (90 scenes: the online battle map is the last).
std::vector<std::string> SceneBuildList();
