/*
 * Registers the unit component and maps its course data to archive keys; the run-time fields are
 * left out of the archive.
 */
#include "race/rings/LeyRingUnitStatus.h"

#include "engine/Registry.h"
#include "flight/rig/WarpEffectController.h"

ENGINE_REGISTER_COMPONENT(LeyRingUnitStatus)

void LeyRingUnitStatus::Fields(engine::Archive& ar) {
  ar("UNIT_TYPE", UNIT_TYPE);
  ar("isHaveExitWarp", isHaveExitWarp);
  ar("warpEffectController", warpEffectController);
  ar("isConfluenceBranch", isConfluenceBranch);
  ar("nextBranchUnitNum", nextBranchUnitNum);
}
