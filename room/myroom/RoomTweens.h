#pragma once
// Tween helpers of the room's views: a local-scale tween and a float property tween on a
// material, each linked to what it moves.
#include <string>

#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/render/Material.h"

namespace roomtweens {

inline engine::TweenPtr LocalScale(engine::Transform* t, engine::Vector3 to, float seconds) {
  engine::Ref<engine::Transform> ref(t);
  auto tw = engine::Tweens::To([ref] { return ref ? ref->localScale() : engine::Vector3(); },
                               [ref](engine::Vector3 v) {
                                 if (ref) ref->SetLocalScale(v);
                               },
                               to, seconds);
  tw->SetLink(t);
  return tw;
}

// Writes each step's value through `apply`.
inline engine::TweenPtr Value(float from, float to, float seconds, std::function<void(float)> apply,
                              const engine::Object* link) {
  auto value = std::make_shared<float>(from);
  auto tw = engine::Tweens::To([value] { return *value; },
                               [value, apply](float v) {
                                 *value = v;
                                 apply(v);
                               },
                               to, seconds);
  tw->SetLink(link);
  return tw;
}

}  // namespace roomtweens
