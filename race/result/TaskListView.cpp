/*
 * Builds the three challenge lines of a stage from the master table and drives the rows that show
 * them. CreateTaskLines makes the data, SetParams hands it to the rows, StateSettingAtShow puts
 * them in the state from before the run, and the two animation calls then play what this run
 * added. The last row is treated apart throughout, as the completion row.
 */
#include "race/result/TaskListView.h"

#include <cstdio>
#include <string>
#include "core/localize/LocalizeManager.h"
#include "core/masterdata/StageChallenge.h"
#include "core/sceneflow/GameInstance.h"
#include "core/util/Util.h"
#include "engine/Log.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(TaskListView)

void TaskListView::Fields(engine::Archive& ar) { ar("taskViews", taskViews); }

void TaskListView::Init() {
  for (auto& row : taskViews)
    if (TaskView* v = row.get()) v->Init();
}

void TaskListView::SetParams(const std::vector<TaskView::Params>& lines) {
  // Stops at the shorter list. The flag tells the last row to keep its own text instead of taking
  // a task name.
  for (size_t i = 0; i < lines.size() && i < taskViews.size(); ++i)
    if (TaskView* v = taskViews[i].get()) v->SetParams(lines[i], i + 1 == taskViews.size());
}

void TaskListView::StateSettingAtShow(const std::vector<bool>& clearedBefore) {
  // Starts false for an empty list; otherwise the loop below would find nothing uncleared and mark
  // the stage complete.
  bool all = !clearedBefore.empty();
  // Written as i + 1 < size because size() - 1 would wrap round to a huge number with no rows.
  for (size_t i = 0; i + 1 < taskViews.size(); ++i) {
    TaskView* v = taskViews[i].get();
    const bool cleared = i < clearedBefore.size() && clearedBefore[i];
    if (v) {
      v->Usually();
      // Follows Usually because it takes back the normal flag that Usually has just set.
      if (cleared) v->Cleared();
    }
  }
  for (bool b : clearedBefore) all = all && b;
  if (all && !taskViews.empty())
    if (TaskView* last = taskViews.back().get()) last->Completed();
}

void TaskListView::StartClearAnimation(const std::vector<bool>& clearedNow) {
  for (size_t i = 0; i + 1 < taskViews.size() && i < clearedNow.size(); ++i)
    if (TaskView* v = taskViews[i].get(); v && clearedNow[i]) v->Clear();
}

void TaskListView::CompleteViewStartClearAnimation() {
  if (taskViews.empty()) return;
  if (TaskView* last = taskViews.back().get()) last->Complete();
}

namespace {
std::string General(float value) {
  char buf[32];
  // %g drops trailing zeros, so 80.0 gives "80" where std::to_string would give "80.000000".
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
  return buf;
}

template <class C>
auto At(const C& column, size_t r) -> typename C::value_type {
  // A column shorter than the table gives 0 or an empty string instead of a read past its end.
  return r < column.size() ? column[r] : typename C::value_type{};
}
}  // namespace

std::vector<TaskView::Params> TaskListView::CreateTaskLines(const StageChallenge& table, int stage,
                                                            const std::array<bool, 3>& clearFlags) {
  std::vector<TaskView::Params> lines;
  const int first = table.FindFirstRow(stage);
  if (first < 0) {
    engine::Debug::LogWarning(engine::Format("StageChallenge: stage {0} has no rows", stage));
    return lines;
  }
  LocalizeManager* localize = GameInstance::LocalizeManager();
  for (int i = 0; i < 3; ++i) {
    const size_t r = static_cast<size_t>(first + i);
    TaskView::Params line;
    line.isClear = clearFlags[static_cast<size_t>(i)];
    // The three rows are expected to be consecutive. With first = 6 they are rows 6, 7 and 8; if
    // row 8 carries another stage's id, the third line keeps only its clear flag, and the other
    // stage's task is not shown.
    if (r < table.stageIDArray.size() && table.stageIDArray[r] == stage) {
      const std::string message = At(table.object_messageArray, r);
      std::string argument;
      bool known = true;
      // The message key selects the column that fills the placeholder in the localized text. An
      // unlisted key leaves the name empty, while the reward is still filled in.
      if (message == "MENU_LABEL_CHALLENGE_RACE_SECONDS")
        argument = Util::SecondsToMMSSNoMillisecond(At(table.object_TimeArray, r));
      else if (message == "MENU_LABEL_CHALLENGE_RACE_PLACE")
        argument = std::to_string(At(table.object_RankArray, r));
      else if (message == "MENU_LABEL_CHALLENGE_RACE_RING_PASSING_RATE")
        argument = General(At(table.object_RingSecureRatioArray, r));
      else if (message == "MENU_LABEL_CHALLENGE_GHOST_HUNT_COUNT")
        argument = General(At(table.object_ghostCountArray, r));
      else
        known = false;
      if (known && localize) line.taskName = engine::Format(localize->GetText(std::string_view(message)), argument);
      const int points = At(table.ombrapointArray, r);
      // Points win over stones: 50 points give an OmbraPoint line of 50 whatever the stone column
      // holds, and 0 points fall through to the stones.
      if (points > 0) {
        line.itemType = TaskView::ItemType::OmbraPoint;
        line.itemAmount = points;
      } else {
        line.itemType = TaskView::ItemType::MagicStone;
        line.itemAmount = At(table.magicStoneArray, r);
      }
    } else {
      engine::Debug::LogWarning(engine::Format("StageChallenge: stage {0} has no row for challenge {1}", stage, i));
    }
    // Pushed even when the row is missing, so line i always belongs to challenge i.
    lines.push_back(line);
  }
  return lines;
}
