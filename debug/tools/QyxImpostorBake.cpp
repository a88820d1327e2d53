/*
 * Starts a bake by raising three shared flags and leaves the other two hooks empty.
 */
#include "debug/tools/QyxImpostorBake.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(QyxImpostorBake)

void QyxImpostorBake::ImpostorBakeStart() {
  ImpostorBakeFlags::recalculatePreviewTexture = true;
  ImpostorBakeFlags::bakedTexturesOutdated = true;
  ImpostorBakeFlags::requestTextureBake = true;
}

// The callback is dropped without being called, so a caller must not wait for it.
void QyxImpostorBake::ImpostorBakeInit(std::function<void(engine::GameObject*)>) {}

void QyxImpostorBake::ImpostorBakeEnd(engine::GameObject*) {}
