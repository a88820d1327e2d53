/*
 * Shows the options of registered pages as rows of widgets in a panel, and carries clicks and
 * typed numbers back to the options. ShowPanel makes the panel if there is none, and BuildRows
 * fills it from CurrentOptions. A click arrives with its option's display name, finds the row
 * again, and for a value ends in Apply, which limits the number, calls the setter and rereads the
 * shown values. Step, run once a frame, feeds the keyboard to the one field being edited. All of
 * them share a single ConsoleState, whose row indices and pointers hold only until the next
 * BuildRows.
 */
#include "engine/console/DebugConsole.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/input/Keyboard.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"

namespace engine {
namespace {

constexpr float kRowHeight = 0.05f;
constexpr float kColumnWidth = 0.5f;
constexpr int kRowsPerColumn = 14;
constexpr size_t kMaxTyped = 24;

// The page is held weakly, so the console does not keep it alive. The key is its address, used
// only for comparing and never followed, which lets a page be recognised after it has expired.
struct Page {
  std::weak_ptr<ConsoleOptionContainer> page{};
  const ConsoleOptionContainer* key = nullptr;
};

struct Row {
  ConsoleOption option{};
  Ref<GameObject> root{}, main{}, minus{}, plus{};
  Ref<TextMesh> value{};  // where the value shows (the toggle's or the field's text)
};

struct ConsoleState {
  std::vector<Page> pages;
  Ref<GameObject> panel;
  std::vector<Row> rows;
  std::vector<std::string> categories;
  int editing = -1;  // the row whose field takes the keyboard
  std::string typed;
};

ConsoleState& S() { return detail::Local<ConsoleState>(); }

// A field being typed into reads the keyboard once a frame, before the game's updates.
[[maybe_unused]] const int kRegistered =
    Engine::AddEngineSystem(EngineSystem::DebugConsole, Phase::Update, "DebugConsole", [] { DebugConsole::Step(); });

// Runs a page's getter, setter or operation; a failure (a component the option needs is
// missing) is the page's error, logged, and the console goes on.
template <class F>
bool Guarded(const ConsoleOption& option, F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    Debug::LogError("DebugConsole: " + option.displayName + ": " + e.what());
  } catch (...) {
    Debug::LogError("DebugConsole: " + option.displayName + ": unknown failure");
  }
  return false;
}

// NaN passes through unchanged. Other values are held to whichever limits the option has, and an
// Int then loses its fraction: with a maximum of 7.5, a 9 becomes 7.5 and then 7.
double Limited(const ConsoleOption& option, double v) {
  if (std::isnan(v)) return v;
  if (option.min) v = std::max(v, *option.min);
  if (option.max) v = std::min(v, *option.max);
  if (option.kind == ConsoleOption::Kind::Int) v = std::trunc(v);
  return v;
}

std::vector<ConsoleOption> CurrentOptions() {
  auto& s = S();
  std::vector<ConsoleOption> out;
  // A page whose owners have let go drops out here, at the next listing, without a call to
  // RemoveOptionContainer.
  std::erase_if(s.pages, [](const Page& p) { return p.page.expired(); });
  for (const Page& p : s.pages) {
    auto page = p.page.lock();
    std::vector<ConsoleOption> options = page->Options();
    // Rows with a sort order go by it; the others keep their place after them.
    std::stable_sort(options.begin(), options.end(), [](const ConsoleOption& a, const ConsoleOption& b) {
      return a.sortOrder.value_or(INT32_MAX) < b.sortOrder.value_or(INT32_MAX);
    });
    // Sorting stays within a page; the pages themselves follow one another in the order they were
    // added.
    out.insert(out.end(), options.begin(), options.end());
  }
  return out;
}

TextMesh* TextOf(GameObject* go) { return go ? go->GetComponent<TextMesh>() : nullptr; }

// A missing part is logged and returned as null. BuildRows carries on with the rest of the row, as
// TextOf accepts null and the wiring is skipped.
GameObject* Part(GameObject* row, const char* name, const char* templ) {
  Transform* t = row->transform()->Find(name);
  if (!t) {
    Debug::LogError(std::string("DebugConsole: the template ") + templ + " has no \"" + name + "\"");
    return nullptr;
  }
  return t->gameObject();
}

// A widget that calls `click` when a pointer presses it.
void Wire(GameObject* widget, std::string displayName, void (*click)(const std::string&)) {
  auto* button = widget->GetComponent<Button>();
  if (!button) {
    Debug::LogError("DebugConsole: the widget \"" + widget->name() + "\" has no Button");
    return;
  }
  // Drops listeners the button already has, so that a press calls this one alone.
  button->onClick.Clear();
  // Captures the name and not a Row pointer, because rebuilding the rows would leave such a
  // pointer dangling.
  button->onClick.AddListener([displayName = std::move(displayName), click] { click(displayName); });
}

// The first match wins, so display names have to be unique across all pages for a click to reach
// its own row. The pointer is good only until the rows are rebuilt.
Row* RowNamed(std::string_view displayName) {
  for (Row& row : S().rows)
    if (row.option.displayName == displayName) return &row;
  return nullptr;
}
int RowIndex(const Row* row) { return row ? static_cast<int>(row - S().rows.data()) : -1; }

// Goes through every row and not just the changed one, since a setter or operation may affect
// other options. The field being edited shows the typed text with a cursor, such as "12_", and its
// getter is not called. A missing or failing getter shows "?".
void RefreshValues() {
  auto& s = S();
  for (size_t i = 0; i < s.rows.size(); ++i) {
    Row& row = s.rows[i];
    TextMesh* text = row.value.get();
    if (!text || row.option.kind == ConsoleOption::Kind::Button) continue;
    if (static_cast<int>(i) == s.editing) {
      text->SetText(s.typed + "_");
      continue;
    }
    double v = 0;
    if (!row.option.get || !Guarded(row.option, [&] { v = row.option.get(); })) {
      text->SetText("?");
      continue;
    }
    text->SetText(DebugConsole::FormatValue(row.option.kind, v));
  }
}

// The row must not be used after the setter has run: a setter that adds or removes a page rebuilds
// the rows and invalidates the reference. Rereading the values afterwards shows what the getter
// reports, even if the setter limited the number further or failed.
void Apply(Row& row, double v) {
  const ConsoleOption option = row.option;  // the setter may change the pages
  if (option.set) Guarded(option, [&] { option.set(Limited(option, v)); });
  RefreshValues();
}

void StopEditing() {
  S().editing = -1;
  S().typed.clear();
}

void ClickMain(const std::string& name) {
  Row* row = RowNamed(name);
  if (!row) return;
  const int index = RowIndex(row);
  // Read before StopEditing clears it. It makes a second click on an open field close it and
  // discard the typed text.
  const bool wasEditing = S().editing == index;
  StopEditing();
  const ConsoleOption option = row->option;
  switch (option.kind) {
    case ConsoleOption::Kind::Button:
      if (option.press) Guarded(option, [&] { option.press(); });
      RefreshValues();
      break;
    case ConsoleOption::Kind::Bool: {
      double v = 0;
      // A failing getter cancels the toggle, as there is no known state to reverse. Without a
      // getter the value counts as 0, so the click sets 1.
      if (option.get && !Guarded(option, [&] { v = option.get(); })) break;
      Apply(*row, v != 0 ? 0 : 1);
      break;
    }
    case ConsoleOption::Kind::Int:
    case ConsoleOption::Kind::Float:
      // Editing starts from empty text, not from the current value.
      if (!wasEditing) S().editing = index;
      RefreshValues();
      break;
  }
}

void ClickStep(const std::string& name, double sign) {
  Row* row = RowNamed(name);
  if (!row) return;
  // Stepping any row abandons a number being typed, in this row or another.
  StopEditing();
  double v = 0;
  if (row->option.get && !Guarded(row->option, [&] { v = row->option.get(); })) return;
  // The step is 1 unless the option gives one, and Apply limits the sum: 9.5 plus 1 with a maximum
  // of 10 sets 10.
  Apply(*row, v + sign * row->option.step.value_or(1.0));
}

void BuildRows(GameObject* panel) {
  auto& s = S();
  for (Row& row : s.rows)
    if (GameObject* go = row.root.get()) {
      go->SetActive(false);  // gone from the pointer's view now, destroyed at the frame's end
      Object::Destroy(go);
    }
  s.rows.clear();
  s.categories.clear();
  // The editing index refers to the old rows and could point at a different option after the
  // rebuild.
  StopEditing();
  Transform* rows = panel->transform()->Find("Rows");
  if (!rows) {
    Debug::LogError(std::string("DebugConsole: the template ") + DebugConsole::PanelTemplate + " has no \"Rows\"");
    return;
  }
  int slot = 0;
  auto place = [&](GameObject* go) {
    // Slots run down a column and then start the next one to the right. Headings take slots too.
    // With 14 rows to a column, slot 15 is column 1, row 1, placed at x 0.5 and y -0.05.
    go->transform()->SetLocalPosition(
        Vector3(static_cast<float>(slot / kRowsPerColumn) * kColumnWidth,
                -static_cast<float>(slot % kRowsPerColumn) * kRowHeight, 0));
    ++slot;
  };
  auto make = [&](const char* templ) -> GameObject* {
    const Prefab* prefab = Prefab::Load(templ);
    if (!prefab) {
      Debug::LogError(std::string("DebugConsole: no template ") + templ);
      return nullptr;
    }
    return Instantiate(*prefab, rows);
  };
  for (ConsoleOption& option : CurrentOptions()) {
    // Only the previous option's category is compared, so options of one category must be adjacent
    // to share a heading. The order A, B, A gives three headings.
    if (s.categories.empty() || s.categories.back() != option.category) {
      s.categories.push_back(option.category);
      if (GameObject* heading = make(DebugConsole::HeadingTemplate)) {
        heading->SetName("Heading");
        if (TextMesh* text = TextOf(heading)) text->SetText(option.category);
        // A heading is kept as a row so that the next rebuild destroys it with the others. It has
        // no widgets to click and no value to refresh.
        s.rows.push_back(Row{ConsoleOption{option.category, "", ConsoleOption::Kind::Button}, heading, {}, {}, {}, {}});
        place(heading);
      }
    }
    Row row{option, {}, {}, {}, {}, {}};
    const char* templ = option.kind == ConsoleOption::Kind::Button ? DebugConsole::ButtonRowTemplate
                        : option.kind == ConsoleOption::Kind::Bool ? DebugConsole::ToggleRowTemplate
                                                                   : DebugConsole::NumberRowTemplate;
    GameObject* root = make(templ);
    // A missing row template costs only this option its row; the remaining options are still
    // built.
    if (!root) continue;
    root->SetName("Row");
    row.root = root;
    place(root);
    GameObject* main = nullptr;
    if (option.kind == ConsoleOption::Kind::Button) {
      main = Part(root, "Button", templ);
      if (TextMesh* text = TextOf(main)) text->SetText(option.displayName);
    } else {
      if (TextMesh* label = TextOf(Part(root, "Label", templ))) label->SetText(option.displayName);
      main = Part(root, option.kind == ConsoleOption::Kind::Bool ? "Toggle" : "Field", templ);
      row.value = TextOf(main);
      if (option.kind != ConsoleOption::Kind::Bool) {
        row.minus = Part(root, "Minus", templ);
        row.plus = Part(root, "Plus", templ);
        // Named after their option too: every row has a pair.
        if (row.minus) {
          row.minus->SetName(DebugConsole::StepButtonName(option.displayName, -1));
          Wire(row.minus.get(), option.displayName, [](const std::string& n) { ClickStep(n, -1); });
        }
        if (row.plus) {
          row.plus->SetName(DebugConsole::StepButtonName(option.displayName, 1));
          Wire(row.plus.get(), option.displayName, [](const std::string& n) { ClickStep(n, 1); });
        }
      }
    }
    if (main) {
      // Named after its option, so that a person (and the driver) finds it by what it says.
      main->SetName(option.displayName);
      Wire(main, option.displayName, ClickMain);
    }
    row.main = main;
    s.rows.push_back(std::move(row));
  }
  // Empty names have to stay in the list until the loop is done. Without them as the last entry,
  // each option that has no category would get a heading of its own.
  std::erase_if(s.categories, [](const std::string& c) { return c.empty(); });
  RefreshValues();
}

GameObject* LivePanel() {
  auto& s = S();
  if (GameObject* panel = s.panel.get()) return panel;
  // With no panel held, any rows still listed belonged to an earlier one.
  s.rows.clear();
  const Prefab* prefab = Prefab::Load(DebugConsole::PanelTemplate);
  if (!prefab) {
    Debug::LogError(std::string("DebugConsole: no template ") + DebugConsole::PanelTemplate);
    return nullptr;
  }
  GameObject* panel = Instantiate(*prefab);
  panel->SetTag(DebugConsole::PanelTag);
  // Stays hidden until ShowPanel activates it.
  panel->SetActive(false);
  s.panel = panel;
  return panel;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// A hidden panel can keep outdated rows, because ShowPanel always builds them anew.
void RebuildIfShown() {
  if (GameObject* panel = S().panel.get(); panel && panel->activeSelf()) BuildRows(panel);
}

}  // namespace

// Calling this on an open panel rebuilds the rows as well, which discards a number being typed.
void DebugConsole::ShowPanel(bool /*askEntryCode: this console asks for none*/) {
  GameObject* panel = LivePanel();
  if (!panel) return;
  panel->SetActive(true);
  BuildRows(panel);
  Debug::Log("DebugConsole: open with the pages " + Joined(S().categories));
}

void DebugConsole::HidePanel() {
  // Otherwise Step would go on collecting keys for a field that nobody sees.
  StopEditing();
  if (GameObject* panel = S().panel.get()) panel->SetActive(false);
}

bool DebugConsole::IsPanelVisible() {
  GameObject* panel = S().panel.get();
  return panel && panel->activeInHierarchy();
}

GameObject* DebugConsole::Panel() { return S().panel.get(); }

void DebugConsole::AddOptionContainer(const std::shared_ptr<ConsoleOptionContainer>& page) {
  if (!page) return;
  auto& pages = S().pages;
  // Adding a live page twice does nothing. An expired entry does not count as a match, because a
  // new page may have been allocated at the address of one that is gone.
  for (const Page& p : pages)
    if (p.key == page.get() && !p.page.expired()) return;
  pages.push_back(Page{page, page.get()});
  RebuildIfShown();
}

// Compares addresses only, so it still finds the entry when the page's shared owners are gone.
void DebugConsole::RemoveOptionContainer(const ConsoleOptionContainer* page) {
  auto& pages = S().pages;
  const size_t before = pages.size();
  std::erase_if(pages, [&](const Page& p) { return p.key == page; });
  if (pages.size() != before) RebuildIfShown();
}

// Asks the pages afresh, so it works with the panel hidden. As with the headings, a category that
// returns after another one is listed again.
std::vector<std::string> DebugConsole::Categories() {
  std::vector<std::string> out;
  for (const ConsoleOption& o : CurrentOptions())
    if (out.empty() || out.back() != o.category) out.push_back(o.category);
  return out;
}

std::optional<ConsoleOption> DebugConsole::FindOption(std::string_view displayName) {
  for (ConsoleOption& o : CurrentOptions())
    if (o.displayName == displayName) return std::move(o);
  return std::nullopt;
}

// Null while the panel is hidden, for an unknown name, and for a part the row lacks, such as Minus
// on a toggle.
GameObject* DebugConsole::WidgetOf(std::string_view displayName, Widget which) {
  if (!IsPanelVisible()) return nullptr;
  Row* row = RowNamed(displayName);
  if (!row) return nullptr;
  switch (which) {
    case Widget::Main: return row->main.get();
    case Widget::Minus: return row->minus.get();
    case Widget::Plus: return row->plus.get();
  }
  return nullptr;
}

// Gives the text as last drawn, without calling the getter, so a value changed elsewhere appears
// only after a refresh. Button rows and unknown names give an empty string.
std::string DebugConsole::ShownValue(std::string_view displayName) {
  Row* row = RowNamed(displayName);
  TextMesh* text = row ? row->value.get() : nullptr;
  return text ? text->text() : std::string();
}

void DebugConsole::Step() {
  auto& s = S();
  if (s.editing < 0 || s.editing >= static_cast<int>(s.rows.size())) return;
  bool changed = false;
  // Several keys pressed in the same frame are taken in the order of their key codes, not in the
  // order of pressing.
  for (int k = static_cast<int>(KeyCode::None) + 1; k < static_cast<int>(KeyCode::Count); ++k) {
    const auto key = static_cast<KeyCode>(k);
    if (!Keyboard::GetKeyDown(key)) continue;
    if (char c = Keyboard::NumberCharacter(key); c && s.typed.size() < kMaxTyped) {
      s.typed.push_back(c);
      changed = true;
    } else if (key == KeyCode::Backspace && !s.typed.empty()) {
      s.typed.pop_back();
      changed = true;
    }
  }
  // Handled after the loop, so that characters pressed in the same frame as Return still count.
  if (Keyboard::GetKeyDown(KeyCode::Return)) {
    Row& row = s.rows[static_cast<size_t>(s.editing)];
    // Copied because StopEditing clears the typed text.
    const std::string typed = s.typed;
    StopEditing();
    double v = 0;
    const char* end = typed.data() + typed.size();
    auto [ptr, ec] = std::from_chars(typed.data(), end, v);
    // The whole text must parse: for "1.2.3" the parser stops after 1.2, so the entry is refused.
    // The option then keeps its value, and the refresh puts that back in the field.
    if (typed.empty() || ec != std::errc() || ptr != end) {
      Debug::LogWarning("DebugConsole: " + row.option.displayName + ": \"" + typed + "\" is not a number");
      RefreshValues();
      return;
    }
    Apply(row, v);
    return;
  }
  if (changed) RefreshValues();
}

// Forgets the pages, the rows and the panel reference, but does not call Destroy on the panel.
void DebugConsole::Reset() { S() = ConsoleState{}; }

std::string DebugConsole::FormatValue(ConsoleOption::Kind kind, double value) {
  char buf[64];
  switch (kind) {
    case ConsoleOption::Kind::Bool: return value != 0 ? "ON" : "OFF";
    // Truncates first because "%.0f" alone would round: 2.7 shows as 2, matching how Limited
    // treats an Int.
    case ConsoleOption::Kind::Int: std::snprintf(buf, sizeof buf, "%.0f", std::trunc(value)); return buf;
    // Six significant digits hide float noise: 0.1f widened to double still shows as 0.1.
    case ConsoleOption::Kind::Float: std::snprintf(buf, sizeof buf, "%.6g", value); return buf;
    case ConsoleOption::Kind::Button: return "";
  }
  return "";
}

}  // namespace engine
