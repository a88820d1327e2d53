#pragma once
// The frame loop. One Tick is one frame, in this fixed order:
//
//   1. PlatformInput     the VR runtime and other platform input are polled
//   2. Start             Start() of components that became ready since the last frame
//   3. Fixed steps       as many fixed steps as the scaled time asks for: FixedUpdate(),
//                        then the FixedStep systems (physics, triggers)
//   4. Update            Update() of every active component
//   5. Tweens            tweens and delayed calls
//   6. Timers            reactive timers and intervals
//   7. Routines          scene loads and unloads progress, then waiting routines resume
//   8. LateUpdate        LateUpdate() of every active component
//   9. EndOfFrame        routines waiting for the end of the frame, then end-of-frame systems
//  10. AfterEndOfFrame   steps the game inserts after all end-of-frame work
//  11. AudioDrain        queued sound requests start
//  12. Render            (headless: nothing is drawn)
//  13. Cleanup           objects destroyed during the frame are removed
//
// Within phases 2, 3, 4 and 8 components are called by execution order (lower first),
// then in creation order. Components created during a frame get Start() in the next one.
// Component lifecycle: Awake() when the component first becomes active in the hierarchy,
// OnEnable() right after it and on every re-enable, Start() once before its first Update(),
// OnDisable() when it or its object stops being active, OnDestroy() when it is destroyed
// (only if Awake() ran). Deactivating an object ends the routines of its components.
#include <functional>
#include <string>

namespace engine {

enum class Phase {
  PlatformInput,
  Start,
  FixedStep,
  Update,
  Tweens,
  Timers,
  Routines,
  LateUpdate,
  EndOfFrame,
  AfterEndOfFrame,
  AudioDrain,
  Render,
  Cleanup,
};

class Engine {
 public:
  static constexpr double kDefaultFrameTime = 1.0 / 72.0;

  // Runs one frame of `frameSeconds` of unscaled time.
  static void Tick(double frameSeconds = kDefaultFrameTime);
  static void TickFrames(int frames, double frameSeconds = kDefaultFrameTime);

  // Returns everything to a fresh start: scenes, objects, routines, tweens, time. Systems
  // registered below get their reset callback.
  static void Reset();

  // Engine systems (physics, tweens, audio, VR) plug into a phase. Registered once at start;
  // called in registration order within the phase.
  static int AddSystem(Phase phase, std::string name, std::function<void()> step,
                       std::function<void()> reset = nullptr);
  static void RemoveSystem(int id);

  // A game step inserted into the loop at application start (e.g. after end of frame).
  static int InsertStep(Phase phase, std::function<void()> step) { return AddSystem(phase, "inserted", std::move(step)); }
  // The same, as the first step of its phase: it runs before every step added to that phase
  // so far (and before later AddSystem steps of that phase).
  static int InsertStepFirst(Phase phase, std::string name, std::function<void()> step);

  static Phase CurrentPhase();

  // Application pause and focus, forwarded to every component.
  static void SetApplicationPaused(bool paused);
  static void SetApplicationFocus(bool focused);
};

}  // namespace engine
