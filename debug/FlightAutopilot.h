#pragma once
// A player for tests and the headless demo (`broom --autopilot`). It plays a single-player stage
// only through the simulated headset and controllers, as a person would: it stands until the
// race is about to start, crouches into the start pose on the start, steers the broom hand
// toward the pass point the race says the player heads for (and a little beyond it), brakes
// before sharp turns, swings the wand to cast a held item, and holds the wand's trigger at
// racers ahead or, on hunts, at the ghosts it aims at. Its head looks the way the broom flies
// (smoothed), or at what it aims at. It reads the race's state but never moves
// the player or changes game state. It stops when the race ends.
//
// Its small variations (the reaction to the start, a sway of the broom hand, the shots' timing)
// come from its own generator, so a seed makes a run repeatable.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "race/course/PassPoint.h"

class PassPoint;
class PlayerMagicManager;
class SingleRaceSceneManager;
class SinglePlayBattleGhostManager;

class FlightAutopilot : public engine::Component {
 public:
  static constexpr const char* kObjectName = "FlightAutopilot";

  // Adds the driver to the instance scene; it follows every later scene change.
  static FlightAutopilot* Install(uint32_t seed);

  void SetSeed(uint32_t seed);

  // Degrees off the broom's heading beyond which the driver brakes.
  float brakeAngle = 70.0f;
  // ... and only above this speed (m/s).
  float brakeSpeed = 15.0f;
  // Within this distance of its target the driver aims between it and the point after it.
  float lookAheadDistance = 30.0f;
  // Shooting range for racers and ghosts.
  float shootRange = 180.0f;
  // Aiming is pointing the wand at the target and looking at it (the lock-on weapons pick
  // what the head sees). Off: wand hand and head are held still, straight ahead, and the wand
  // shoots whenever it would have aimed, as a player who never aims does.
  bool aimWand = true;

  bool IsDriving() const { return driving_; }

  // How fast the head follows the way the broom flies (seconds to close most of a turn).
  static constexpr float kLookTimeConstant = 0.35f;
  // One step of the head's look toward `heading` (world directions; `look` zero: at once).
  static engine::Vector3 SmoothedLook(engine::Vector3 look, engine::Vector3 heading, float dt, float timeConstant);
  bool HasStopped() const { return stopped_; }

  // The ghost to shoot at: the nearest within `range` and 45 degrees of `forward`, at least a
  // metre away. From the hunt's ghost manager's list when there is one (a look over a few
  // dozen ghosts), else from a walk over the scenes for objects named "Ghost_...".
  static engine::GameObject* NearestGhost(const SinglePlayBattleGhostManager* field, engine::Vector3 from,
                                          engine::Vector3 forward, float range);

  void Update() override;

 private:
  void Stand();
  void Drive(SingleRaceSceneManager& race);
  void Look(SingleRaceSceneManager& race, engine::Quaternion rig);
  void Steer(SingleRaceSceneManager& race, engine::Quaternion rig);
  void UseWand(SingleRaceSceneManager& race, engine::Quaternion rig);
  float Jitter(float amplitude);

  std::mt19937 rng_{1};
  engine::Ref<SingleRaceSceneManager> race_;
  engine::Ref<engine::GameObject> ghost_;
  // The hunt's ghosts, kept by its ghost manager (looked up once a stage).
  engine::Ref<SinglePlayBattleGhostManager> ghostField_;
  engine::Ref<PassPoint> forkChoice_;
  // Looked up once: the magic manager need not sit on the player object, and a walk over the
  // scenes each frame costs more than the rest of the driver.
  engine::Ref<PlayerMagicManager> magic_;
  std::vector<PassPoint*> forkCandidates_;
  bool driving_ = false;
  bool stopped_ = false;
  bool crouched_ = false;
  float startDelay_ = 0.0f;
  float raceTime_ = 0.0f;
  float swayPhase_ = 0.0f;
  int swingFrame_ = 0;
  float shotCooldown_ = 0.0f;
  engine::Vector3 headPosition_{};
  engine::Vector3 lookWorld_{};
};
