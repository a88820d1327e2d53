/*
 * Poses a lap-time board for the lap in progress and fills its rows with times. Init must run
 * first: it searches the hierarchy by name and builds two parallel lists, row objects and their
 * time displays, both indexed by lap minus one. UpdateDisplay writes times through the second
 * list. ChangeFormToMatchLap asks FormFor for the target angles and scales, starts tweens towards
 * them, and switches the lap-number panels at once.
 */
#include "race/hud/SingleRaceTimeDisplaySecondVer.h"

#include <algorithm>
#include <functional>
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "race/scene/SingleRaceSceneManager.h"

ENGINE_REGISTER_COMPONENT(SingleRaceTimeDisplaySecondVer)

void SingleRaceTimeDisplaySecondVer::Fields(engine::Archive& ar) {
  ar("lapNumPanel1On", lapNumPanel1On);
  ar("lapNumPanel1Off", lapNumPanel1Off);
  ar("lapNumPanel2On", lapNumPanel2On);
  ar("lapNumPanel2Off", lapNumPanel2Off);
  ar("extraLapNumPanelOn", extraLapNumPanelOn);
  ar("extraLapNumPanelOff", extraLapNumPanelOff);
}

namespace {
// Searches depth first and does not test the root itself, so a match deep under an earlier child
// wins over a direct child that comes later.
engine::Transform* FindBelow(engine::Transform* root, std::string_view name) {
  for (engine::Transform* c : root->children()) {
    if (c->gameObject()->name() == name) return c;
    if (engine::Transform* t = FindBelow(c, name)) return t;
  }
  return nullptr;
}
void Show(engine::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}
}  // namespace

void SingleRaceTimeDisplaySecondVer::Init(SingleRaceSceneManager* raceSceneManager) {
  singleRaceSceneManager = raceSceneManager;
  engine::Transform* root = transform();
  // The border may be missing: the null is kept, and the turn step in ChangeFormToMatchLap passes
  // over it.
  engine::Transform* b = FindBelow(root, kBorderName);
  border = b ? b->gameObject() : nullptr;
  if (!b) engine::Debug::LogWarning("SingleRaceTimeDisplaySecondVer.Init: no \"InGameLapLapBorder\"");
  // Emptying both lists lets Init run again without doubling the rows.
  lapTimeParentArray.clear();
  lapTimeTextArray.clear();
  for (int lap = 1;; ++lap) {
    engine::Transform* row = FindBelow(root, kRowNamePrefix + std::to_string(lap));
    // The first missing number ends the search, so a board with rows 1, 2 and 4 counts as a
    // two-row board.
    if (!row) break;
    lapTimeParentArray.push_back(row->gameObject());
    engine::Transform* display = FindBelow(row, kDisplayName);
    // A null display is pushed as well, so both lists stay equally long and an index means the
    // same lap in each.
    lapTimeTextArray.push_back(display ? display->gameObject()->GetComponent<SingleRaceTimeDisplayInSprite>() : nullptr);
    if (!lapTimeTextArray.back()) {
      engine::Debug::LogWarning("SingleRaceTimeDisplaySecondVer.Init: row " + std::to_string(lap) +
                                " has no \"PF_InGame_LapDisplay\" time display");
    }
  }
  if (lapTimeParentArray.empty()) engine::Debug::LogWarning("SingleRaceTimeDisplaySecondVer.Init: no lap rows");
  for (size_t i = 0; i < lapTimeTextArray.size(); ++i) {
    // The first row starts with digits, the later ones in the hyphen form; ChangeFormToMatchLap
    // changes a later row to digits when its lap begins.
    if (lapTimeTextArray[i]) lapTimeTextArray[i]->Init(i != 0);
  }
}

void SingleRaceTimeDisplaySecondVer::UpdateDisplay(const std::vector<float>& lapTimes) {
  const size_t n = std::min(lapTimes.size(), lapTimeTextArray.size());
  for (size_t i = 0; i < n; ++i) {
    if (lapTimeTextArray[i]) lapTimeTextArray[i]->SetNum(lapTimes[i]);
  }
}

SingleRaceTimeDisplaySecondVer::Form SingleRaceTimeDisplaySecondVer::FormFor(int current, int rows) {
  Form f;
  if (rows <= 0) return f;
  // The border sweeps from -30 to 30 degrees over the race; the lap in progress faces the
  // player at 10 to -10, the finished laps have turned away past 60, the coming ones wait
  // beyond -60.
  const float t = rows > 1 ? static_cast<float>(current) / static_cast<float>(rows - 1) : 0.0f;
  // Example: three rows with current 1 give t = 0.5, so the border stands at 0 and the rows at 60,
  // 0 and -60. With a single row t stays 0, which avoids dividing by zero.
  f.borderAngle = -30.0f + 60.0f * t;
  for (int i = 0; i < rows; ++i) {
    float angle = 10.0f - 20.0f * t;
    if (i < current) angle = 60.0f + 50.0f * static_cast<float>(current - 1 - i);
    if (i > current) angle = -60.0f - 50.0f * static_cast<float>(i - current - 1);
    f.rowAngles.push_back(angle);
    f.rowScales.push_back(i == current ? 1.1f : 0.8f);
  }
  return f;
}

engine::GameObject* SingleRaceTimeDisplaySecondVer::PanelOn(int row) const {
  if (row == 0) return lapNumPanel1On.get();
  if (row == 1) return lapNumPanel2On.get();
  // Row 2 maps to index 0 of the extra panels. Past the end the result is nullptr, which Show
  // ignores.
  const size_t i = static_cast<size_t>(row - 2);
  return i < extraLapNumPanelOn.size() ? extraLapNumPanelOn[i].get() : nullptr;
}

engine::GameObject* SingleRaceTimeDisplaySecondVer::PanelOff(int row) const {
  if (row == 0) return lapNumPanel1Off.get();
  if (row == 1) return lapNumPanel2Off.get();
  const size_t i = static_cast<size_t>(row - 2);
  return i < extraLapNumPanelOff.size() ? extraLapNumPanelOff[i].get() : nullptr;
}

void SingleRaceTimeDisplaySecondVer::ChangeFormToMatchLap(int lap) {
  const int rows = RowCount();
  // This keeps current inside the row lists, which the indexing below relies on.
  if (lap < 1 || lap > rows) return;
  const int current = lap - 1;
  // The row of the lap now flown restarts from 00.00 until the next update.
  if (current > 0 && lapTimeTextArray[static_cast<size_t>(current)]) {
    lapTimeTextArray[static_cast<size_t>(current)]->Init(false);
  }
  const Form f = FormFor(current, rows);
  auto turn = [this](engine::GameObject* g, float angle) {
    if (!g) return;
    // The tween callbacks hold a Ref and test it on each call, so a row that goes away during the
    // turn is skipped.
    engine::Ref<engine::GameObject> t = g;
    engine::Tweens::To(
        [t] { return t ? t->transform()->localRotation() : engine::Quaternion::identity(); },
        [t](engine::Quaternion q) {
          if (t) t->transform()->SetLocalRotation(q);
        },
        engine::Quaternion::Euler(engine::Vector3(0.0f, angle, 0.0f)), kTurnSeconds)
        ->SetLink(this);
  };
  turn(border.get(), f.borderAngle);
  for (int i = 0; i < rows; ++i) {
    engine::GameObject* row = lapTimeParentArray[static_cast<size_t>(i)].get();
    turn(row, f.rowAngles[static_cast<size_t>(i)]);
    if (row) {
      engine::Ref<engine::GameObject> t = row;
      const float s = f.rowScales[static_cast<size_t>(i)];
      // The scale target differs in x and y only, 1.1 for the current row and 0.8 for the others,
      // with z going to 1.
      engine::Tweens::To([t] { return t ? t->transform()->localScale() : engine::Vector3(1, 1, 1); },
                         [t](engine::Vector3 v) {
                           if (t) t->transform()->SetLocalScale(v);
                         },
                         engine::Vector3(s, s, 1.0f), kTurnSeconds)
          ->SetLink(this);
    }
    Show(PanelOn(i), i == current);
    Show(PanelOff(i), i != current);
  }
  if (lap == 2) engine::Debug::Log("ChangeFormToMatchLap()：2");
}
