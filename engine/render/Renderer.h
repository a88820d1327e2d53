#pragma once
// Renderers as data: an enabled flag, shared materials and their per-renderer copies, a mesh
// and world bounds. Nothing is drawn headless.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Archive.h"
#include "engine/Bounds.h"
#include "engine/Component.h"
#include "engine/render/Material.h"

namespace engine {

class Mesh {
 public:
  explicit Mesh(std::string name = "Mesh", Bounds bounds = {{0, 0, 0}, {0.5f, 0.5f, 0.5f}})
      : name(std::move(name)), bounds(bounds) {}
  std::string name;
  Bounds bounds;  // local space
  // Geometry, when the mesh is built in code or read from a model: positions, texture
  // coordinates (one per position) and triangles (three indices each).
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  std::vector<int> triangles;
  // The bounds become those of the vertices.
  void RecalculateBounds() {
    if (vertices.empty()) return;
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
      lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
      hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    bounds = Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
  }
};
using MeshPtr = std::shared_ptr<Mesh>;

class Renderer : public Component {
 public:
  // The shared material (slot 0); every renderer that was given it sees changes to it.
  MaterialPtr sharedMaterial() const { return sharedMaterials_.empty() ? nullptr : sharedMaterials_[0]; }
  void SetSharedMaterial(MaterialPtr m);
  const std::vector<MaterialPtr>& sharedMaterials() const { return sharedMaterials_; }
  void SetSharedMaterials(std::vector<MaterialPtr> ms) { sharedMaterials_ = std::move(ms); instanced_.clear(); }
  // This renderer's own copy of the material (made on first use, as engines do).
  MaterialPtr material();

  // Overrides drawn over the shared material without changing it; an empty block removes them.
  void SetPropertyBlock(const MaterialPropertyBlock& block) { propertyBlock_ = block; }
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = propertyBlock_; }
  bool HasPropertyBlock() const { return !propertyBlock_.isEmpty(); }
  // The texture this renderer draws under the name: the block's, else its material's.
  std::shared_ptr<Texture> DrawnTexture(const std::string& n) const;

  MeshPtr sharedMesh() const { return mesh_; }
  void SetSharedMesh(MeshPtr m) { mesh_ = std::move(m); }

  // World-space bounds of the mesh (a unit cube without one).
  Bounds bounds() const;
  bool isVisible() const { return isActiveAndEnabled(); }

  void Fields(Archive& ar) override;

 private:
  std::vector<MaterialPtr> sharedMaterials_;
  std::vector<MaterialPtr> instanced_;
  MeshPtr mesh_;
  MaterialPropertyBlock propertyBlock_;
  std::string materialName_;
  std::string meshName_;
};

// Renderers that draw a mesh (the common case) and skinned ones; separate types so that
// lookups by type find what the designers placed.
class MeshRenderer : public Renderer {};
class SkinnedMeshRenderer : public Renderer {
 public:
  // Blend-shape weights by index (0 to 100).
  float GetBlendShapeWeight(int index) const;
  void SetBlendShapeWeight(int index, float weight);
  int blendShapeCount() const { return static_cast<int>(weights_.size()); }
  void SetBlendShapeCount(int n) { weights_.resize(static_cast<size_t>(n < 0 ? 0 : n), 0.0f); }

  // The mesh's blend shapes ("blendShapeCount"), all at weight 0.
  void Fields(Archive& ar) override;

 private:
  std::vector<float> weights_;
};

}  // namespace engine
