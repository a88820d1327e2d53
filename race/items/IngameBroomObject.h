#pragma once
// On every race broom model: the renderer, the mascot's stand and the two grip points. The
// player's brooms switch on player-broom mode, which shows the stand and tags the stand and
// the grips so that the rig finds them.
#include <string>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class Renderer;
}  // namespace engine

class IngameBroomObject : public engine::Component {
 public:
  static constexpr const char* kQuibPositionTag = "Broom/QuibPosition";
  static constexpr const char* kGripRTag = "Broom/GripPosition_R";
  static constexpr const char* kGripLTag = "Broom/GripPosition_L";

  engine::Ref<engine::Renderer> renderer;
  engine::Ref<engine::GameObject> quibStand;
  engine::Ref<engine::GameObject> gripPositionR;
  engine::Ref<engine::GameObject> gripPositionL;

  void PlayerBroomMode();
  // Sets the broom renderer's material by name (the translucent copy of the player's broom).
  void SetMaterial(const std::string& materialName);
  // The broom renderer's object and the first child of the mascot's stand.
  void SetLayer(int layer);

  void Fields(engine::Archive& ar) override;
};
