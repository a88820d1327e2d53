#pragma once
// A pointer beam from its object along its forward direction, ending at the first thing
// hit or at MaxDistance.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/LineRenderer.h"

class LaserPointerObject : public engine::Component {
 public:
  float MaxDistance = 100.0f;

  void Start() override;
  void LateUpdate() override;
  void Fields(engine::Archive& ar) override { ar("MaxDistance", MaxDistance); }

 private:
  engine::Ref<engine::LineRenderer> lineRenderer_;
};
