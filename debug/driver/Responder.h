#pragma once
// What the built-in plan "play what comes" (plain --autopilot) does when a screen comes up.
// Each responder looks at the game and, when its screen is up, offers the step that deals
// with it; the first to offer, in order, is played to its end, then they are asked again.
// Screens add their own from their step files:
//
//   DRIVER_RESPONDER("dialog", 50, [](driver::PlanContext&) -> std::unique_ptr<driver::Step> {
//     if (!driver::PlanContext::FindActive("DialogOKButton")) return nullptr;
//     return std::make_unique<driver::PressStep>(driver::Target::Named("DialogOKButton"), "dialog ok");
//   });
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "debug/driver/Step.h"

namespace driver {

using Responder = std::function<std::unique_ptr<Step>(PlanContext&)>;

class ResponderRegistry {
 public:
  struct Entry {
    std::string name;
    int order;  // lower is asked first
    Responder offer;
  };
  static bool Add(std::string name, int order, Responder offer);
  // By order, then name (valid until the next Add).
  static const std::vector<const Entry*>& Entries();
};

}  // namespace driver

#define DRIVER_RESPONDER(name, order, ...)                                                        \
  static const bool DRIVER_STEP_CONCAT(driverResponderRegistered_, __COUNTER__) = ::driver::ResponderRegistry::Add( \
      name, order, __VA_ARGS__);
