#pragma once
// A frames trial: at start logs "Cylinder1"'s local position, its world position seen in
// "Cube1"'s frame, its world position, and its local position carried into the world by the
// cube's transform.
#include "engine/Component.h"

class TestPosition : public engine::Component {
 public:
  void Start() override;
};
