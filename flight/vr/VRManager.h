#pragma once
// The console headset's start and stop of the XR layer and its eye-texture scale. One
// instance is held for the run; its object survives scene changes.
#include "engine/WorldLocal.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Task.h"

namespace Korvex::PSVR {

class VRManager : public engine::Component {
 public:
  float renderScale = 1.4f;
  bool doSetupOnAwake = true;

  // The held instance; when none is held, the first one in the loaded scenes becomes it.
  static VRManager* instance();

  void BeginVRSetup();
  void BeginShutdownVR();
  void ChangeRenderScale(float scale);
  // Console-specific; nothing to do on the builds here.
  void SetupHmdDevice() {}
  void ToggleHmdViewOnMonitor(bool showOnMonitor) {}
  void ToggleHmdViewOnMonitor() {}

  void Awake() override;
  void OnDestroy() override;
  void Fields(engine::Archive& ar) override;

  // Forgets the held instance (engine reset).
  static void ResetInstance();

 private:
  engine::Task<> SetupVR();
  engine::Task<> ShutdownVR();
  void SurviveSceneLoads();

  static inline engine::WorldRef<VRManager, struct VRManagerInstanceSlot> s_Instance;
};

}  // namespace Korvex::PSVR
