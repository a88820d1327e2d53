#pragma once
// The colour set-up of a flyer's trail by a material id (0 to 4): either the trail renderer
// on the object takes the id's material, or (for the particle variant) the trail on the
// object's third child fades from the material's colour to white and the particle system
// on its first child starts in the material's colour.
#include <string>
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/render/Material.h"

class TailLine : public engine::Component {
 public:
  static constexpr int MaterialCount = 5;
  std::vector<engine::MaterialPtr> MaterialArray;

  void Init(int id);
  void InitParticle(int id);

  void Awake() override;
  void Fields(engine::Archive& ar) override;

 private:
  engine::Material* MaterialFor(int id) const;
  std::vector<std::string> materialNames_;
};
