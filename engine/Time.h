#pragma once
// Frame time as the game reads it. The engine advances it once per Tick. Each world has its
// own clock (engine/World.h); Time reads the current world's.
namespace engine {

struct TimeState {
  double delta = 0, unscaledDelta = 0, time = 0, unscaledTime = 0;
  double frameDelta = 0;
  float timeScale = 1.0f;
  int frameCount = 0;
  float fixedDelta = 1.0f / 72.0f;
  bool inFixed = false;
};

namespace detail {
// The current world's clock; set whenever the current world changes.
inline TimeState* g_time = nullptr;
TimeState& DefaultWorldTime();
inline TimeState& CurrentTime() { return g_time ? *g_time : DefaultWorldTime(); }
}  // namespace detail

class Time {
 public:
  static float deltaTime() { return static_cast<float>(s().delta); }
  static float unscaledDeltaTime() { return static_cast<float>(s().unscaledDelta); }
  static float time() { return static_cast<float>(s().time); }
  static float unscaledTime() { return static_cast<float>(s().unscaledTime); }
  static double timeAsDouble() { return s().time; }
  static double unscaledTimeAsDouble() { return s().unscaledTime; }
  static float timeScale() { return s().timeScale; }
  static void SetTimeScale(float scale) { state().timeScale = scale < 0 ? 0 : scale; }
  static int frameCount() { return s().frameCount; }
  static float fixedDeltaTime() { return s().fixedDelta; }
  static void SetFixedDeltaTime(float dt) { state().fixedDelta = dt; }
  // True while the fixed-step phase runs (deltaTime then reads the fixed step).
  static bool inFixedTimeStep() { return s().inFixed; }

  // Engine internals.
  using State = TimeState;
  static State& state() { return detail::CurrentTime(); }

 private:
  static const State& s() { return detail::CurrentTime(); }
};

}  // namespace engine
