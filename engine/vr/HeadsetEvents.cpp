/*
 * Holds three on/off headset states and one subject per event, and tells subscribers when
 * something is raised. Raise sets the state an event implies and fires even if nothing changed,
 * while the Set functions go through Change and fire only on a difference. Both write the state
 * before firing, so a listener that queries it sees the new value.
 */
#include "engine/vr/HeadsetEvents.h"

#include <array>
#include <cstddef>
#include <utility>

#include "engine/World.h"

namespace engine {
namespace {

struct Unit {};
constexpr std::size_t kEvents = static_cast<std::size_t>(HeadsetEvent::Count);
// Indexed by the enum's value, so the order must match HeadsetEvent; Name and FromName both rely
// on it.
constexpr std::array<const char*, kEvents> kNames{"acquired",
                                                  "lost",
                                                  "vr-focus-acquired",
                                                  "vr-focus-lost",
                                                  "audio-output-changed",
                                                  "audio-input-changed",
                                                  "tracking-acquired",
                                                  "tracking-lost"};

// Per world, so one client's headset never reaches another's listeners.
struct HeadsetState {
  std::array<Subject<Unit>, kEvents> subjects{};
  bool present = true;
  bool vrFocus = true;
  bool tracked = true;
};
HeadsetState& S() { return detail::Local<HeadsetState>(); }

// Count has no slot in the arrays, so it is refused along with values cast from outside the range.
bool Valid(HeadsetEvent e) { return e >= HeadsetEvent::Acquired && e < HeadsetEvent::Count; }

void Fire(HeadsetEvent e) { S().subjects[static_cast<std::size_t>(e)].OnNext(Unit{}); }

// Moves a two-state flag and tells the matching event when it changes.
void Change(bool& state, bool value, HeadsetEvent on, HeadsetEvent off) {
  if (state == value) return;
  // Written before Fire so that a listener setting the same value again returns at once instead of
  // recursing.
  state = value;
  Fire(value ? on : off);
}

}  // namespace

Subscription HeadsetEvents::On(HeadsetEvent event, std::function<void()> handler) {
  // An empty handler would throw when called, so it gets an empty subscription instead.
  if (!Valid(event) || !handler) return {};
  return S().subjects[static_cast<std::size_t>(event)].Subscribe([h = std::move(handler)](const Unit&) { h(); });
}

void HeadsetEvents::Raise(HeadsetEvent event) {
  if (!Valid(event)) return;
  HeadsetState& s = S();
  switch (event) {
    case HeadsetEvent::Acquired: s.present = true; break;
    case HeadsetEvent::Lost: s.present = false; break;
    case HeadsetEvent::VRFocusAcquired: s.vrFocus = true; break;
    case HeadsetEvent::VRFocusLost: s.vrFocus = false; break;
    case HeadsetEvent::TrackingAcquired: s.tracked = true; break;
    case HeadsetEvent::TrackingLost: s.tracked = false; break;
    // The audio events have no state to keep and are only passed on.
    default: break;
  }
  Fire(event);
}

bool HeadsetEvents::IsPresent() { return S().present; }
bool HeadsetEvents::HasVRFocus() { return S().vrFocus; }
bool HeadsetEvents::IsTracked() { return S().tracked; }
void HeadsetEvents::SetPresent(bool present) {
  // From the initial true, SetPresent(false) fires Lost; a second SetPresent(false) fires nothing.
  Change(S().present, present, HeadsetEvent::Acquired, HeadsetEvent::Lost);
}
void HeadsetEvents::SetVRFocus(bool focused) {
  Change(S().vrFocus, focused, HeadsetEvent::VRFocusAcquired, HeadsetEvent::VRFocusLost);
}
void HeadsetEvents::SetTracked(bool tracked) {
  Change(S().tracked, tracked, HeadsetEvent::TrackingAcquired, HeadsetEvent::TrackingLost);
}

const char* HeadsetEvents::Name(HeadsetEvent event) {
  // The fallback "none" is not in the table, so FromName does not turn it back into an event.
  return Valid(event) ? kNames[static_cast<std::size_t>(event)] : "none";
}

std::optional<HeadsetEvent> HeadsetEvents::FromName(std::string_view name) {
  for (std::size_t i = 0; i < kEvents; ++i)
    if (name == kNames[i]) return static_cast<HeadsetEvent>(i);
  return std::nullopt;
}

}  // namespace engine
