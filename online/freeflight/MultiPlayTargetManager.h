#pragma once
// A practice ghost of the free-flight room: a bullet knocks it down (model hidden, collider
// off, the death effect shown) and it comes back after repopTime with a 0.3 s grow-in.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace engine {
class GameObject;
class CapsuleCollider;
}  // namespace engine

class MultiPlayTargetManager : public engine::Component {
 public:
  static constexpr float kReturnSeconds = 0.3f;
  static constexpr float kStandingScale = 300.0f;

  engine::Ref<engine::GameObject> ghostModel;
  engine::Ref<engine::GameObject> diedEffect;
  engine::Ref<engine::CapsuleCollider> ghostCollider;
  bool isHit = false;
  float repopCnter = 0;
  float repopTime = 5.0f;
  engine::TweenPtr tweener;

  void Fields(engine::Archive& ar) override;
  void Start() override;
  void Update() override;
  void HitBullet();
};
