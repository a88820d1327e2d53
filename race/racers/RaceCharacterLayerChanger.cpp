/*
 * Puts the object of every listed body mesh on the given layer and skips empty entries in the
 * serialized list.
 */
#include "race/racers/RaceCharacterLayerChanger.h"

#include "engine/Registry.h"
#include "engine/render/Renderer.h"

ENGINE_REGISTER_COMPONENT(RaceCharacterLayerChanger)

void RaceCharacterLayerChanger::SetLayer(int layer) {
  for (auto& mesh : bodyMeshArray)
    if (mesh) mesh->gameObject()->SetLayer(layer);
}

void RaceCharacterLayerChanger::Fields(engine::Archive& ar) { ar("bodyMeshArray", bodyMeshArray); }
