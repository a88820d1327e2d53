#include "race/rings/LeylineDrawer.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/render/LineRenderer.h"

ENGINE_REGISTER_COMPONENT(LeylineDrawer)

using namespace engine;

void LeylineDrawer::Fields(Archive& ar) {
  ar("partnerLineEmitPos", partnerLineEmitPos);
  ar("myLineEmitPos", myLineEmitPos);
}

void LeylineDrawer::Init(GameObject* partner, float width, MaterialPtr material, const Gradient& colorGradient) {}
void LeylineDrawer::LateUpdate() {}
