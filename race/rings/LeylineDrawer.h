#pragma once
// A two-point line from this object to a partner object, redrawn at the end of every frame
// once Init has given it its partner and looks.
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"

namespace engine {
class GameObject;
class LineRenderer;
class Transform;
}  // namespace engine

class LeylineDrawer : public engine::Component {
 public:
  bool isInit = false;
  engine::Ref<engine::GameObject> partnerObject;
  engine::Ref<engine::Transform> partnerLineEmitPos;
  engine::Ref<engine::Transform> myLineEmitPos;
  std::vector<engine::Vector3> lr_points{engine::Vector3{}, engine::Vector3{}};
  engine::Ref<engine::LineRenderer> lineRenderer;

  void Init(engine::GameObject* partner, float width, engine::MaterialPtr material,
            const engine::Gradient& colorGradient);

  void Fields(engine::Archive& ar) override;
  void LateUpdate() override;
};
