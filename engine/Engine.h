#pragma once
// The frame loop. One Tick is one frame, in this fixed order:
//
//   1. PlatformInput     the VR runtime, then the keyboard and mouse are polled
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
#include <vector>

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

// The engine's own systems, in the order they run within their phase. The order is declared
// here, not left to the order in which their files happen to be linked.
enum class EngineSystem {
  VRRuntime,          // PlatformInput: polls the headset and controllers
  Keyboard,           // PlatformInput: polls the keyboard and mouse, after the timeline fed them
  Network,            // PlatformInput: the room server's messages (engine/net), after the input
  Physics,            // FixedStep: bodies, then triggers
  DebugConsole,       // Update: the developer console's field that takes typed keys
  Tweens,             // Tweens: tweens and delayed calls
  ReactiveTimers,     // Timers: reactive timers, intervals and per-frame streams
  SpreadsheetReader,  // Routines: answers of worksheet requests
  ReactiveEndOfFrame, // EndOfFrame: end-of-frame streams
  NetworkSend,        // EndOfFrame: streams of owned networked objects, pings
  Audio,              // AudioDrain: clocks of playing sources, then the output
  Particles,          // Render: particle systems
  Trails,             // Render: trails after the particles they may follow
  CameraTargets,      // Render: cameras clear the render textures they draw into
};

class Engine {
 public:
  static constexpr double kDefaultFrameTime = 1.0 / 72.0;

  // Runs one frame of `frameSeconds` of unscaled time in the current world.
  static void Tick(double frameSeconds = kDefaultFrameTime);
  static void TickFrames(int frames, double frameSeconds = kDefaultFrameTime);

  // Returns the current world to a fresh start: objects (with their OnDisable and OnDestroy),
  // scenes, routines, tweens, time, physics, audio, the random generator's seed and the layer
  // names. Loaded templates are dropped; the game-level state registered with ResetHook is
  // cleared. Settings of the run (folders, the headset, the system language) stay.
  static void Reset();

  // An engine system plugs into a phase, in its declared place (EngineSystem). Registered
  // once at start-up. `reset` clears state the system keeps for the whole process; the
  // state it keeps per world goes with the world's reset anyway.
  static int AddEngineSystem(EngineSystem which, Phase phase, std::string name, std::function<void()> step,
                             std::function<void()> reset = nullptr);

  // Game steps run after the engine systems of their phase, in the order they were added.
  // Steps are shared by every world: a step runs in whichever world is ticked.
  static int AddSystem(Phase phase, std::string name, std::function<void()> step,
                       std::function<void()> reset = nullptr);
  static void RemoveSystem(int id);

  // A game step inserted into the loop at application start (e.g. after end of frame).
  static int InsertStep(Phase phase, std::function<void()> step) { return AddSystem(phase, "inserted", std::move(step)); }
  // The same, as the first step of its phase: it runs before every step added to that phase
  // so far (and before later AddSystem steps of that phase).
  static int InsertStepFirst(Phase phase, std::string name, std::function<void()> step);

  static Phase CurrentPhase();
  // The steps of a phase by name, in the order they run.
  static std::vector<std::string> StepNames(Phase phase);

  // Application pause and focus, forwarded to every component.
  static void SetApplicationPaused(bool paused);
  static void SetApplicationFocus(bool focused);
};

// Game-level state outside the engine that a reset must clear (a static hub of managers, a
// flag that outlives scene changes) registers itself once, at start-up:
//
//   static const engine::ResetHook kReset{"GameInstance", [] { GameInstance::Clear(); }};
//
// Engine::Reset calls every hook, in registration order, once the world's objects are gone.
class ResetHook {
 public:
  ResetHook(std::string name, std::function<void()> reset);
};

namespace detail {
// The process-wide resets: those of the engine systems, then the game's hooks.
void RunProcessResets();
}  // namespace detail

}  // namespace engine
