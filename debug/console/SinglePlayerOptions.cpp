/*
 * Offers one button that looks up the race manager when pressed and raises its debug flag; acting
 * on the flag is left to that manager.
 */
#include "debug/console/SinglePlayerOptions.h"

#include <stdexcept>

#include "engine/Find.h"
#include "race/scene/SingleRaceSceneManager.h"

std::vector<engine::ConsoleOption> SinglePlayerOptions::Options() {
  return {Button(Category, "RaceEnd", [this] { RaceEnd(); }, 0)};
}

void SinglePlayerOptions::RaceEnd() {
  auto* race = engine::FindObjectOfType<SingleRaceSceneManager>();
  if (!race) throw std::runtime_error("no SingleRaceSceneManager in the loaded scenes");
  race->isDebugRaceEnd = true;
}
