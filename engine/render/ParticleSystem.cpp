#include "engine/render/ParticleSystem.h"
#include "engine/render/LiveList.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {
namespace {

// Systems playing at once that a world makes room for when it starts.
constexpr size_t kStockedPlaying = 256;

// The playing systems of a world and the seeds handed out to them.
struct Particles {
  LiveList<ParticleSystem> live;
  uint32_t seedCounter = 0;
  Particles() { live.Reserve(kStockedPlaying); }
};

LiveList<ParticleSystem>& Live() { return detail::Local<Particles>().live; }
uint32_t& SeedCounter() { return detail::Local<Particles>().seedCounter; }

// The frame's step walks only the systems that are playing on an enabled component: a stage
// holds hundreds that wait for their moment (a kill, a hit, a pickup), and a walk over those
// touched each of them every frame for nothing.
void Track(ParticleSystem* ps) {
  if (ps->lifeState().onEnableCalled && !ps->lifeState().destroyed && ps->isPlaying()) Live().Add(ps);
  else Live().Remove(ps);
}
// Tracks a system again as the scope ends, whichever way a state change left it.
struct Retrack {
  ParticleSystem* ps;
  ~Retrack() { Track(ps); }
};

// Particles age on the frame clock after every LateUpdate, before the frame is drawn.
[[maybe_unused]] const int kParticleStep = Engine::AddEngineSystem(EngineSystem::Particles, Phase::Render, "particles",
                                                                   [] { ParticleSystem::StepAll(); });

}  // namespace

Color MinMaxGradient::Evaluate(float r, float t) const {
  switch (mode) {
    case Mode::Color: return color;
    case Mode::Gradient: return gradient.Evaluate(t);
    case Mode::TwoColors: return Color::Lerp(colorMin, colorMax, r);
    case Mode::TwoGradients: return Color::Lerp(gradientMin.Evaluate(t), gradientMax.Evaluate(t), r);
  }
  return color;
}

void ParticleSystem::EmissionModule::SetBurst(int index, ParticleBurst b) {
  if (index < 0) return;
  if (index >= burstCount()) bursts.resize(static_cast<size_t>(index) + 1);
  bursts[static_cast<size_t>(index)] = b;
}

ParticleBurst ParticleSystem::EmissionModule::GetBurst(int index) const {
  if (index < 0 || index >= burstCount()) return {};
  return bursts[static_cast<size_t>(index)];
}

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() { Live().Remove(this); }

void ParticleSystem::Awake() {
  uint32_t seed = randomSeed != 0 ? randomSeed : ++SeedCounter();
  rng_.seed(seed);
  // Room for a full cycle when the stage loads, not in the frame of the first play.
  ReserveRoom();
}

void ParticleSystem::OnEnable() {
  Retrack retrack{this};
  if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  Live().Remove(this);
  Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
}

template <class F>
void ParticleSystem::ForFamily(bool withChildren, F&& f) {
  if (!withChildren || !gameObject()) {
    f(this);
    return;
  }
  // A system already handed to Destroy is not among its object's systems: it comes first.
  if (!GameObject::IsLiveComponent(this)) f(this);
  gameObject()->ForEachComponentInChildren<ParticleSystem>(true, f);
}

void ParticleSystem::Play(bool withChildren) {
  ForFamily(withChildren, [](ParticleSystem* ps) {
    Retrack retrack{ps};
    if (ps->state_ == State::Paused) {
      ps->state_ = State::Playing;
      return;
    }
    if (ps->state_ == State::Playing && ps->emitting_) return;
    if (ps->state_ == State::Stopped) ps->ClearParticles();
    ps->state_ = State::Playing;
    ps->emitting_ = true;
    ps->time_ = 0;
    ps->emitAccumulator_ = 0;
    ps->burstsFired_.assign(ps->emission.bursts.size(), 0);
    ps->ReserveRoom();
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForFamily(withChildren, [behavior](ParticleSystem* ps) {
    Retrack retrack{ps};
    ps->emitting_ = false;
    ps->time_ = 0;
    ps->emitAccumulator_ = 0;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps->ClearParticles();
    // Live particles finish their lives while the system still counts as playing.
    ps->state_ = ps->particleCount() == 0 ? State::Stopped : State::Playing;
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForFamily(withChildren, [](ParticleSystem* ps) {
    Retrack retrack{ps};
    if (ps->state_ == State::Playing) ps->state_ = State::Paused;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForFamily(withChildren, [](ParticleSystem* ps) {
    Retrack retrack{ps};
    ps->ClearParticles();
    if (ps->state_ == State::Playing && !ps->emitting_) ps->state_ = State::Stopped;
  });
}

void ParticleSystem::ReserveRoom() {
  // Room for what the system holds at its fullest (every burst of a cycle at once, and what
  // its rate keeps alive) is made when it starts, not in the frames it grows in.
  auto most = [](const MinMaxCurve& c) {
    return c.mode == MinMaxCurve::Mode::Constant ? c.constant : std::max(c.constantMin, c.constantMax);
  };
  double room = 0;
  for (const ParticleBurst& b : emission.bursts) room += std::max(b.count, 0);
  if (emission.enabled) room += std::ceil(std::max(0.0f, most(emission.rateOverTime)) * std::max(0.0f, most(main.startLifetime))) + 1;
  room = std::min(room + static_cast<double>(particleCount()), static_cast<double>(std::max(main.maxParticles, 0)));
  // Twice that, so that the dead left at the front are dropped once in a while, not at every
  // birth.
  const size_t want = 2 * static_cast<size_t>(room);
  if (std::min(remaining_.capacity(), starts_.capacity()) < want) {
    DropDead();
    remaining_.reserve(want);
    starts_.reserve(want);
  }
  burstsFired_.reserve(emission.bursts.size());
}

void ParticleSystem::ClearParticles() {
  remaining_.clear();
  starts_.clear();
  dead_ = 0;
}

void ParticleSystem::DropDead() {
  if (dead_ == 0) return;
  remaining_.erase(remaining_.begin(), remaining_.begin() + static_cast<std::ptrdiff_t>(dead_));
  starts_.erase(starts_.begin(), starts_.begin() + static_cast<std::ptrdiff_t>(dead_));
  dead_ = 0;
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
  if (state_ == State::Stopped && particleCount() > 0) {
    state_ = State::Playing;
    emitting_ = false;
    Track(this);
  }
}

float ParticleSystem::Random01() {
  constexpr double span = static_cast<double>(std::minstd_rand::max() - std::minstd_rand::min());
  return static_cast<float>(static_cast<double>(rng_() - std::minstd_rand::min()) / span);
}

void ParticleSystem::EmitOne() {
  if (particleCount() >= main.maxParticles) return;
  ParticleStart p;
  p.startLifetime = main.startLifetime.Evaluate(Random01());
  p.startSize = main.startSize.Evaluate(Random01());
  p.startSpeed = main.startSpeed.Evaluate(Random01());
  const float r = Random01();
  // Only gradients are read at the system's progress through its duration.
  const MinMaxGradient& colour = main.startColor;
  p.startColor = colour.mode == MinMaxGradient::Mode::Color ? colour.color
                                                           : colour.Evaluate(r, main.duration > 0 ? time_ / main.duration : 0.0f);
  if (p.startLifetime <= 0) return;
  // Full: the dead at the front make the room before the arrays would grow.
  if (remaining_.size() == remaining_.capacity() || starts_.size() == starts_.capacity()) DropDead();
  remaining_.push_back(p.startLifetime);
  starts_.push_back(p);
}

void ParticleSystem::FireBursts(float until) {
  burstsFired_.resize(emission.bursts.size(), 0);
  for (size_t i = 0; i < emission.bursts.size(); ++i) {
    const ParticleBurst& b = emission.bursts[i];
    for (;;) {
      int k = burstsFired_[i];
      if (b.cycleCount > 0 && k >= b.cycleCount) break;
      float at = b.time + static_cast<float>(k) * std::max(b.repeatInterval, 0.0001f);
      if (at > until) break;
      for (int c = 0; c < b.count; ++c) EmitOne();
      ++burstsFired_[i];
    }
  }
}

void ParticleSystem::Step(float dt) {
  if (state_ != State::Playing) return;
  dt *= main.simulationSpeed;
  if (dt <= 0) return;

  Age(dt);

  if (emitting_) {
    if (emission.enabled) {
      emitAccumulator_ += std::max(0.0f, emission.rateOverTime.Evaluate(Random01())) * dt;
      // What floor gives, without its call in the common case (a small count, not below 0).
      const int n = emitAccumulator_ >= 0.0f && emitAccumulator_ < 1048576.0f ? static_cast<int>(emitAccumulator_)
                                                                              : static_cast<int>(std::floor(emitAccumulator_));
      emitAccumulator_ -= static_cast<float>(n);
      for (int i = 0; i < n; ++i) EmitOne();
    }

    // The cycle clock: bursts fire as it passes their times; at the end of the duration
    // a looping system starts its next cycle and any other stops emitting.
    float remaining = dt;
    while (emitting_ && remaining > 0) {
      const float cycleEnd = main.duration;
      if (cycleEnd <= 0) {
        if (!main.loop) emitting_ = false;
        break;
      }
      float advance = std::min(remaining, cycleEnd - time_);
      float next = time_ + advance;
      if (emission.enabled) {
        // Most systems have no bursts: the call is saved, its one effect kept.
        if (emission.bursts.empty()) {
          burstsFired_.clear();
        } else {
          FireBursts(next);
        }
      }
      time_ = next;
      remaining -= advance;
      if (time_ >= cycleEnd) {
        if (main.loop) {
          time_ = 0;
          burstsFired_.assign(emission.bursts.size(), 0);
        } else {
          emitting_ = false;
        }
      }
    }
  }

  if (!emitting_ && particleCount() == 0) {
    state_ = State::Stopped;
    Track(this);
  }
}

void ParticleSystem::Age(float dt) {
  float* r = remaining_.data();
  const size_t n = remaining_.size();
  size_t i = dead_;
  size_t died = 0;
#if defined(__SSE2__)
  // Four at a time: the same single-precision subtraction as one at a time, to the bit. A
  // lane's comparison is all ones (-1) where it died.
  const __m128 step = _mm_set1_ps(dt), zero = _mm_setzero_ps();
  __m128i spent = _mm_setzero_si128();
  for (; i + 4 <= n; i += 4) {
    const __m128 v = _mm_sub_ps(_mm_loadu_ps(r + i), step);
    _mm_storeu_ps(r + i, v);
    spent = _mm_sub_epi32(spent, _mm_castps_si128(_mm_cmple_ps(v, zero)));
  }
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(spent, _mm_setzero_si128())) != 0xffff) {
    alignas(16) uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), spent);
    died = size_t{lanes[0]} + lanes[1] + lanes[2] + lanes[3];
  }
#endif
  for (; i < n; ++i) {
    r[i] -= dt;
    died += r[i] <= 0 ? 1 : 0;
  }
  if (died == 0) return;
  // The dead at the front are passed over; any further on close up behind, in order.
  size_t first = dead_;
  while (first < n && r[first] <= 0) ++first;
  if (first - dead_ == died) {
    dead_ = first;
    if (dead_ == n) ClearParticles();
    return;
  }
  size_t kept = first;
  for (size_t k = first; k < n; ++k) {
    if (r[k] <= 0) continue;
    if (kept != k) {
      r[kept] = r[k];
      starts_[kept] = starts_[k];
    }
    ++kept;
  }
  remaining_.resize(kept);
  starts_.resize(kept);
  dead_ = first;
  if (dead_ == kept) ClearParticles();
}

void ParticleSystem::StepAll() {
  Live().ForEach([](ParticleSystem* ps) {
    if (ps->IsDestroyRequested() || !ps->gameObject() || !ps->gameObject()->activeInHierarchy()) return;
    ps->Step(ps->main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
  });
}

void ParticleSystem::Fields(Archive& ar) {
  ar("duration", main.duration);
  ar("loop", main.loop);
  ar("playOnAwake", main.playOnAwake);
  ar("startLifetime", main.startLifetime);
  ar("startSpeed", main.startSpeed);
  ar("startSize", main.startSize);
  ar("startRotation", main.startRotation);
  ar("startColor", main.startColor);
  ar("maxParticles", main.maxParticles);
  ar("simulationSpeed", main.simulationSpeed);
  ar("useUnscaledTime", main.useUnscaledTime);
  ar("emissionEnabled", emission.enabled);
  ar("rateOverTime", emission.rateOverTime);
  ar("bursts", emission.bursts);
  ar("shapeEnabled", shape.enabled);
  ar("shapeType", shape.shapeType);
  ar("shapePosition", shape.position);
  ar("shapeRotation", shape.rotation);
  ar("shapeScale", shape.scale);
  ar("shapeRadius", shape.radius);
  ar("shapeAngle", shape.angle);
  ar("trailsEnabled", trails.enabled);
  ar("trailRatio", trails.ratio);
  ar("trailLifetime", trails.lifetime);
  ar("trailWidthOverTrail", trails.widthOverTrail);
  ar("trailColorOverTrail", trails.colorOverTrail);
  ar("velocityOverLifetimeEnabled", velocityOverLifetime.enabled);
  ar("velocityX", velocityOverLifetime.x);
  ar("velocityY", velocityOverLifetime.y);
  ar("velocityZ", velocityOverLifetime.z);
  ar("orbitalX", velocityOverLifetime.orbitalX);
  ar("orbitalY", velocityOverLifetime.orbitalY);
  ar("orbitalZ", velocityOverLifetime.orbitalZ);
  ar("radial", velocityOverLifetime.radial);
  ar("speedModifier", velocityOverLifetime.speedModifier);
  ar("rotationOverLifetimeEnabled", rotationOverLifetime.enabled);
  ar("rotationOverLifetimeX", rotationOverLifetime.x);
  ar("rotationOverLifetimeY", rotationOverLifetime.y);
  ar("rotationOverLifetimeZ", rotationOverLifetime.z);
  int seed = static_cast<int>(randomSeed);
  ar("randomSeed", seed);
  if (ar.reading()) randomSeed = static_cast<uint32_t>(seed);
  // Loaded with a stage (an effect under an inactive object wakes only when first shown):
  // the room for a full cycle is made now.
  if (ar.reading()) ReserveRoom();
}

// ---- stored forms ------------------------------------------------------------------------

void to_json(Json& j, const MinMaxCurve& c) {
  if (c.mode == MinMaxCurve::Mode::Constant) j = c.constant;
  else j = Json{{"min", c.constantMin}, {"max", c.constantMax}};
}

void from_json(const Json& j, MinMaxCurve& c) {
  if (j.is_number()) {
    c = MinMaxCurve(j.get<float>());
  } else if (j.is_object()) {
    c = MinMaxCurve(j.at("min").get<float>(), j.at("max").get<float>());
  } else {
    throw std::runtime_error("a curve is a number or {\"min\", \"max\"}");
  }
}

void to_json(Json& j, const MinMaxGradient& g) {
  switch (g.mode) {
    case MinMaxGradient::Mode::Color: j = g.color; break;
    case MinMaxGradient::Mode::TwoColors: j = Json{{"min", g.colorMin}, {"max", g.colorMax}}; break;
    case MinMaxGradient::Mode::Gradient: j = Json{{"gradient", g.gradient}}; break;
    case MinMaxGradient::Mode::TwoGradients: j = Json{{"gradientMin", g.gradientMin}, {"gradientMax", g.gradientMax}}; break;
  }
}

void from_json(const Json& j, MinMaxGradient& g) {
  if (j.is_array()) {
    g = MinMaxGradient(j.get<Color>());
  } else if (j.is_object() && j.contains("min")) {
    g = MinMaxGradient(j.at("min").get<Color>(), j.at("max").get<Color>());
  } else if (j.is_object() && j.contains("gradient")) {
    g = MinMaxGradient(j.at("gradient").get<Gradient>());
  } else if (j.is_object() && j.contains("gradientMin")) {
    g = MinMaxGradient(j.at("gradientMin").get<Gradient>(), j.at("gradientMax").get<Gradient>());
  } else {
    throw std::runtime_error("a colour is [r,g,b,a], {\"min\",\"max\"}, {\"gradient\"} or {\"gradientMin\",\"gradientMax\"}");
  }
}

void to_json(Json& j, const ParticleBurst& b) {
  j = Json{{"time", b.time}, {"count", b.count}, {"cycleCount", b.cycleCount}, {"repeatInterval", b.repeatInterval}};
}

void from_json(const Json& j, ParticleBurst& b) {
  if (!j.is_object()) throw std::runtime_error("a burst is an object");
  b.time = j.value("time", 0.0f);
  b.count = j.value("count", 30);
  b.cycleCount = j.value("cycleCount", 1);
  b.repeatInterval = j.value("repeatInterval", 0.01f);
}

ENGINE_REGISTER_COMPONENT(ParticleSystem)

}  // namespace engine
