#pragma once
// The base of every page of the debug console: the host keeps its pages as this type. A page
// lists its options itself (Options); the makers below keep those lists short.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/console/DebugConsole.h"

// A number option's range, step and place in its page. Outside the class so that its member
// initialisers are complete where `Value` takes it as a default argument.
struct DebugOptionRange {
  std::optional<double> min{}, max{}, step{};
  std::optional<int> sortOrder{};
};

class BaseDebugConsoleOptions : public engine::ConsoleOptionContainer {
 protected:
  using Kind = engine::ConsoleOption::Kind;
  using Range = DebugOptionRange;

  static engine::ConsoleOption Value(std::string category, std::string name, Kind kind, std::function<double()> get,
                                     std::function<void(double)> set, Range range = {}) {
    engine::ConsoleOption o;
    o.category = std::move(category);
    o.displayName = std::move(name);
    o.kind = kind;
    o.min = range.min;
    o.max = range.max;
    o.step = range.step;
    o.sortOrder = range.sortOrder;
    o.get = std::move(get);
    o.set = std::move(set);
    return o;
  }
  static engine::ConsoleOption Button(std::string category, std::string name, std::function<void()> press,
                                      std::optional<int> sortOrder = std::nullopt) {
    engine::ConsoleOption o;
    o.category = std::move(category);
    o.displayName = std::move(name);
    o.kind = Kind::Button;
    o.sortOrder = sortOrder;
    o.press = std::move(press);
    return o;
  }
};
