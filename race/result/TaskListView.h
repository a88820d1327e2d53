#pragma once
// The stage's three tasks and the completion row, as shown by the result boards, the pause
// board and the stage map.
#include <array>
#include <vector>
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "race/result/TaskView.h"

class StageChallenge;

class TaskListView : public engine::Component {
 public:
  // Rows 0 to 2 the tasks in challenge order, row 3 the completion row.
  std::vector<engine::Ref<TaskView>> taskViews;

  void Init();
  void SetParams(const std::vector<TaskView::Params>& lines);
  void StateSettingAtShow(const std::vector<bool>& clearedBefore);
  void StartClearAnimation(const std::vector<bool>& clearedNow);
  void CompleteViewStartClearAnimation();

  // The three task lines of a stage (numbers from 1): its rows are found by the first row
  // carrying its stage id; a stage with no rows gives no lines (and a log line).
  static std::vector<TaskView::Params> CreateTaskLines(const StageChallenge& table, int stage,
                                                       const std::array<bool, 3>& clearFlags);

  void Fields(engine::Archive& ar) override;
};
