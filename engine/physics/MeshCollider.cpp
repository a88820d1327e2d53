/*
 * Builds the collider's world shape as a convex hull of the mesh's vertices in world space, with
 * the mesh's triangle indices as its faces.
 */
#include "engine/physics/MeshCollider.h"

#include <memory>

#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/physics/detail/Hull.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshCollider)

physics_detail::WorldShape MeshCollider::WorldShape() const {
  physics_detail::WorldShape s;
  s.kind = physics_detail::ShapeKind::Hull;
  const Transform* t = transform();
  s.rotation = t->rotation();
  std::vector<Vector3> points;
  static const std::vector<int> kNone;
  const Mesh* mesh = sharedMesh.get().get();
  if (mesh) {
    points.reserve(mesh->vertices.size());
    const Vector3 c = center;
    // The offset is added before the transform, so it scales and turns with the object.
    for (const Vector3& v : mesh->vertices) points.push_back(t->TransformPoint(v + c));
  }
  s.hull = std::make_shared<physics_detail::ConvexHull>(std::move(points), mesh ? mesh->triangles : kNone);
  s.center = s.hull->WorldBounds().center;
  return s;
}

}  // namespace engine
