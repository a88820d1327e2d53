#pragma once
// A lightable piece of the stage map: the head pointer lights it and shows its image board;
// a locked piece never lights. The pointer hits a child of the piece.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"

#define MAP_PIECE_STATUS_MEMBERS(X) X(Lock, 0) X(Open, 1) X(Focus, 2)

class MapPiece : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(MapStatus, int, MAP_PIECE_STATUS_MEMBERS)

  MapStatus status = MapStatus::Open;
  engine::Ref<engine::Collider> collider;
  engine::Ref<engine::GameObject> mapImageBoard;

  engine::Collider* Collider() const { return collider.get(); }
  engine::Renderer* LightMesh() const { return meshRenderer.get(); }

  void Focuse();
  void UnFocuse(bool enabledLightMesh);

  void Awake() override;
  void Fields(engine::Archive& ar) override;

 private:
  engine::Ref<engine::Renderer> meshRenderer;
};

ENGINE_ENUM_TABLE(MapPiece::MapStatus, MAP_PIECE_STATUS_MEMBERS)
