#pragma once
// Parent and scale constraints: an object follows weighted source transforms. Each source
// has a weight and an offset taken in the source's frame; the constraint's own weight blends
// from the object's rest values (weight 0) to the sources' (weight 1). A constraint that is
// not active, or has no source of positive weight, leaves the object alone.
//
// They apply in LateUpdate, after every other component's LateUpdate (their execution order
// is the highest), so what they follow has already moved this frame.
#include <limits>
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace engine {

class ConstraintBase : public Component {
 public:
  static constexpr int kExecutionOrder = std::numeric_limits<int>::max() - 16;
  int ExecutionOrder() const override { return kExecutionOrder; }

  bool constraintActive = true;
  float weight = 1.0f;
  std::vector<Ref<Transform>> sources;
  std::vector<float> sourceWeights;  // 1 for a source without an entry

  int sourceCount() const { return static_cast<int>(sources.size()); }
  Transform* GetSource(int index) const;
  float GetSourceWeight(int index) const;
  // Replaces the transform of source `index` and keeps its weight; out of range does nothing.
  void SetSource(int index, Transform* source);
  void SetSourceWeight(int index, float w);
  int AddSource(Transform* source, float w = 1.0f);

  void LateUpdate() override { Apply(); }
  // Applies the constraint now (tests and code that cannot wait for the end of the frame).
  virtual void Apply() = 0;

 protected:
  void SourceFields(Archive& ar);
  // Total weight of the live sources.
  float LiveWeight() const;
};

class ParentConstraint : public ConstraintBase {
 public:
  // Where the object rests (local to its parent) at weight 0.
  Vector3 translationAtRest;
  Vector3 rotationAtRest;  // Euler degrees
  // Per source, in the source's frame.
  std::vector<Vector3> translationOffsets;
  std::vector<Vector3> rotationOffsets;  // Euler degrees

  void Apply() override;
  void Fields(Archive& ar) override;
};

class ScaleConstraint : public ConstraintBase {
 public:
  Vector3 scaleAtRest = Vector3::one();
  Vector3 scaleOffset = Vector3::one();

  void Apply() override;
  void Fields(Archive& ar) override;
};

}  // namespace engine
