/*
 * Adds up frame time and turns the transform in steps, at most one per frame.
 */
#include "core/sceneflow/LoadingCircle.h"

#include "engine/Archive.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"

ENGINE_REGISTER_COMPONENT(LoadingCircle)

void LoadingCircle::Fields(engine::Archive& ar) { ar("rotateCountPerSec", rotateCountPerSec); }

void LoadingCircle::OnEnable() {
  transform()->SetLocalRotation(engine::Quaternion::identity());
  elapsed_ = 0.0f;
}

void LoadingCircle::Update() {
  elapsed_ += engine::Time::deltaTime();
  // At the default 1.7 a step is due after 0.125 / 1.7, about 0.074 seconds.
  if (elapsed_ > 0.125f / rotateCountPerSec) {
    transform()->Rotate(engine::Vector3(0, 0, -45.0f), engine::Space::Self);
    elapsed_ = 0.0f;
  }
}
