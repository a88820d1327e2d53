#pragma once
// Hooks for baking impostors (flat stand-ins of far objects): a bake starts by raising the
// three flags the baker reads; the set-up and finishing hooks have nothing to do here.
#include <functional>

#include "engine/Component.h"
#include "engine/WorldLocal.h"

namespace engine {
class GameObject;
}

// What the impostor baker reads: the preview texture is to be recalculated, the baked textures
// are out of date, a texture bake is requested. Per world, back to false on a reset.
struct ImpostorBakeFlags {
  static inline engine::WorldLocal<bool, struct RecalculatePreviewTextureSlot> recalculatePreviewTexture{false};
  static inline engine::WorldLocal<bool, struct BakedTexturesOutdatedSlot> bakedTexturesOutdated{false};
  static inline engine::WorldLocal<bool, struct RequestTextureBakeSlot> requestTextureBake{false};
};

class QyxImpostorBake : public engine::Component {
 public:
  void ImpostorBakeStart();
  void ImpostorBakeInit(std::function<void(engine::GameObject*)> onComplete);
  void ImpostorBakeEnd(engine::GameObject* impostor);
};
