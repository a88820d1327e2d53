#include "engine/vr/VRRuntime.h"

#include "engine/Engine.h"

namespace engine {
namespace {
// The default is a stand-alone headset kind with hand controllers.
constexpr int kDefaultHeadsetCode = 9;
struct VRState {
  int headsetCode = kDefaultHeadsetCode;
  EyeTextureFormat format = EyeTextureFormat::Default;
  float scale = 1.0f;
  std::function<void()> recentered;
};
VRState& S() {
  static VRState s;
  return s;
}
}  // namespace

int VRRuntime::SystemHeadsetCode() { return S().headsetCode; }
void VRRuntime::SetSystemHeadsetCode(int code) { S().headsetCode = code; }
EyeTextureFormat VRRuntime::eyeTextureFormat() { return S().format; }
void VRRuntime::SetEyeTextureFormat(EyeTextureFormat f) { S().format = f; }
float VRRuntime::eyeTextureResolutionScale() { return S().scale; }
void VRRuntime::SetEyeTextureResolutionScale(float scale) { S().scale = scale; }
void VRRuntime::SetRecenteredPoseHandler(std::function<void()> h) { S().recentered = std::move(h); }
void VRRuntime::ClearRecenteredPoseHandler() { S().recentered = nullptr; }
bool VRRuntime::HasRecenteredPoseHandler() { return static_cast<bool>(S().recentered); }
void VRRuntime::RaiseRecenteredPose() {
  if (S().recentered) S().recentered();
}
// The headset code is a setting of the run, so a reset keeps it.
void VRRuntime::Reset() {
  int code = S().headsetCode;
  S() = VRState{};
  S().headsetCode = code;
}

}  // namespace engine
