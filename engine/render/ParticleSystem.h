#pragma once
// Particle systems as data with a simple life simulation: the game plays and stops them,
// reads whether they play or emit and how many particles are alive, and sets their start
// values, emission, shape, trail and velocity modules. Particles are counted and aged, not
// moved or drawn.
//
// States: stopped, playing (emitting) and paused. Stop with StopEmitting keeps the system
// playing without emitting until its last particle has died; StopEmittingAndClear ends it at
// once. Systems step once per frame after LateUpdate on game time (or unscaled time when
// main.useUnscaledTime), while their object is active. A system with playOnAwake plays when
// its object becomes active; deactivating it stops and clears it.
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Gradient.h"

namespace engine {

// A value that is either a constant or picked between two constants per particle.
struct MinMaxCurve {
  enum class Mode { Constant, TwoConstants };
  Mode mode = Mode::Constant;
  float constant = 0;
  float constantMin = 0;
  float constantMax = 0;

  MinMaxCurve() = default;
  MinMaxCurve(float value) : constant(value), constantMin(value), constantMax(value) {}
  MinMaxCurve(float min, float max) : mode(Mode::TwoConstants), constantMin(min), constantMax(max) {}

  // The value for a particle with the random fraction r in 0..1.
  float Evaluate(float r = 0) const { return mode == Mode::Constant ? constant : constantMin + (constantMax - constantMin) * r; }
  bool operator==(const MinMaxCurve&) const = default;
};

// A colour, a gradient, or a pick between two colours or two gradients.
struct MinMaxGradient {
  enum class Mode { Color, Gradient, TwoColors, TwoGradients };
  Mode mode = Mode::Color;
  engine::Color color = engine::Color::white();
  engine::Color colorMin = engine::Color::white();
  engine::Color colorMax = engine::Color::white();
  engine::Gradient gradient;
  engine::Gradient gradientMin;
  engine::Gradient gradientMax;

  MinMaxGradient() = default;
  MinMaxGradient(engine::Color c) : color(c), colorMin(c), colorMax(c) {}
  MinMaxGradient(engine::Color min, engine::Color max) : mode(Mode::TwoColors), colorMin(min), colorMax(max) {}
  MinMaxGradient(engine::Gradient g) : mode(Mode::Gradient), gradient(std::move(g)) {}
  MinMaxGradient(engine::Gradient min, engine::Gradient max)
      : mode(Mode::TwoGradients), gradientMin(std::move(min)), gradientMax(std::move(max)) {}

  // The start colour of a particle born with the random fraction r (gradients are read at
  // the system's progress through its duration, t).
  engine::Color Evaluate(float r, float t = 0) const;
  bool operator==(const MinMaxGradient&) const = default;
};

struct ParticleBurst {
  float time = 0;       // seconds into each cycle of the system
  int count = 30;
  int cycleCount = 1;   // 0: repeats for as long as the system emits
  float repeatInterval = 0.01f;
  bool operator==(const ParticleBurst&) const = default;
};

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

enum class ParticleSystemShapeType { Sphere = 0, Hemisphere = 1, Cone = 4, Box = 5, Circle = 10, Edge = 12 };

struct Particle {
  float remainingLifetime = 0;
  float startLifetime = 0;
  float startSize = 0;
  float startSpeed = 0;
  Color startColor;
};

// What a particle is born with; its remaining lifetime is kept apart (see ParticleSystem).
struct ParticleStart {
  float startLifetime = 0;
  float startSize = 0;
  float startSpeed = 0;
  Color startColor;
};

// The live particles of a system, oldest first, read as Particle values.
class ParticleView {
 public:
  class iterator {
   public:
    using value_type = Particle;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    iterator(const float* remaining, const ParticleStart* start) : remaining_(remaining), start_(start) {}
    Particle operator*() const {
      return {*remaining_, start_->startLifetime, start_->startSize, start_->startSpeed, start_->startColor};
    }
    iterator& operator++() {
      ++remaining_;
      ++start_;
      return *this;
    }
    iterator operator++(int) {
      iterator was = *this;
      ++*this;
      return was;
    }
    bool operator==(const iterator& o) const { return remaining_ == o.remaining_; }

   private:
    const float* remaining_ = nullptr;
    const ParticleStart* start_ = nullptr;
  };

  ParticleView(const float* remaining, const ParticleStart* start, size_t size)
      : remaining_(remaining), start_(start), size_(size) {}
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Particle operator[](size_t i) const { return *iterator(remaining_ + i, start_ + i); }
  iterator begin() const { return {remaining_, start_}; }
  iterator end() const { return {remaining_ + size_, start_ + size_}; }

 private:
  const float* remaining_;
  const ParticleStart* start_;
  size_t size_;
};

class ParticleSystem : public Component {
 public:
  struct MainModule {
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    MinMaxCurve startLifetime{5};
    MinMaxCurve startSpeed{5};
    MinMaxCurve startSize{1};
    MinMaxCurve startRotation{0};
    MinMaxGradient startColor;
    int maxParticles = 1000;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
  };
  struct EmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime{10};
    std::vector<ParticleBurst> bursts;
    int burstCount() const { return static_cast<int>(bursts.size()); }
    void SetBursts(std::vector<ParticleBurst> b) { bursts = std::move(b); }
    void SetBurst(int index, ParticleBurst b);
    ParticleBurst GetBurst(int index) const;
  };
  struct ShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    Vector3 position;
    Vector3 rotation;
    Vector3 scale{1, 1, 1};
    float radius = 1;
    float angle = 25;
  };
  // Trails behind every particle.
  struct TrailModule {
    bool enabled = false;
    float ratio = 1;
    MinMaxCurve lifetime{1};
    MinMaxCurve widthOverTrail{1};
    MinMaxGradient colorOverTrail;
  };
  // Linear and orbital velocity over each particle's life.
  struct VelocityOverLifetimeModule {
    bool enabled = false;
    MinMaxCurve x{0}, y{0}, z{0};
    MinMaxCurve orbitalX{0}, orbitalY{0}, orbitalZ{0};
    MinMaxCurve radial{0};
    MinMaxCurve speedModifier{1};
  };
  struct RotationOverLifetimeModule {
    bool enabled = false;
    MinMaxCurve x{0}, y{0}, z{0};
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  TrailModule trails;
  VelocityOverLifetimeModule velocityOverLifetime;
  RotationOverLifetimeModule rotationOverLifetime;
  uint32_t randomSeed = 0;

  ParticleSystem();
  ~ParticleSystem() override;

  // With withChildren the systems on every descendant (inactive ones included) follow.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Emits count particles at once (also while stopped, as engines allow).
  void Emit(int count);

  bool isPlaying() const { return state_ == State::Playing; }
  bool isEmitting() const { return state_ == State::Playing && emitting_; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped; }
  int particleCount() const { return static_cast<int>(remaining_.size() - dead_); }
  ParticleView particles() const { return {remaining_.data() + dead_, starts_.data() + dead_, remaining_.size() - dead_}; }
  // Seconds into the current cycle.
  float time() const { return time_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Fields(Archive& ar) override;

  // One frame's step of every live system (the engine calls it).
  static void StepAll();

 private:
  enum class State { Stopped, Playing, Paused };
  void Step(float dt);
  void EmitOne();
  void FireBursts(float until);
  float Random01();
  // Calls `f` on this system and, with children, on the systems below it (this one first).
  template <class F>
  void ForFamily(bool withChildren, F&& f);
  void ReserveRoom();
  void ClearParticles();
  // Drops the dead ones at the front, keeping the order of the rest.
  void DropDead();
  void Age(float dt);

  State state_ = State::Stopped;
  bool emitting_ = false;
  float time_ = 0;
  float emitAccumulator_ = 0;
  std::vector<int> burstsFired_;  // per burst: repeats fired in the current cycle
  // The particles in the order they were born, in two arrays: the frame's ageing reads and
  // writes the remaining lifetimes only. The first dead_ of them have died: the oldest die
  // first when lifetimes are alike, and dropping them from the front waits until the room
  // is wanted.
  std::vector<float> remaining_;
  std::vector<ParticleStart> starts_;
  size_t dead_ = 0;
  std::minstd_rand rng_;
};

void to_json(Json& j, const MinMaxCurve& c);
void from_json(const Json& j, MinMaxCurve& c);
void to_json(Json& j, const MinMaxGradient& g);
void from_json(const Json& j, MinMaxGradient& g);
void to_json(Json& j, const ParticleBurst& b);
void from_json(const Json& j, ParticleBurst& b);

}  // namespace engine
