/*
 * Drives two digit displays once with fixed values. Each is checked separately, so a missing one
 * does not keep the other from being shown.
 */
#include "debug/tools/TestNumDisplayInSprite.h"

#include "battle/ghosts/SinglePlayHuntUINumDisplayInSprite.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "race/hud/SingleRaceTimeDisplayInSprite.h"

ENGINE_REGISTER_COMPONENT(TestNumDisplayInSprite)

void TestNumDisplayInSprite::Start() {
  if (auto* count = numDisplayInSprite.get()) count->SetNum(kShownCount);
  else engine::Debug::LogWarning("TestNumDisplayInSprite: no hunt count display");
  if (auto* time = timeDisplayInSprite.get()) {
    // Has to come before SetNum: it clears the digits, and would wipe the 23.5 if called
    // afterwards.
    time->Init(false);
    time->SetNum(kShownSeconds);
  } else {
    engine::Debug::LogWarning("TestNumDisplayInSprite: no race time display");
  }
}

void TestNumDisplayInSprite::Fields(engine::Archive& ar) {
  ar("numDisplayInSprite", numDisplayInSprite);
  ar("timeDisplayInSprite", timeDisplayInSprite);
}
