#pragma once
// What the headset's runtime gives the game. The simulated runtime here is fed by tests and
// by the headless run; a real runtime can sit behind the same calls later.
#include <functional>
#include <string>

namespace engine {

enum class EyeTextureFormat { Default, R16G16B16A16_FP };

class VRRuntime {
 public:
  // The system-headset code (8 and 9 stand-alone kinds, 4098 to 4101 PC kinds).
  static int SystemHeadsetCode();
  static void SetSystemHeadsetCode(int code);

  static EyeTextureFormat eyeTextureFormat();
  static void SetEyeTextureFormat(EyeTextureFormat format);
  static float eyeTextureResolutionScale();
  static void SetEyeTextureResolutionScale(float scale);

  // The recentred-pose callback; scenes register their own and the scene change clears it.
  static void SetRecenteredPoseHandler(std::function<void()> handler);
  static void ClearRecenteredPoseHandler();
  static bool HasRecenteredPoseHandler();
  static void RaiseRecenteredPose();

  static void Reset();
};

}  // namespace engine
