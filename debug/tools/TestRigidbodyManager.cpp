/*
 * Runs a small state machine on a rigid body: waiting, held still, then released at the exit.
 * Start fills both references or neither, and Update does nothing without them or once the warp is
 * over.
 */
#include "debug/tools/TestRigidbodyManager.h"

#include "debug/tools/TestSceneObjects.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"

ENGINE_REGISTER_COMPONENT(TestRigidbodyManager)

void TestRigidbodyManager::Start() {
  const auto found = testscene::FindPartners("TestRigidbodyManager", {"Player", "WarpExit"});
  if (found.empty()) return;
  auto* body = found[0]->GetComponent<engine::Rigidbody>();
  if (!body) {
    engine::Debug::LogError("TestRigidbodyManager: \"Player\" has no rigid body; it stays idle");
    return;
  }
  player = body;
  warpExit = found[1]->transform();
}

void TestRigidbodyManager::Update() {
  if (!player || !warpExit || isWarped) return;
  if (isWarping) player->velocity = engine::Vector3::zero();
  // One clock from the scene's start: the warp begins at 0.5 s and ends at 2 s.
  time += engine::Time::deltaTime();
  // The speed must be read before the body is first stopped, which happens in the next Update.
  // With 0.02 s frames, a clock at 0.49 s goes to 0.51 s and the warp begins.
  if (!isWarping && time >= kWarpStart) {
    speed = player->speed();
    exitDirection = warpExit->forward();
    isWarping = true;
  }
  if (isWarping && time >= kWarpEnd) {
    isWarping = false;
    isWarped = true;
    engine::Transform* body = player->transform();
    // The exit's position is read now, but its direction is the one kept from the warp's
    // beginning.
    body->SetPosition(warpExit->position());
    player->velocity = exitDirection * speed;
    body->SetForward(exitDirection);
  }
}
