/*
 * Feeds one time display, wired in through the archive: Init sets it to digits, and UpdateDisplay
 * passes on the first lap time or, for an empty list, leaves the display as it was.
 */
#include "race/hud/SingleRaceTimeDisplaySecondVerAtHunt.h"

#include "engine/Log.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(SingleRaceTimeDisplaySecondVerAtHunt)

void SingleRaceTimeDisplaySecondVerAtHunt::Fields(engine::Archive& ar) { ar("lapTime", lapTime); }

void SingleRaceTimeDisplaySecondVerAtHunt::Init() {
  if (!lapTime) {
    engine::Debug::LogWarning("SingleRaceTimeDisplaySecondVerAtHunt.Init: no time display");
    return;
  }
  lapTime->Init(false);
}

void SingleRaceTimeDisplaySecondVerAtHunt::UpdateDisplay(const std::vector<float>& lapTimes) {
  if (lapTime && !lapTimes.empty()) lapTime->SetNum(lapTimes.front());
}
