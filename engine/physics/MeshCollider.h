#pragma once
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"

namespace engine {

// A convex body made from a mesh (the laser's beam is one): its positions in the object's
// space, scaled, turned and moved with it, and its triangles as the body's faces, so the mesh
// must be convex, as a trigger's has to be. A mesh changed in place is seen once it is
// assigned again. Without a mesh, or flattened to no volume, it touches nothing.
class MeshCollider : public Collider {
 public:
  ColliderField<MeshPtr> sharedMesh{this, nullptr};

  physics_detail::WorldShape WorldShape() const override;
};

}  // namespace engine
