/*
 * Gives renderers their material copies, drawn textures, world bounds and saved fields, and
 * skinned ones their blend-shape weights. Slot 0 of the shared list starts as a material others
 * may hold; the first call to material() swaps in a private copy, and setting a shared material
 * forgets that copy, so the next call makes a new one.
 */
#include "engine/render/Renderer.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"

namespace engine {

void Renderer::SetSharedMaterial(MaterialPtr m) {
  if (sharedMaterials_.empty()) sharedMaterials_.resize(1);
  sharedMaterials_[0] = std::move(m);
  instanced_.clear();
}

MaterialPtr Renderer::material() {
  // A renderer without a material (none given, or an empty one set) gets a fresh one.
  if (sharedMaterials_.empty()) sharedMaterials_.push_back(nullptr);
  if (!sharedMaterials_[0]) sharedMaterials_[0] = std::make_shared<Material>(name() + " Material");
  // The copy also takes slot 0, so sharedMaterial() returns it from now on, while other renderers
  // keep the original.
  if (instanced_.empty()) {
    auto copy = std::make_shared<Material>(*sharedMaterials_[0]);
    copy->SetName(sharedMaterials_[0]->name() + " (Instance)");
    instanced_.push_back(copy);
    sharedMaterials_[0] = copy;
  }
  return instanced_[0];
}

std::shared_ptr<Texture> Renderer::DrawnTexture(const std::string& n) const {
  if (auto t = propertyBlock_.GetTexture(n)) return t;
  const MaterialPtr m = sharedMaterial();
  return m ? m->GetTexture(n) : nullptr;
}

// Rotation can make any corner the outermost, so all eight are transformed. The bits of i pick the
// sign on each axis: i = 5 gives +x, -y, +z.
Bounds Renderer::bounds() const {
  Bounds local = mesh_ ? mesh_->bounds : Bounds{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
  const Transform* t = transform();
  Bounds world{t->TransformPoint(local.center), {0, 0, 0}};
  for (int i = 0; i < 8; ++i) {
    Vector3 corner{(i & 1) ? local.extents.x : -local.extents.x, (i & 2) ? local.extents.y : -local.extents.y,
                   (i & 4) ? local.extents.z : -local.extents.z};
    world.Encapsulate(t->TransformPoint(local.center + corner));
  }
  return world;
}

void Renderer::Fields(Archive& ar) {
  ar("material", materialName_);
  ar("mesh", meshName_);
  if (ar.reading()) {
    if (!materialName_.empty()) SetSharedMaterial(std::make_shared<Material>(materialName_));
    if (!meshName_.empty()) mesh_ = std::make_shared<Mesh>(meshName_);
  }
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  return index >= 0 && index < static_cast<int>(weights_.size()) ? weights_[static_cast<size_t>(index)] : 0.0f;
}
void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  if (index < 0) return;
  // Setting index 3 on an empty list makes four weights, the first three 0.
  if (index >= static_cast<int>(weights_.size())) weights_.resize(static_cast<size_t>(index) + 1, 0.0f);
  weights_[static_cast<size_t>(index)] = weight;
}

void SkinnedMeshRenderer::Fields(Archive& ar) {
  Renderer::Fields(ar);
  int count = blendShapeCount();
  ar("blendShapeCount", count);
  if (ar.reading()) SetBlendShapeCount(count);
}

ENGINE_REGISTER_COMPONENT(MeshRenderer)
ENGINE_REGISTER_COMPONENT(SkinnedMeshRenderer)

}  // namespace engine
