#include "race/items/IngameBroomObject.h"

#include "engine/Registry.h"
#include "engine/render/Renderer.h"

ENGINE_REGISTER_COMPONENT(IngameBroomObject)

void IngameBroomObject::PlayerBroomMode() {}
void IngameBroomObject::SetMaterial(const std::string&) {}
void IngameBroomObject::SetLayer(int) {}

void IngameBroomObject::Fields(engine::Archive& ar) {
  ar("renderer", renderer);
  ar("quibStand", quibStand);
  ar("gripPositionR", gripPositionR);
  ar("gripPositionL", gripPositionL);
}
