#pragma once
// Race rewards per stage, indexed by stage number minus 1. Worksheet "CourceReward",
// column arrays whose row count is the stored length of stageID_Array.
#include <cstdint>
#include <vector>

#include "core/masterdata/MasterDataTable.h"

// X(kind, field, column key); kind I = int32, R = real.
#define REWARD_DATA_COLUMNS(X)                                  \
  X(I, stageID_Array, "stageID")                                \
  X(I, basicOmbrahavenPoint_Array, "basicOmbrahavenPoint")      \
  X(I, firstTimeMagicStone_Array, "firstTimeMagicStone")        \
  X(I, ringBaseOmbrapoint_Array, "ringBaseOmbrapoint")          \
  X(I, ringBonusOmbrapoint_Array, "ringBonusOmbrapoint")        \
  X(I, normalGhostBonus_Array, "normalGhostBonus")              \
  X(I, rareGhostBonus_Array, "rareGhostBonus")                  \
  X(R, rank1_Array, "rank1")                                    \
  X(R, rank2_Array, "rank2")                                    \
  X(R, rank3_Array, "rank3")                                    \
  X(R, rank4_Array, "rank4")

class RewardData : public MasterDataTable {
 public:
  bool operator==(const RewardData&) const = default;
  RewardData();

  std::vector<std::int32_t> stageID_Array;
  std::vector<std::int32_t> basicOmbrahavenPoint_Array;
  std::vector<std::int32_t> firstTimeMagicStone_Array;
  std::vector<std::int32_t> ringBaseOmbrapoint_Array;
  std::vector<std::int32_t> ringBonusOmbrapoint_Array;
  std::vector<std::int32_t> normalGhostBonus_Array;
  std::vector<std::int32_t> rareGhostBonus_Array;
  // Factors of the base reward by rank; the product is cut down to a whole number.
  std::vector<float> rank1_Array;
  std::vector<float> rank2_Array;
  std::vector<float> rank3_Array;
  std::vector<float> rank4_Array;

  void Resize(std::size_t rows);

 protected:
  std::optional<engine::WorksheetError> Read(const engine::Worksheet& sheet, bool commit) override;
};
