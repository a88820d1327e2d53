#pragma once
// The developer console: a panel of option pages shown inside the VR scene. A page (an option
// container) lists its own options; each option is one row of widgets on the pointer's layer
// that the hand pointer presses: a toggle for a bool, a number field with step buttons for an
// int or a float, a button for an operation.
//
// The panel is built from the template "templates/console/PF_DevConsole" (tagged
// "DevConsole/DebugPanel") and one row template per kind; it is made the first time it is
// shown and again when its object has gone. Whoever owns a pointer passes its presses to the
// widgets' engine::Button (the console knows no pointer).
//
// A number field takes the keyboard when pressed: digits of either row, '.', '-', Backspace,
// and Return, which sets the typed value (kept within the option's range). Pressing it again
// or pressing another widget drops what was typed. Shown values are read from the getters when
// the panel opens and after every change the panel makes.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

struct ConsoleOption {
  enum class Kind { Bool, Int, Float, Button };
  std::string category;
  std::string displayName;
  Kind kind = Kind::Button;
  std::optional<double> min{}, max{};  // range of a number
  std::optional<double> step{};        // a number's step buttons
  std::optional<int> sortOrder{};      // rows with one go by it within their page; others keep their place
  std::function<double()> get{};  // bool: 0 or 1
  std::function<void(double)> set{};
  std::function<void()> press{};  // a button
};

// An option page. Pages are owned by whoever adds them; the console keeps a weak reference.
class ConsoleOptionContainer {
 public:
  virtual ~ConsoleOptionContainer() = default;
  // The page's options in declaration order.
  virtual std::vector<ConsoleOption> Options() = 0;
};

class DebugConsole {
 public:
  static constexpr const char* PanelTag = "DevConsole/DebugPanel";
  static constexpr const char* PanelTemplate = "templates/console/PF_DevConsole";
  // Row templates by kind, and the category heading.
  static constexpr const char* HeadingTemplate = "templates/console/PF_DevConsoleHeading";
  static constexpr const char* ButtonRowTemplate = "templates/console/PF_DevConsoleButton";
  static constexpr const char* ToggleRowTemplate = "templates/console/PF_DevConsoleToggle";
  static constexpr const char* NumberRowTemplate = "templates/console/PF_DevConsoleNumber";

  // Shows the panel (making it first when it does not exist) with its rows; logs
  // "DebugConsole: open with the pages A, B" (the categories in the panel's order).
  // `askEntryCode` is the console's own setting; this console asks for none.
  static void ShowPanel(bool askEntryCode = true);
  static void HidePanel();
  static bool IsPanelVisible();
  // The panel object; nullptr before the first show or once it has gone.
  static GameObject* Panel();

  static void AddOptionContainer(const std::shared_ptr<ConsoleOptionContainer>& page);
  static void RemoveOptionContainer(const ConsoleOptionContainer* page);
  // The categories shown, in order (pages without options show none).
  static std::vector<std::string> Categories();

  // An option of the pages added, by display name (the first one).
  static std::optional<ConsoleOption> FindOption(std::string_view displayName);
  // The widget a person presses for an option: the button, the toggle, the number field; or
  // a number's step buttons ("Minus", "Plus"). nullptr while the panel does not show it.
  enum class Widget { Main, Minus, Plus };
  static GameObject* WidgetOf(std::string_view displayName, Widget which = Widget::Main);
  // What the option's row shows as its value ("ON", "OFF", "500", "0.8"; a field being typed
  // into shows the typed text and "_").
  static std::string ShownValue(std::string_view displayName);

  // Reads the keyboard for a field being typed into (the engine calls it each frame, before
  // the components' Update).
  static void Step();

  // Back to no pages and no panel.
  static void Reset();

  // How a value is written on a row: bools as ON/OFF, ints whole, floats with up to 6 digits.
  static std::string FormatValue(ConsoleOption::Kind kind, double value);
};

}  // namespace engine
