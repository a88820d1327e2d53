#pragma once
// A fixed obstacle with its own trigger that only casts its effect on contact: on the player
// and on any computer-controlled racer of the race, finished or not.
#include <string>
#include <vector>

#include "core/masterdata/ItemLot.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Material.h"

namespace engine {
class Renderer;
}

class DealMagicEffectManager;
class SingleRaceSceneManager;

class ObstacleBuffController : public engine::Component {
 public:
  ItemLot::ITEM buffType = ItemLot::ITEM::NONE;
  // Entry 0 for THORN_BALL, entry 1 for SHINE_BALL.
  std::vector<engine::MaterialPtr> materials;
  engine::Ref<DealMagicEffectManager> dealMagicEffectManager;

  void Fields(engine::Archive& ar) override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  std::vector<std::string> materialNames_;
  engine::Ref<SingleRaceSceneManager> race_;
};
