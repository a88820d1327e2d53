/*
 * Reads the tips worksheet into parallel columns and tells which rows the player's progress
 * allows. Load parses the CSV and passes the sheet to UpdateStats; Read fills a copy of the table
 * and hands it to Finish.
 */
#include "core/sceneflow/TipsOrder.h"

#include "engine/Application.h"
#include "engine/Log.h"

TipsOrder::TipsOrder() : MasterDataTable("tips-order", "TipsOrder") {}

int TipsOrder::EffectivePriority(int row) const {
  // A row 50 marked 99 in the sheet acts with 0, while row 49 keeps its 99.
  if (row < 0 || row >= RowCount() || row >= kMaxPriorityRows) return 0;
  return priority[static_cast<size_t>(row)];
}

int TipsOrder::CheckMaxTipsRow(int clearCount) const {
  // The scan stops at the first row that needs more, so it relies on the ascending order. With
  // needs 0, 0, 2, 5 and clearCount 2, index 3 stops it and the result is 2. An empty table gives
  // -1.
  for (int i = 0; i < RowCount(); ++i) {
    if (needStageClear[static_cast<size_t>(i)] > clearCount) {
      engine::Debug::Log("Tips最大 index:" + std::to_string(i - 1));
      return i - 1;
    }
  }
  engine::Debug::Log("Tips最大 index(maxed out)：" + std::to_string(RowCount() - 1));
  return RowCount() - 1;
}

std::optional<engine::WorksheetError> TipsOrder::Read(const engine::Worksheet& sheet, bool commit) {
  // Cells go into a copy, so an error midway has not touched the live columns.
  TipsOrder next(*this);
  const size_t n = sheet.RowCount();
  next.needStageClear.assign(n, 0);
  next.tipsObjectName.assign(n, {});
  next.tipsJp.assign(n, {});
  next.tipsEn.assign(n, {});
  next.durationSecJp.assign(n, 0.0f);
  next.durationSecEn.assign(n, 0.0f);
  next.prioritySceneName.assign(n, {});
  next.priority.assign(n, 0);
  engine::WorksheetReader r(sheet);
  for (size_t i = 0; i < n && r.Ok(); ++i) {
    const std::string key = std::to_string(i + 1);
    next.needStageClear[i] = r.Int(key, "need_stage_clear");
    next.tipsObjectName[i] = r.Text(key, "tips_game_object");
    next.tipsJp[i] = r.Text(key, "tips_jp");
    next.tipsEn[i] = r.Text(key, "tips_en");
    next.durationSecJp[i] = r.Real(key, "duration_sec_jp");
    next.durationSecEn[i] = r.Real(key, "duration_sec_en");
    next.prioritySceneName[i] = r.Text(key, "priority_scene_name");
    next.priority[i] = r.Int(key, "priority");
  }
  // The sheet's priority stays in the column; only EffectivePriority treats it as 0. A pass
  // without commit does not warn.
  if (r.Ok() && commit) {
    for (size_t i = kMaxPriorityRows; i < n; ++i) {
      if (next.priority[i] != 0) {
        engine::Debug::LogWarning("TipsOrder: row " + std::to_string(i) + " has priority " +
                                  std::to_string(next.priority[i]) +
                                  ", but only rows 0 to 49 keep an appear flag; it is drawn as a random tip");
      }
    }
  }
  return Finish(r, next, commit);
}

TipsOrder TipsOrder::Load(const std::string& assetPath) {
  TipsOrder tips;
  auto parsed = engine::Worksheet::Load(engine::Application::AssetsPath() / (assetPath + ".csv"), "TipsOrder");
  if (!parsed) {
    engine::Debug::LogError("TipsOrder: " + (parsed.error ? parsed.error->ToString() : std::string("unreadable")));
    return tips;
  }
  tips.UpdateStats(*parsed.sheet);
  return tips;
}
