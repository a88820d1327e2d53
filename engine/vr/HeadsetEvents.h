#pragma once
// Headset events beside mount and input focus (engine/vr/VRRuntime.h): the headset acquired or
// lost, the application's VR focus acquired or lost, the active audio output or input device
// changed, the sensors' tracking acquired or lost.
//
// Two ways in. Raise tells one event as a runtime reports it (the input timeline's `headset ...`
// commands, tests); the state it implies follows. The Set... calls are for a feeder that reads
// a session's state every frame (a real headset's runtime): they raise an event only when the
// state changes, as VRRuntime::SetHMDMounted does. The simulated headset starts present,
// focused and tracked.
#include <functional>
#include <optional>
#include <string_view>

#include "engine/Reactive.h"

namespace engine {

enum class HeadsetEvent {
  Acquired,
  Lost,
  VRFocusAcquired,
  VRFocusLost,
  AudioOutputChanged,
  AudioInputChanged,
  TrackingAcquired,
  TrackingLost,
  Count,
};

class HeadsetEvents {
 public:
  // Ends when disposed or when the owner it is tied to (AddTo) is destroyed.
  static Subscription On(HeadsetEvent event, std::function<void()> handler);
  static void Raise(HeadsetEvent event);

  static bool IsPresent();
  static bool HasVRFocus();
  static bool IsTracked();
  static void SetPresent(bool present);
  static void SetVRFocus(bool focused);
  static void SetTracked(bool tracked);

  // As an input timeline writes them: "acquired", "lost", "vr-focus-acquired", "vr-focus-lost",
  // "audio-output-changed", "audio-input-changed", "tracking-acquired", "tracking-lost".
  static const char* Name(HeadsetEvent event);
  static std::optional<HeadsetEvent> FromName(std::string_view name);
};

}  // namespace engine
