#pragma once
// Tracking of the console headset's controllers. The console-specific registration and
// tracking are not part of these builds: the operations keep their shape and do nothing,
// and on any other headset the component disables itself once the XR device is present.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "engine/Transform.h"
#include "engine/render/Renderer.h"

namespace Korvex::PSVR {

#define TRACKED_DEVICES_TYPE_MEMBERS(X) X(DualShock4, 1) X(Aim, 2) X(Move, 4)

class TrackedPlayStationDevices : public engine::Component {
 public:
  // Flags: any combination of the members.
  ENGINE_ENUM_IN_CLASS(TrackedDevicesType, int, TRACKED_DEVICES_TYPE_MEMBERS)

  struct TrackedDevice {
    int handle = -1;
    engine::Ref<engine::Transform> transform;
    engine::Ref<engine::Renderer> light;
    engine::Vector3 position;
    engine::Quaternion orientation;
  };

  TrackedDevicesType trackedDevicesType = TrackedDevicesType::DualShock4;
  TrackedDevice deviceDualShock4;
  TrackedDevice deviceAim;
  TrackedDevice deviceMovePrimary;
  TrackedDevice deviceMoveSecondary;

  void ResetDeviceTracking();
  void RegisterDevices();
  void UnregisterDevices() {}
  void UnregisterDualShock4() {}
  void UnregisterAimController() {}
  void UnregisterMoveControllers() {}
  void UpdateDualShock4Transforms() {}
  void UpdateAimTransforms() {}
  void UpdateMoveTransforms() {}

  void Start() override;
  void OnDisable() override { UnregisterDevices(); }
  void OnDestroy() override { UnregisterDevices(); }
  void Fields(engine::Archive& ar) override;

 private:
  bool Tracks(TrackedDevicesType flag) const { return (static_cast<int>(trackedDevicesType) & static_cast<int>(flag)) != 0; }
  engine::Task<> StartRoutineSteps();
  engine::Task<> RegisterDualShock4Controller();
  engine::Task<> RegisterAimController();
  engine::Task<> RegisterMoveControllers();
};

}  // namespace Korvex::PSVR

ENGINE_ENUM_TABLE(Korvex::PSVR::TrackedPlayStationDevices::TrackedDevicesType, TRACKED_DEVICES_TYPE_MEMBERS)
