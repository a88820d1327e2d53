/*
 * Holds the device flags and drives a loader through two stages, initialised and running.
 * InitializeLoader has to succeed before StartSubsystems does anything, and DeinitializeLoader
 * undoes both. These steps are passed on to a backend if one is set; otherwise just the flags
 * change.
 */
#include "engine/vr/XRSettings.h"

#include "engine/World.h"

namespace engine {
namespace {

struct XRState {
  bool present = false;
  bool enabled = false;
  std::string loadedDeviceName;
};
XRState& State() { return detail::Local<XRState>(); }

XRGeneralSettings& General() { return detail::Local<XRGeneralSettings>(); }

}  // namespace

bool XRDevice::isPresent() { return State().present; }
void XRDevice::SetPresent(bool present) { State().present = present; }

bool XRSettings::enabled() { return State().enabled; }
void XRSettings::SetEnabled(bool enabled) { State().enabled = enabled; }
const std::string& XRSettings::loadedDeviceName() { return State().loadedDeviceName; }
void XRSettings::SetLoadedDeviceName(std::string name) { State().loadedDeviceName = std::move(name); }

void XRLoaderManager::SetBackend(XRLoaderBackend* backend, bool alreadyRunning) {
  backend_ = backend;
  // The running flag is ignored without a backend.
  if (backend && alreadyRunning) {
    initialized_ = running_ = true;
    State().enabled = true;
  }
}

Task<> XRLoaderManager::InitializeLoader() {
  // The frames are waited out even if the loader is already up; with a count of 0 the loop does
  // not wait.
  for (int i = 0; i < initializationFrames; ++i) co_await NextFrame{};
  // A loader that is already up stays as it is.
  if (!initialized_) initialized_ = initializationSucceeds && (!backend_ || backend_->Initialize());
  if (initialized_) State().enabled = true;
}

void XRLoaderManager::StartSubsystems() {
  // A repeated start does not reach the backend twice.
  if (!initialized_ || running_) return;
  running_ = true;
  if (backend_) backend_->StartSubsystems();
}

void XRLoaderManager::StopSubsystems() {
  if (running_ && backend_) backend_->StopSubsystems();
  running_ = false;
}

void XRLoaderManager::DeinitializeLoader() {
  // Subsystems stop first, so the backend ends its session before it is unloaded.
  StopSubsystems();
  if (initialized_ && backend_) backend_->Deinitialize();
  initialized_ = false;
  State().enabled = false;
  // Counts calls, including those that found nothing initialised.
  ++deinitializeCount_;
}

XRGeneralSettings* XRGeneralSettings::Instance() { return &General(); }

void XRGeneralSettings::Reset() { General() = XRGeneralSettings{}; }

}  // namespace engine
