#pragma once
// The local wall-clock time of day. The system clock by default; a test (or a recorded run)
// replaces it with one provider per world, which Application::LocalHour follows as well
// unless an hour provider of its own is set.
#include <functional>
#include <string>

namespace engine {

struct LocalClock {
  int hour = 0;    // 0 to 23
  int minute = 0;  // 0 to 59
  int second = 0;  // 0 to 59 (60 on a leap second)
};

class LocalTime {
 public:
  static LocalClock Now();
  // nullptr: the system clock again.
  static void SetProvider(std::function<LocalClock()> provider);
  // "HH:mm:ss" with leading zeros.
  static std::string Format(const LocalClock& clock);
};

}  // namespace engine
