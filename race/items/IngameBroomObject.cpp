/*
 * Prepares a broom model for use: one method shows the mascot's stand and sets tags, the others
 * change the material and the layer. The references come from the archive, and a missing one just
 * skips its step.
 */
#include "race/items/IngameBroomObject.h"

#include <memory>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

ENGINE_REGISTER_COMPONENT(IngameBroomObject)

void IngameBroomObject::PlayerBroomMode() {
  if (quibStand) {
    quibStand->SetActive(true);
    quibStand->SetTag(kQuibPositionTag);
  }
  if (gripPositionR) gripPositionR->SetTag(kGripRTag);
  if (gripPositionL) gripPositionL->SetTag(kGripLTag);
}

void IngameBroomObject::SetMaterial(const std::string& materialName) {
  if (!renderer || materialName.empty()) return;
  // Each call builds a new material object; an empty name keeps the present one.
  renderer->SetSharedMaterial(std::make_shared<engine::Material>(materialName));
}

void IngameBroomObject::SetLayer(int layer) {
  if (renderer) renderer->gameObject()->SetLayer(layer);
  // The stand's own layer is left unchanged.
  if (quibStand && quibStand->transform()->childCount() > 0)
    quibStand->transform()->GetChild(0)->gameObject()->SetLayer(layer);
}

void IngameBroomObject::Fields(engine::Archive& ar) {
  ar("renderer", renderer);
  ar("quibStand", quibStand);
  ar("gripPositionR", gripPositionR);
  ar("gripPositionL", gripPositionL);
}
