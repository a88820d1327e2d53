/*
 * Looks up its own object's rigid body once at start; without one, `rb` stays empty and an error
 * names the object.
 */
#include "debug/tools/TestRigidbodyPlayer.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(TestRigidbodyPlayer)

void TestRigidbodyPlayer::Start() {
  rb = GetComponent<engine::Rigidbody>();
  if (!rb) engine::Debug::LogError("TestRigidbodyPlayer: \"" + gameObject()->name() + "\" has no rigid body");
  engine::Debug::Log("あいうえお");
}
