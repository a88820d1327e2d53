/*
 * Carries a panel button's three settings to and from the archive under fixed keys.
 */
#include "debug/tools/ParamSelectUIObject.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(ParamSelectUIObject)

void ParamSelectUIObject::Fields(engine::Archive& ar) {
  ar("raceParameter", raceParameter);
  ar("level", level);
  ar("isTenTimes", isTenTimes);
}
