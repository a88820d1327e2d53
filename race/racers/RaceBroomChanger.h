#pragma once
// The player's race broom (on the child "PF_RaceBroom" of the player object): puts the model
// of the equipped broom under the player's hands with a translucent copy 0.2 behind it and the
// mascot's seat on it, all on the near layer 5. The online free-flight room uses MultiInit for
// other players' brooms, which have no mascot seat. Templates: broomArray[id - 1]; entry 0 is
// the initial broom and the fallback for an id without a model.
#include <string>
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class BroomSettingStatusManager;

class RaceBroomChanger : public engine::Component {
 public:
  static constexpr const char* kObjectName = "PF_RaceBroom";
  static constexpr int kNearLayer = 5;
  static constexpr const char* kQuibPositionName = "QuibPosition";
  // Where the translucent copy sits under its parent.
  static constexpr engine::Vector3 kTranslucentOffset{0, 0, -0.2f};

  std::vector<engine::PrefabRef> broomArray;
  engine::Ref<engine::Transform> broomInstanceTr;
  engine::Ref<engine::Transform> quibOnBroomTr;
  engine::Ref<engine::Transform> translucentBroomTr;
  // Material name of the translucent copy.
  std::string translucentMaterial;
  engine::Ref<engine::GameObject> playerInstanceBroom;
  engine::Ref<engine::GameObject> translucentInstanceBroom;
  engine::Ref<BroomSettingStatusManager> broomSSM;

  void Init(bool isTutorial, float x, float y, float z);
  void MultiInit(int broomID, float x, float y, float z);
  engine::GameObject* InstantiateBroom(int templateIndex, engine::Transform* parent);
  // A new instance of the equipped broom's template (the player's partner's broom); nullptr
  // without templates.
  engine::GameObject* GetRaceBroomTemplate();
  // Template index of an equipped broom id: id - 1, or 0 with the log error when the id has no
  // model (0 included).
  int TemplateIndexOf(int broomID) const;

  void Fields(engine::Archive& ar) override;
};
