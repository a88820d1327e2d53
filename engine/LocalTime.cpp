/*
 * Answers the time of day from the provider held in the world-local state, or from the system
 * clock in local time while that provider is empty.
 */
#include "engine/LocalTime.h"

#include <cstdio>
#include <ctime>

#include "engine/World.h"

namespace engine {

namespace {
struct LocalTimeState {
  std::function<LocalClock()> provider;
};
LocalTimeState& S() { return detail::Local<LocalTimeState>(); }
}  // namespace

LocalClock LocalTime::Now() {
  if (S().provider) return S().provider();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return LocalClock{local.tm_hour, local.tm_min, local.tm_sec};
}

void LocalTime::SetProvider(std::function<LocalClock()> provider) { S().provider = std::move(provider); }

// The remainders keep each field to two digits, three characters with a minus sign, so the text
// fits the buffer.
std::string LocalTime::Format(const LocalClock& c) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", c.hour % 100, c.minute % 100, c.second % 100);
  return text;
}

}  // namespace engine
