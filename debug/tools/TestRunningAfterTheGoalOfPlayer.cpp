/*
 * Drives a RunningAfterTheGoal outside a race: Start creates and initialises it, and Update steps
 * it.
 */
#include "debug/tools/TestRunningAfterTheGoalOfPlayer.h"

#include "debug/tools/TestSceneObjects.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(TestRunningAfterTheGoalOfPlayer)

void TestRunningAfterTheGoalOfPlayer::Start() {
  const auto found = testscene::FindPartners("TestRunningAfterTheGoalOfPlayer", {"Player", "TargetPoint"});
  if (found.empty()) return;
  runningAfterTheGoal = std::make_unique<RunningAfterTheGoal>();
  runningAfterTheGoal->Init(found[0], found[1], kMoveVector);
}

void TestRunningAfterTheGoalOfPlayer::Update() {
  // Stays null when a partner was missing, so the pointer also tells whether Init has been called.
  if (runningAfterTheGoal) runningAfterTheGoal->UpdateFromOutside();
}
