/*
 * Focus is shown by switching the piece's mesh renderer and its image board together, and both
 * calls return early while the status is Lock.
 */
#include "room/map/MapPiece.h"

#include "engine/Registry.h"

void MapPiece::Awake() { meshRenderer = GetComponent<engine::MeshRenderer>(); }

void MapPiece::Focuse() {
  if (status == MapStatus::Lock) return;
  if (auto* r = meshRenderer.get()) r->SetEnabled(true);
  if (auto* board = mapImageBoard.get()) board->SetActive(true);
}

// The board is hidden either way; the caller's flag only decides whether the mesh stays lit.
void MapPiece::UnFocuse(bool enabledLightMesh) {
  if (status == MapStatus::Lock) return;
  if (auto* r = meshRenderer.get()) r->SetEnabled(enabledLightMesh);
  if (auto* board = mapImageBoard.get()) board->SetActive(false);
}

void MapPiece::Fields(engine::Archive& ar) {
  ar("status", status);
  ar("collider", collider);
  ar("mapImageBoard", mapImageBoard);
}

ENGINE_REGISTER_COMPONENT(MapPiece)
