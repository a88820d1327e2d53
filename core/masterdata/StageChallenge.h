#pragma once
// The three challenges of every stage: consecutive rows in challenge order 0, 1, 2, at
// index (stage - 1) x 3 + challenge. Worksheet "StageChallenge", column arrays whose row
// count is the stored length of stageIDArray. A threshold of -1 sets no condition.
#include <cstdint>
#include <string>
#include <vector>

#include "core/masterdata/MasterDataTable.h"

// X(kind, field, column key); kind I = int32, R = real, T = text.
#define STAGE_CHALLENGE_COLUMNS(X)                                   \
  X(I, stageIDArray, "stageID")                                      \
  X(I, challengeNoArray, "challengeNo")                              \
  X(I, ombrapointArray, "ombrapoint")                                \
  X(I, magicStoneArray, "magicStone")                                \
  X(R, object_TimeArray, "object_Time")                              \
  X(I, object_RankArray, "object_Rank")                              \
  X(R, object_RingSecureRatioArray, "object_RingSecureRatio")        \
  X(R, object_ghostCountArray, "object_ghost")                       \
  X(T, object_messageArray, "object_message")

class StageChallenge : public MasterDataTable {
 public:
  bool operator==(const StageChallenge&) const = default;
  StageChallenge();

  std::vector<std::int32_t> stageIDArray;
  std::vector<std::int32_t> challengeNoArray;
  std::vector<std::int32_t> ombrapointArray;
  std::vector<std::int32_t> magicStoneArray;
  std::vector<float> object_TimeArray;
  std::vector<std::int32_t> object_RankArray;
  std::vector<float> object_RingSecureRatioArray;
  std::vector<float> object_ghostCountArray;
  std::vector<std::string> object_messageArray;

  // Sizes every array for `rows` rows (a new asset before its first read).
  void Resize(std::size_t rows);
  // Position of the first row whose stage is `stage`, or -1.
  int FindFirstRow(int stage) const;

 protected:
  std::optional<engine::WorksheetError> Read(const engine::Worksheet& sheet, bool commit) override;
};
