// Steps of the debug console: opening it with the keyboard's D, pressing an option's widget
// with the wand's pointer, and typing a value into a number field on the keyboard.
#include <memory>
#include <optional>
#include <string>

#include "debug/driver/PlanContext.h"
#include "debug/driver/Pointer.h"
#include "debug/driver/Step.h"
#include "debug/driver/Target.h"
#include "engine/console/DebugConsole.h"
#include "engine/input/Keyboard.h"

namespace driver {
namespace {

using engine::DebugConsole;
using engine::KeyCode;
using engine::Keyboard;

// The console's panel shows within this time of the key or of the step's start.
constexpr float kPanelSeconds = 5.0f;

// Taps keys one after another: down for one frame, up the next.
class KeyTaps {
 public:
  void Add(KeyCode key) { keys_.push_back(key); }
  // The index moves on at the release, so the last key counts only once it is up again. An empty
  // list is done from the start.
  bool Done() const { return index_ >= keys_.size() && !down_; }
  // Each key takes two calls, one to press and one to release, so the caller has to tick once per
  // frame. The release in between makes the two digits of 11 separate presses.
  void Tick() {
    if (down_) {
      Keyboard::Release(keys_[index_++]);
      down_ = false;
    } else if (index_ < keys_.size()) {
      Keyboard::Press(keys_[index_]);
      down_ = true;
    }
  }

 private:
  std::vector<KeyCode> keys_;
  size_t index_ = 0;
  bool down_ = false;
};

// Joins the console's categories with commas, for reports and for the message of a widget that
// does not show.
std::string Pages() {
  std::string out;
  for (const std::string& c : DebugConsole::Categories()) out += (out.empty() ? "" : ", ") + c;
  return out;
}

// Taps D only if the panel is not already visible on the first tick; otherwise the step ends
// without touching the keyboard. The wait for the panel begins after D has been released.
class ConsoleOpenStep : public Step {
 public:
  Status Tick(PlanContext& context) override {
    if (!started_) {
      started_ = true;
      if (DebugConsole::IsPanelVisible()) return Status::Done;
      tap_.Add(KeyCode::D);
    }
    if (!tap_.Done()) {
      tap_.Tick();
      return Status::Running;
    }
    return context.WaitUntil(DebugConsole::IsPanelVisible(), kPanelSeconds, "the console to open after D");
  }
  std::string Report() const override { return "opened the console with the pages " + Pages(); }

 private:
  bool started_ = false;
  KeyTaps tap_;
};

// Waits for the option's widget on the open panel, then presses it.
class PressWidget {
 public:
  // The object name is built from the constructor's parameters, and the press then finds the
  // widget by that name like any other named target.
  explicit PressWidget(std::string name, DebugConsole::Widget which = DebugConsole::Widget::Main)
      : name_(name), which_(which), press_(Target::Named(ObjectName(name, which))) {
    press_.LearnAim();
  }
  Status Tick(PlanContext& context) {
    // Once the widget has been found it is not looked up again, so a press under way goes on even
    // if the console's content changes.
    if (!shown_) {
      shown_ = DebugConsole::WidgetOf(name_, which_) != nullptr;
      if (!shown_) {
        // Looked at on every tick, so the message tells a closed panel from an open one that lacks
        // the widget.
        const bool open = DebugConsole::IsPanelVisible();
        return context.WaitUntil(false, kPanelSeconds,
                                 open ? "the console to show \"" + name_ + "\" (its pages: " + Pages() + ")"
                                      : std::string("the console to be open (console open)"));
      }
    }
    return context.Run(press_);
  }

 private:
  // Static because the constructor calls it while the members are still being set up. The main
  // widget's object bears the option's own name; the step buttons get theirs from the console,
  // with -1 for minus and 1 for plus.
  static std::string ObjectName(const std::string& name, DebugConsole::Widget which) {
    if (which == DebugConsole::Widget::Main) return name;
    return DebugConsole::StepButtonName(name, which == DebugConsole::Widget::Minus ? -1 : 1);
  }

  std::string name_;
  DebugConsole::Widget which_;
  bool shown_ = false;
  Press press_;
};

class ConsolePressStep : public Step {
 public:
  // The name is copied before it is moved on. This relies on name_ being declared ahead of press_,
  // as members are initialised in order of declaration.
  explicit ConsolePressStep(std::string name) : name_(name), press_(std::move(name)) {}
  Status Tick(PlanContext& context) override { return press_.Tick(context); }
  std::string Report() const override { return "pressed \"" + name_ + "\" on the console"; }

 private:
  std::string name_;
  PressWidget press_;
};

// A number's step button: one step down or up.
class ConsoleStepStep : public Step {
 public:
  ConsoleStepStep(std::string name, DebugConsole::Widget which) : name_(name), which_(which), press_(std::move(name), which) {}
  Status Tick(PlanContext& context) override { return press_.Tick(context); }
  std::string Report() const override {
    // The value is read when the report is asked for, not stored at the press.
    return std::string("stepped \"") + name_ + "\" " + (which_ == DebugConsole::Widget::Minus ? "down" : "up") +
           " on the console (it shows " + DebugConsole::ShownValue(name_) + ")";
  }

 private:
  std::string name_;
  DebugConsole::Widget which_;
  PressWidget press_;
};

// Sets a switch or a number. The first tick that finds the option decides what is to be done;
// after that the widget is pressed, the queued keys are tapped and the shown value is awaited,
// each stage starting only when the one before is done.
class ConsoleSetStep : public Step {
 public:
  ConsoleSetStep(std::string name, std::string value) : name_(name), value_(std::move(value)), press_(std::move(name)) {}

  Status Tick(PlanContext& context) override {
    // Holding the option also marks the keys as queued; looking it up again would append them a
    // second time.
    if (!option_) {
      option_ = DebugConsole::FindOption(name_);
      if (!option_) return context.WaitUntil(false, kPanelSeconds, "the console to list \"" + name_ + "\"");
      if (option_->kind == engine::ConsoleOption::Kind::Button)
        return context.Fail("\"" + name_ + "\" is a button; press it (console press)");
      if (option_->kind == engine::ConsoleOption::Kind::Bool) {
        // Any other value means off, 0 included.
        const bool want = value_ == "on" || value_ == "ON" || value_ == "1" || value_ == "true";
        // A switch that already shows the wanted state is left alone. Otherwise the press is all
        // it needs, and the key queue stays empty.
        skip_ = DebugConsole::ShownValue(name_) == (want ? "ON" : "OFF");
      } else {
        // The value 12 queues 1, 2 and Return, which takes six ticks to play.
        for (char c : value_) tap_.Add(*Keyboard::KeyForCharacter(c));
        tap_.Add(KeyCode::Return);
      }
    }
    if (skip_) return Status::Done;
    if (!pressed_) {
      Status s = press_.Tick(context);
      if (s != Status::Done) return s;
      pressed_ = true;
    }
    if (!tap_.Done()) {
      tap_.Tick();
      return Status::Running;
    }
    // Return is read in the frame after it went down; then the field shows a value again.
    const std::string shown = DebugConsole::ShownValue(name_);
    // A trailing underscore marks a field still being edited: "12_" keeps the step waiting, "12"
    // ends it. The test for an empty string must come first, because back() needs at least one
    // character.
    return context.WaitUntil(shown.empty() || shown.back() != '_', kPanelSeconds, "\"" + name_ + "\" to take the value");
  }
  std::string Report() const override {
    return "set \"" + name_ + "\" to " + value_ + " on the console (it shows " + DebugConsole::ShownValue(name_) + ")";
  }

 private:
  std::string name_, value_;
  std::optional<engine::ConsoleOption> option_;
  bool skip_ = false;
  bool pressed_ = false;
  PressWidget press_;
  KeyTaps tap_;
};

}  // namespace

// A wrong number of arguments yields no step, here and in the steps below.
DRIVER_STEP("console open", "console open", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<ConsoleOpenStep>();
})

DRIVER_STEP("console press", "console press NAME", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(1, 1)) return nullptr;
  return std::make_unique<ConsolePressStep>(args[0]);
})

DRIVER_STEP("console step", "console step NAME up|down", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(2, 2)) return nullptr;
  const std::string& way = args[1];
  if (way != "up" && way != "down" && way != "+" && way != "-")
    return args.Refuse("the way \"" + way + "\" is neither up nor down");
  // With other words refused above, whatever is not up must be down or "-".
  const bool up = way == "up" || way == "+";
  return std::make_unique<ConsoleStepStep>(args[0], up ? DebugConsole::Widget::Plus : DebugConsole::Widget::Minus);
})

DRIVER_STEP("console set", "console set NAME VALUE", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(2, 2)) return nullptr;
  const std::string& value = args[1];
  // 1 and 0 are not listed because they pass the number check below, and ConsoleSetStep reads them
  // for switches too. The kind of the option is looked up only when the step runs.
  const bool word = value == "on" || value == "off" || value == "ON" || value == "OFF" || value == "true" || value == "false";
  if (!word)
    for (char c : value)
      if (!(c >= '0' && c <= '9') && c != '.' && c != '-')
        return args.Refuse("the value \"" + value + "\" is neither a number nor on or off");
  return std::make_unique<ConsoleSetStep>(args[0], value);
})

}  // namespace driver
