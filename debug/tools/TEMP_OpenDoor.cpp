/*
 * Entering the trigger arms the door and restarts its frame count, and Update then spends that
 * count turning it.
 */
#include "debug/tools/TEMP_OpenDoor.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/physics/Collider.h"

ENGINE_REGISTER_COMPONENT(TEMP_OpenDoor)

void TEMP_OpenDoor::Fields(engine::Archive& ar) {
  ar("from", from);
  ar("to", to);
  ar("maxtime", maxtime);
  ar("speed", speed);
}

void TEMP_OpenDoor::Start() { startOpeningGate = false; }

void TEMP_OpenDoor::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  time = 0.0f;
  startOpeningGate = true;
  // The callback may outlive the door, so it holds a reference it can test before use.
  engine::Ref<TEMP_OpenDoor> self(this);
  engine::Tweens::DelayedCall(
      ColliderOffSeconds,
      [self] {
        if (!self) return;
        if (auto* collider = self->GetComponent<engine::Collider>()) collider->SetEnabled(false);
      },
      true)
      ->SetLink(this);
}

void TEMP_OpenDoor::Update() {
  if (!startOpeningGate || time >= maxtime) return;
  // At speed 0.1, t is 0.4 four seconds after start-up and stays at 1 from ten seconds on,
  // whenever the player enters.
  const float t = engine::Mathf::Clamp01(engine::Time::unscaledTime() * speed);
  transform()->SetRotation(engine::Quaternion::Lerp(engine::Quaternion::Euler(from), engine::Quaternion::Euler(to), t));
  time += 1.0f;
}
