/*
 * Plays the curves of the current state's clip onto the objects they name. Binding resolves each
 * curve's path to an object, and applying evaluates each curve at the state's time and writes an
 * active flag, an alpha or a scale. The two steps share parallel lists: entry i of the bound
 * curves belongs to curve i of the state's clip, which holds only while the bound state and the
 * list sizes match.
 */
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {

void Animator::BindCurves() {
  boundCurves_.clear();
  boundState_ = currentState_;
  auto it = clipCurves.find(currentState_);
  if (it == clipCurves.end()) return;
  // One entry per curve, including those skipped below, so indexes stay aligned. A skipped entry
  // keeps an empty target, which ApplyCurves passes over.
  boundCurves_.resize(it->second.size());
  for (size_t i = 0; i < it->second.size(); ++i) {
    const AnimationClipCurve& c = it->second[i];
    BoundCurve& b = boundCurves_[i];
    Transform* t = c.path.empty() ? transform() : transform()->Find(c.path);
    // Switching its own object off would stop the animator for good: the clip switches its
    // parts, never itself.
    const bool self = c.path.empty() && c.property == ClipProperty::Active;
    if (!t || self) {
      Debug::LogWarning("[Animator] " + gameObject()->name() + ": the clip " + currentState_ + " drives " +
                        ClipPropertyName(c.property) + " of " +
                        (self ? "the animator's own object, which it cannot switch" : "\"" + c.path + "\", which it does not hold"));
      continue;
    }
    b.target = Ref<GameObject>(t->gameObject());
  }
}

void Animator::ApplyCurves() {
  if (clipCurves.empty()) return;
  auto it = clipCurves.find(currentState_);
  if (it == clipCurves.end()) return;
  // Curves changed since the state was played: find their objects again.
  if (boundState_ != currentState_ || boundCurves_.size() != it->second.size()) BindCurves();
  const float time = static_cast<float>(stateTime_);
  // Taken before any curve is applied, because SetActive can run other code that destroys this
  // animator. After that only locals may be read until the alive flag has been checked.
  const auto self = life();
  const std::string state = currentState_;
  for (size_t i = 0; i < it->second.size(); ++i) {
    GameObject* go = boundCurves_[i].target.get();
    if (!go) continue;
    const AnimationClipCurve& c = it->second[i];
    switch (c.property) {
      case ClipProperty::Active:
        // The curve is read as a switch: a held value of 0.5 or more shows the object, 0.49 hides
        // it.
        go->SetActive(c.curve.EvaluateHeld(time) >= 0.5f);
        // What the switch woke may have taken the animator away or played another state.
        if (!self->alive || currentState_ != state || boundState_ != state) return;
        break;
      case ClipProperty::Alpha: {
        const float a = c.curve.Evaluate(time);
        for (SpriteRenderer* s : go->GetComponents<SpriteRenderer>()) s->color.a = a;
        for (TextMesh* m : go->GetComponents<TextMesh>()) m->color.a = a;
        break;
      }
      case ClipProperty::Scale:
      case ClipProperty::ScaleX:
      case ClipProperty::ScaleY:
      case ClipProperty::ScaleZ: {
        const float v = c.curve.Evaluate(time);
        // Starting from the current scale lets a single-axis curve leave the other two axes as
        // they are.
        Vector3 s = go->transform()->localScale();
        if (c.property == ClipProperty::Scale) s = {v, v, v};
        else if (c.property == ClipProperty::ScaleX) s.x = v;
        else if (c.property == ClipProperty::ScaleY) s.y = v;
        else s.z = v;
        if (s != go->transform()->localScale()) go->transform()->SetLocalScale(s);
        break;
      }
    }
  }
}

}  // namespace engine
