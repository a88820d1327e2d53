#include "flight/camera/HorizontalLookAtConstraint.h"

#include "core/util/Vector3Extensions.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/render/Camera.h"

void HorizontalLookAtConstraint::Start() {
  if (!target)
    if (engine::Camera* main = engine::Camera::main()) target = main->transform();
}

void HorizontalLookAtConstraint::Update() {
  if (!target) return;
  engine::Vector3 direction = Vector3Extensions::GetHorizontalDirection(target->position() - transform()->position());
  // Straight above or below the direction is zero, and the look rotation is the identity.
  transform()->SetRotation(engine::Quaternion::LookRotation(direction, engine::Vector3::up()));
}

void HorizontalLookAtConstraint::Fields(engine::Archive& ar) { ar("target", target); }

ENGINE_REGISTER_COMPONENT(HorizontalLookAtConstraint)
