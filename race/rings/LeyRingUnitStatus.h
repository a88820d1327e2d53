#pragma once
// One unit of ley rings: a child of the lit-ring master under the object tagged
// "RaceCourceObject", its children the unit's rings in flight order. Unit i belongs to the
// course section lettered "a" + i. The first five fields are the course's data.
#include <string>
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Object.h"

class WarpEffectController;

#define LEY_RING_UNIT_TYPE_MEMBERS(X) X(STANDARD_UNIT, 0) X(FINAL_UNIT, 1)

class LeyRingUnitStatus : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(UnitType, int, LEY_RING_UNIT_TYPE_MEMBERS)

  // On the final lap nothing is lit after a FINAL_UNIT.
  UnitType UNIT_TYPE = UnitType::STANDARD_UNIT;
  // The unit ends in a warp; its effect is shown and hidden with the unit.
  bool isHaveExitWarp = false;
  engine::Ref<WarpEffectController> warpEffectController;
  // The unit where the branches of a fork join again.
  bool isConfluenceBranch = false;
  // The units that may follow this one: one entry, or several at a fork.
  std::vector<int> nextBranchUnitNum;

  // Run-time.
  bool isDisplayThisUnit = false;
  std::string sectionID;
  int ringCount = 0;

  void Fields(engine::Archive& ar) override;
};

ENGINE_ENUM_TABLE(LeyRingUnitStatus::UnitType, LEY_RING_UNIT_TYPE_MEMBERS)
