#pragma once
// Emotion ids of the partners, one row per partner. Worksheet "PartnerEmotion", column
// arrays with a row count (`numberOfRow`, 7 by default). Carried as data only.
#include <cstdint>
#include <vector>

#include "core/masterdata/MasterDataTable.h"

class RacePartnerEmotion : public MasterDataTable {
 public:
  bool operator==(const RacePartnerEmotion&) const = default;
  RacePartnerEmotion();

  std::int32_t numberOfRow = 7;

  std::vector<std::int32_t> EmoID_Buff;      // "Buff"
  std::vector<std::int32_t> EmoID_Debuff;    // "Debuff"
  std::vector<std::int32_t> EmoID_RankUp;    // "RankUp"
  std::vector<std::int32_t> EmoID_RankDown;  // "RankDown"
  std::vector<std::int32_t> EmoID_UseMagic;  // "UseMagic"
  std::vector<std::int32_t> EmoID_LastRap;   // "LastRap"

 protected:
  std::optional<engine::WorksheetError> Read(const engine::Worksheet& sheet, bool commit) override;
};
