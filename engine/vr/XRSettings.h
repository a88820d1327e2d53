#pragma once
// The XR plug-in layer under the VR runtime: whether a device is present and by which name
// it loaded, the XR enabled flag, and the loader manager that starts and stops the XR
// subsystems. Simulated: a loader initialisation takes a settable number of frames and
// succeeds unless told otherwise. A real headset's runtime plugs in below the manager as an
// XRLoaderBackend, so the game's start and stop of the loader reach it. The headset's
// eye-texture scale stays with VRRuntime.
#include <string>

#include "engine/Task.h"

namespace engine {

class XRDevice {
 public:
  static bool isPresent();
  static void SetPresent(bool present);
};

class XRSettings {
 public:
  static bool enabled();
  static void SetEnabled(bool enabled);
  // The name of the loaded device ("" while none is loaded).
  static const std::string& loadedDeviceName();
  static void SetLoadedDeviceName(std::string name);
};

// What a real XR runtime does when the game starts and stops its loader: Initialize loads it
// (false: it cannot, and the loader stays uninitialised), StartSubsystems begins the headset's
// session, StopSubsystems ends it and Deinitialize unloads the runtime.
class XRLoaderBackend {
 public:
  virtual ~XRLoaderBackend() = default;
  virtual bool Initialize() = 0;
  virtual void StartSubsystems() = 0;
  virtual void StopSubsystems() = 0;
  virtual void Deinitialize() = 0;
};

class XRLoaderManager {
 public:
  // The runtime behind the loader (nullptr: the simulation alone). A backend installed while
  // its runtime already runs counts as an initialised loader with running subsystems.
  void SetBackend(XRLoaderBackend* backend, bool alreadyRunning = false);
  XRLoaderBackend* backend() const { return backend_; }

  // Spans frames; afterwards isInitializationComplete tells whether it worked.
  Task<> InitializeLoader();
  bool isInitializationComplete() const { return initialized_; }
  void StartSubsystems();
  void StopSubsystems();
  // Stops the subsystems and unloads the loader.
  void DeinitializeLoader();
  bool subsystemsRunning() const { return running_; }
  int deinitializeCount() const { return deinitializeCount_; }

  // The simulation: frames an initialisation takes, and whether it succeeds.
  int initializationFrames = 1;
  bool initializationSucceeds = true;

 private:
  bool initialized_ = false;
  bool running_ = false;
  int deinitializeCount_ = 0;
  XRLoaderBackend* backend_ = nullptr;
};

class XRGeneralSettings {
 public:
  static XRGeneralSettings* Instance();
  // nullptr when the project has no loader manager.
  XRLoaderManager* Manager() { return hasManager_ ? &manager_ : nullptr; }
  void SetHasManager(bool has) { hasManager_ = has; }

  // Back to a fresh state (the engine reset).
  static void Reset();

 private:
  bool hasManager_ = true;
  XRLoaderManager manager_;
};

}  // namespace engine
