#pragma once
// Frame time as the game reads it. The engine advances it once per Tick.
namespace engine {

struct TimeState {
  double delta = 0, unscaledDelta = 0, time = 0, unscaledTime = 0;
  double frameDelta = 0;
  float timeScale = 1.0f;
  int frameCount = 0;
  float fixedDelta = 1.0f / 72.0f;
  bool inFixed = false;
};

class Time {
 public:
  static float deltaTime() { return static_cast<float>(s_.delta); }
  static float unscaledDeltaTime() { return static_cast<float>(s_.unscaledDelta); }
  static float time() { return static_cast<float>(s_.time); }
  static float unscaledTime() { return static_cast<float>(s_.unscaledTime); }
  static double timeAsDouble() { return s_.time; }
  static double unscaledTimeAsDouble() { return s_.unscaledTime; }
  static float timeScale() { return s_.timeScale; }
  static void SetTimeScale(float scale) { s_.timeScale = scale < 0 ? 0 : scale; }
  static int frameCount() { return s_.frameCount; }
  static float fixedDeltaTime() { return s_.fixedDelta; }
  static void SetFixedDeltaTime(float dt) { s_.fixedDelta = dt; }
  // True while the fixed-step phase runs (deltaTime then reads the fixed step).
  static bool inFixedTimeStep() { return s_.inFixed; }

  // Engine internals.
  using State = TimeState;
  static State& state() { return s_; }

 private:
  static inline State s_{};
};

}  // namespace engine
