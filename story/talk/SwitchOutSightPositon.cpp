/*
 * Moves its own transform to an entry of the position table, at once or by a tween. Both ways
 * first pass the index through Accepts, so a refused index leaves the anchor where it is.
 */
#include "story/talk/SwitchOutSightPositon.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"

namespace Talk {

void SwitchOutSightPositon::Start() {
  if (!positons.empty()) transform()->SetLocalPosition(positons[0]);
}

bool SwitchOutSightPositon::Accepts(int n) const {
  // Only an index past the five directions is logged; 4 with a table of three entries is refused
  // silently.
  if (n > 4) {
    engine::Debug::LogError("規定にない数字が指定されてます");
    return false;
  }
  // A negative index or a short table is a designer's slip: nothing moves.
  return n >= 0 && static_cast<size_t>(n) < positons.size();
}

void SwitchOutSightPositon::SetPositon(int n) {
  if (!Accepts(n)) return;
  // Without this the glide's next step would overwrite the jump.
  if (_tween && _tween->IsActive()) _tween->Kill();
  transform()->SetLocalPosition(positons[static_cast<size_t>(n)]);
}

void SwitchOutSightPositon::SetTweenPositon(int n) {
  if (!Accepts(n)) return;
  engine::Ref<engine::Transform> self(transform());
  // The start is read from the transform, so a glide begun midway through another sets out from
  // where the anchor is then.
  _tween = engine::Tweens::To([self] { return self ? self->localPosition() : engine::Vector3{}; },
                              [self](engine::Vector3 v) {
                                if (engine::Transform* t = self.get()) t->SetLocalPosition(v);
                              },
                              positons[static_cast<size_t>(n)], duration);
  _tween->SetEase(engine::Ease::OutQuad).SetLink(this);
}

void SwitchOutSightPositon::Fields(engine::Archive& ar) {
  ar("positons", positons);
  ar("duration", duration);
}

}  // namespace Talk

ENGINE_REGISTER_COMPONENT_AS(Talk::SwitchOutSightPositon, SwitchOutSightPositon)
