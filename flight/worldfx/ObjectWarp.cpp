/*
 * Start switches off the listed mesh renderers when isCubeOff is set, skipping empty entries; the
 * objects themselves stay active.
 */
#include "flight/worldfx/ObjectWarp.h"

#include "engine/Registry.h"

using namespace engine;

void ObjectWarp::Start() {
  if (!isCubeOff) return;
  for (const auto& r : meshRenderer)
    if (MeshRenderer* m = r.get()) m->SetEnabled(false);
}

void ObjectWarp::Fields(Archive& ar) {
  ar("isCubeOff", isCubeOff);
  ar("meshRenderer", meshRenderer);
}

ENGINE_REGISTER_COMPONENT(ObjectWarp)
