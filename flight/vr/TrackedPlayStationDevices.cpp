/*
 * Start hides the assigned controller objects and then polls until an XR device is present. If the
 * loaded device is the PlayStation headset, the selected kinds of controller are registered, each
 * in its own routine; otherwise the component warns and disables itself. ResetDeviceTracking goes
 * through the same unregister and register pair later on.
 */
#include "flight/vr/TrackedPlayStationDevices.h"

#include "core/types/HMDDeivceType.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/vr/XRSettings.h"

namespace Korvex::PSVR {

void TrackedPlayStationDevices::Start() { StartRoutine(StartRoutineSteps()); }

engine::Task<> TrackedPlayStationDevices::StartRoutineSteps() {
  // Hidden before the wait, so no untracked controller shows while the headset is still missing.
  // Unassigned slots are skipped.
  for (TrackedDevice* device : {&deviceDualShock4, &deviceAim, &deviceMovePrimary, &deviceMoveSecondary})
    if (device->transform) device->transform->gameObject()->SetActive(false);

  while (!engine::XRDevice::isPresent()) co_await engine::Delay(1000);

  // The match is on text: the loaded device name must equal the enumerator's name exactly.
  if (engine::XRSettings::loadedDeviceName() == engine::EnumName(HMDDeivceType::PlaystationVR)) {
    UnregisterDevices();
    RegisterDevices();
  } else {
    engine::Debug::LogWarning("Tracking only works for PS4!");
    SetEnabled(false);
  }
}

void TrackedPlayStationDevices::ResetDeviceTracking() {
  UnregisterDevices();
  RegisterDevices();
}

void TrackedPlayStationDevices::RegisterDevices() {
  // The kinds are bit flags tested one by one, so a value of 5 (1 + 4) starts the DualShock4 and
  // Move routines and leaves Aim out.
  if (Tracks(TrackedDevicesType::DualShock4)) StartRoutine(RegisterDualShock4Controller());
  if (Tracks(TrackedDevicesType::Aim)) StartRoutine(RegisterAimController());
  if (Tracks(TrackedDevicesType::Move)) StartRoutine(RegisterMoveControllers());
}

// The console registration would go here; on these builds each only waits a frame.
engine::Task<> TrackedPlayStationDevices::RegisterDualShock4Controller() { co_await engine::NextFrame{}; }
engine::Task<> TrackedPlayStationDevices::RegisterAimController() { co_await engine::NextFrame{}; }
engine::Task<> TrackedPlayStationDevices::RegisterMoveControllers() { co_await engine::NextFrame{}; }

void TrackedPlayStationDevices::Fields(engine::Archive& ar) {
  // The enum passes through the archive as an int, and is assigned back only when reading.
  int type = static_cast<int>(trackedDevicesType);
  ar("trackedDevicesType", type);
  if (ar.reading()) trackedDevicesType = static_cast<TrackedDevicesType>(type);
  ar("deviceDualShock4", deviceDualShock4.transform);
  ar("deviceDualShock4Light", deviceDualShock4.light);
  ar("deviceAim", deviceAim.transform);
  ar("deviceAimLight", deviceAim.light);
  ar("deviceMovePrimary", deviceMovePrimary.transform);
  ar("deviceMovePrimaryLight", deviceMovePrimary.light);
  ar("deviceMoveSecondary", deviceMoveSecondary.transform);
  ar("deviceMoveSecondaryLight", deviceMoveSecondary.light);
}

ENGINE_REGISTER_COMPONENT(TrackedPlayStationDevices)

}  // namespace Korvex::PSVR
