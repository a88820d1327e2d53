/*
 * Flies a wand bullet straight along its own forward axis. Awake hides the model and loads the
 * speed; a checked network call then leads to Init, which places, turns and shows the bullet once.
 * Touching a ghost that stops shots switches the whole object off.
 */
#include "online/battle/MultiBattleMagicBulletFiredBullet.h"

#include <cstdio>

#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "online/battle/BattleWire.h"
#include "online/battle/EnemyCollider.h"

ENGINE_REGISTER_COMPONENT(MultiBattleMagicBulletFiredBullet)

namespace {
// A vector as the developer log writes one: "(1.00, 2.00, 3.00)".
std::string VectorText(engine::Vector3 v) {
  char buf[96];
  // Very large floats can need more than 96 characters; snprintf then cuts the text short but
  // still terminates it.
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}
}  // namespace

void MultiBattleMagicBulletFiredBullet::Fields(engine::Archive& ar) {
  multiBattleItemStatus.Fields(ar);
  ar("rendererObject", rendererObject);
}

void MultiBattleMagicBulletFiredBullet::Awake() {
  if (rendererObject) rendererObject->SetActive(false);
  speed = multiBattleItemStatus.BulletVelocity;
}

void MultiBattleMagicBulletFiredBullet::Init(engine::Vector3 position, engine::Vector3 forward) {
  // A repeated call must not pull a bullet in flight back to the wand.
  if (isInitialized) return;
  isInitialized = true;
  wondPosition = position;
  wondForward = forward;
  transform()->SetPosition(position);
  // A forward of almost zero length gives no direction, so the present rotation is kept.
  if (forward.magnitude() > 1e-6f) transform()->SetRotation(engine::Quaternion::LookRotation(forward));
  if (rendererObject) rendererObject->SetActive(true);
  engine::Debug::Log("MultiBattleMagicBulletFiredBullet：" + VectorText(position) + "：" + VectorText(forward));
}

void MultiBattleMagicBulletFiredBullet::Update() {
  // This also runs before Init, but Init sets the position outright, so that hidden travel does
  // not count.
  transform()->SetPosition(transform()->position() + transform()->forward() * speed * engine::Time::deltaTime());
}

void MultiBattleMagicBulletFiredBullet::OnTriggerEnter(engine::Collider& other) {
  auto* ghost = other.gameObject()->GetComponent<EnemyCollider>();
  if (ghost && ghost->StopsShots()) gameObject()->SetActive(false);
}

bool MultiBattleMagicBulletFiredBullet::OnNetworkCall(std::string_view method, const std::vector<net::Value>& args,
                                                      const engine::NetworkCallInfo& info) {
  if (method != "Init") return false;
  auto* nv = GetComponent<engine::NetworkView>();
  engine::Vector3 p{}, f{};
  // Refusal leaves isInitialized false, so a later valid call still works.
  if (!nv || !battlewire::FromController(*nv, info) || !battlewire::Vector(args, 0, p) || !battlewire::Vector(args, 1, f)) {
    battlewire::Refused("wand bullet Init", info);
    return true;
  }
  Init(p, f);
  return true;
}
