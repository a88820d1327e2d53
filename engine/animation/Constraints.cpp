/*
 * Computes where a constrained object should be from the weighted average of its sources, then
 * blends from its rest values by the constraint's own weight. Both kinds share the source lists
 * and the total weight of the usable sources, which turns each weight into a share. Sources and
 * their weights or offsets are matched by index, and a missing entry falls back to a default.
 */
#include "engine/animation/Constraints.h"

#include "engine/Registry.h"

namespace engine {

Transform* ConstraintBase::GetSource(int index) const {
  return index >= 0 && index < sourceCount() ? sources[static_cast<size_t>(index)].get() : nullptr;
}

float ConstraintBase::GetSourceWeight(int index) const {
  if (index < 0 || index >= sourceCount()) return 0.0f;
  return static_cast<size_t>(index) < sourceWeights.size() ? sourceWeights[static_cast<size_t>(index)] : 1.0f;
}

void ConstraintBase::SetSource(int index, Transform* source) {
  if (index < 0 || index >= sourceCount()) return;
  sources[static_cast<size_t>(index)] = Ref<Transform>(source);
}

void ConstraintBase::SetSourceWeight(int index, float w) {
  if (index < 0 || index >= sourceCount()) return;
  // Fills the gaps with 1, the weight a source without an entry already reads as, so setting one
  // source leaves the others unchanged.
  if (sourceWeights.size() < sources.size()) sourceWeights.resize(sources.size(), 1.0f);
  sourceWeights[static_cast<size_t>(index)] = w;
}

int ConstraintBase::AddSource(Transform* source, float w) {
  // Brings the weights to exactly one per existing source first, so that the pushed weight lands
  // at the new source's index.
  sourceWeights.resize(sources.size(), 1.0f);
  sources.emplace_back(source);
  sourceWeights.push_back(w);
  return sourceCount() - 1;
}

// Skips empty sources and weights of 0 or less. The loops in both Apply methods must skip the same
// ones, or the shares would not add up to 1.
float ConstraintBase::LiveWeight() const {
  float total = 0;
  for (int i = 0; i < sourceCount(); ++i)
    if (GetSource(i) && GetSourceWeight(i) > 0) total += GetSourceWeight(i);
  return total;
}

void ConstraintBase::SourceFields(Archive& ar) {
  ar("constraintActive", constraintActive);
  ar("weight", weight);
  ar("sources", sources);
  ar("sourceWeights", sourceWeights);
}

namespace {
template <class T>
T At(const std::vector<T>& v, int i, T fallback) {
  return static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : fallback;
}
}  // namespace

void ParentConstraint::Apply() {
  if (!constraintActive) return;
  const float total = LiveWeight();
  // Also guards the divisions by total below.
  if (total <= 0) return;
  Vector3 position;
  Quaternion rotation;
  bool first = true;
  float taken = 0;
  for (int i = 0; i < sourceCount(); ++i) {
    Transform* s = GetSource(i);
    const float w = GetSourceWeight(i);
    if (!s || w <= 0) continue;
    const Quaternion r = s->rotation() * Quaternion::Euler(At(rotationOffsets, i, Vector3::zero()));
    const Vector3 p = s->TransformPoint(At(translationOffsets, i, Vector3::zero()));
    position += p * (w / total);
    // Rotations blend one at a time by their share of what is taken so far.
    taken += w;
    // With weights 1, 1 and 2 the second rotation is blended in by 1/2 and the third by 2/4, so
    // the shares end at about 1/4, 1/4 and 1/2.
    rotation = first ? r : Quaternion::Slerp(rotation, r, w / taken);
    first = false;
  }
  Transform* t = transform();
  const float k = Mathf::Clamp01(weight);
  Transform* parent = t->parent();
  // The rest values are local to the parent while the blended source values are in world space, so
  // they are converted before the two are mixed.
  const Vector3 restPosition = parent ? parent->TransformPoint(translationAtRest) : translationAtRest;
  const Quaternion restLocal = Quaternion::Euler(rotationAtRest);
  const Quaternion restRotation = parent ? parent->rotation() * restLocal : restLocal;
  t->SetPosition(Vector3::Lerp(restPosition, position, k));
  t->SetRotation(Quaternion::Slerp(restRotation, rotation, k));
}

void ParentConstraint::Fields(Archive& ar) {
  SourceFields(ar);
  ar("translationAtRest", translationAtRest);
  ar("rotationAtRest", rotationAtRest);
  ar("translationOffsets", translationOffsets);
  ar("rotationOffsets", rotationOffsets);
}

void ScaleConstraint::Apply() {
  if (!constraintActive) return;
  const float total = LiveWeight();
  if (total <= 0) return;
  Vector3 scale;
  for (int i = 0; i < sourceCount(); ++i) {
    Transform* s = GetSource(i);
    const float w = GetSourceWeight(i);
    if (s && w > 0) scale += s->lossyScale() * (w / total);
  }
  // The offset multiplies the averaged scale axis by axis before the blend. With rest 1, source
  // scale 3, offset 1 and weight 0.5 the result is 2.
  transform()->SetLocalScale(Vector3::Lerp(scaleAtRest, Vector3::Scale(scale, scaleOffset), Mathf::Clamp01(weight)));
}

void ScaleConstraint::Fields(Archive& ar) {
  SourceFields(ar);
  ar("scaleAtRest", scaleAtRest);
  ar("scaleOffset", scaleOffset);
}

ENGINE_REGISTER_COMPONENT(ParentConstraint)
ENGINE_REGISTER_COMPONENT(ScaleConstraint)

}  // namespace engine
