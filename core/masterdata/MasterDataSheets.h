#pragma once
// Names of the spreadsheet documents that hold the designers' worksheets. They are
// aliases: the spreadsheet reader's settings map each to the real document id (kept
// outside the repository), so no document id is built into the game.
namespace MasterDataSheets {
// Brooms, Accessories and BattleSkill share one document, StageChallenge and CourceReward
// another; every other worksheet has a document of its own.
inline constexpr const char* Equipment = "equipment";
inline constexpr const char* StageRewards = "stage-rewards";
inline constexpr const char* StageSetting = "stage-setting";
inline constexpr const char* StageClearJudge = "stage-clear-judge";
inline constexpr const char* CPUStatus = "cpu-status";
inline constexpr const char* PartnerEmotion = "partner-emotion";
inline constexpr const char* SingleRaceSpeech = "single-race-speech";
inline constexpr const char* ItemLot = "item-lot";
inline constexpr const char* Buff = "buff";
// The online battle's settings and attack rows share one.
inline constexpr const char* MultiBattle = "multi-battle";
}  // namespace MasterDataSheets
