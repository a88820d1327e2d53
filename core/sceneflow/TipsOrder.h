#pragma once
// The loading-screen tips: worksheet "TipsOrder", stored as one array per column. Row i of
// the arrays is worksheet row key i + 1. Rows are sorted by needStageClear, ascending.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/masterdata/MasterDataTable.h"

class TipsOrder : public MasterDataTable {
 public:
  // Only rows 0 to 49 can carry a priority: the save record keeps 50 appear flags.
  static constexpr int kMaxPriorityRows = 50;
  static constexpr int kForcedPriority = 99;

  TipsOrder();

  std::vector<std::int32_t> needStageClear;     // "need_stage_clear"
  std::vector<std::string> tipsObjectName;      // "tips_game_object"
  std::vector<std::string> tipsJp;              // "tips_jp"
  std::vector<std::string> tipsEn;              // "tips_en"
  std::vector<float> durationSecJp;             // "duration_sec_jp"
  std::vector<float> durationSecEn;             // "duration_sec_en"
  std::vector<std::string> prioritySceneName;   // "priority_scene_name"
  std::vector<std::int32_t> priority;           // "priority"

  int RowCount() const { return static_cast<int>(needStageClear.size()); }

  // The priority a row acts with: rows at 50 and beyond have no appear flag, so they count as
  // plain random tips whatever the sheet says.
  int EffectivePriority(int row) const;

  // The last row index that progress `clearCount` allows: the index just before the first row
  // needing more (-1 when even row 0 does), or the last index when none needs more.
  int CheckMaxTipsRow(int clearCount) const;

  // Stored rows by asset path ("data/TipsOrder" is assets/data/TipsOrder.csv); empty with an
  // error when unreadable.
  static TipsOrder Load(const std::string& assetPath);
  static TipsOrder LoadShipped() { return Load("data/TipsOrder"); }

 protected:
  std::optional<engine::WorksheetError> Read(const engine::Worksheet& sheet, bool commit) override;
};
