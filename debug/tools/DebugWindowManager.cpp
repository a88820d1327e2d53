/*
 * Writes the tutorial manager's delay count to a text label on each update, once both references
 * are bound.
 */
#include "debug/tools/DebugWindowManager.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "story/tutorial/TutorialProgressManager.h"

ENGINE_REGISTER_COMPONENT(DebugWindowManager)

void DebugWindowManager::Fields(engine::Archive& ar) {
  ar("derray", derray);
  ar("tutorialP", tutorialP);
}

void DebugWindowManager::Update() {
  if (!derray || !tutorialP) {
    // Once, not every frame.
    if (!reported_) engine::Debug::LogError("DebugWindowManager: no label or no tutorial progress manager");
    // Not reset in this class, so a reference lost later is not logged a second time.
    reported_ = true;
    return;
  }
  derray->SetText("DerrayCnt  " + engine::ToText(tutorialP->delayTimeCnt));
}
