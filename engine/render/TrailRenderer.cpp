/*
 * Records where moving objects have been and drops points as they age. Enabled trails sit in a
 * shared live list, which a system in the render phase walks once per run through StepAll. Each
 * step expires old points before it may add one, and GetPosition hides the expired points still in
 * storage.
 */
#include "engine/render/TrailRenderer.h"
#include "engine/render/LiveList.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/LineRenderer.h"

namespace engine {
namespace {

struct Trails {
  LiveList<TrailRenderer> live;
};
LiveList<TrailRenderer>& Live() { return detail::Local<Trails>().live; }

// Trails sample their object after every move of the frame, before it is drawn.
[[maybe_unused]] const int kTrailStep =
    Engine::AddEngineSystem(EngineSystem::Trails, Phase::Render, "trails", [] { TrailRenderer::StepAll(); });

}  // namespace

// Removes the trail here as well as in OnDisable, so the list keeps no pointer to a destroyed one.
TrailRenderer::~TrailRenderer() { Live().Remove(this); }

Vector3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  // Index 0 is the oldest point still alive, which is first_ places into the storage.
  return points_[first_ + static_cast<size_t>(index)].position;
}

void TrailRenderer::SetStartColor(Color c) { SetGradientEnd(colorGradient, true, c); }
void TrailRenderer::SetEndColor(Color c) { SetGradientEnd(colorGradient, false, c); }

void TrailRenderer::OnEnable() {
  Live().Add(this);
}

void TrailRenderer::OnDisable() { Live().Remove(this); }

void TrailRenderer::Step() {
  double now = Time::timeAsDouble();
  // Points are added in time order, so those that have fallen away are the oldest ones.
  while (first_ < points_.size() && now - points_[first_].bornAt > static_cast<double>(time)) ++first_;
  // Expired points are erased in bulk once they make up half the list: of 10 points, the erase
  // waits until 5 have expired, then moves the other 5 down.
  if (first_ > 0 && first_ * 2 >= points_.size()) {
    points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(first_));
    first_ = 0;
  }
  // Checked after expiry, so a trail that stops emitting still fades out.
  if (!emitting) return;
  Vector3 here = transform()->position();
  // The first sample has no earlier one to measure from, so it is taken regardless of distance.
  if (!sampled_ || Vector3::Distance(lastSample_, here) >= minVertexDistance) {
    points_.push_back(Point{here, now});
    lastSample_ = here;
    sampled_ = true;
  }
}

void TrailRenderer::StepAll() {
  Live().ForEach([](TrailRenderer* t) {
    // Skips trails that are awaiting destruction or inactive; their points do not expire
    // meanwhile.
    if (t->IsDestroyRequested() || !t->isActiveAndEnabled()) return;
    t->Step();
  });
}

// Only the settings are archived; the recorded points are not.
void TrailRenderer::Fields(Archive& ar) {
  Renderer::Fields(ar);
  ar("time", time);
  ar("minVertexDistance", minVertexDistance);
  ar("emitting", emitting);
  ar("startWidth", startWidth);
  ar("endWidth", endWidth);
  ar("widthMultiplier", widthMultiplier);
  ar("colorGradient", colorGradient);
}

ENGINE_REGISTER_COMPONENT(TrailRenderer)

}  // namespace engine
