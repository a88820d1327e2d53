#pragma once
// A rigid-body trial: at start takes its object's rigid body and logs "あいうえお".
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/physics/Rigidbody.h"

class TestRigidbodyPlayer : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody> rb;

  void Start() override;
};
