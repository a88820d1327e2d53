#pragma once
// Process-wide cloth simulation settings, set once at start-up.
namespace engine {
struct ClothSettings {
  static inline bool delayedUpdate = false;
  static inline bool unscaledTime = false;
  static inline int updatesPerSecond = 90;
};
// The render pipeline's settings asset (multisample level).
struct RenderPipelineSettings {
  int msaaSampleCount = 1;
};
}  // namespace engine
