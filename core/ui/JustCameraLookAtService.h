#pragma once
// Faces the rig's right-eye anchor, looking for it each frame until it is found.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

class JustCameraLookAtService : public engine::Component {
 public:
  engine::Ref<engine::GameObject> cameraAnchor;
  void Update() override;
  void Fields(engine::Archive& ar) override { ar("cameraAnchor", cameraAnchor); }
};
