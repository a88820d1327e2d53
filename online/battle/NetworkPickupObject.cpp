/*
 * Takes an item box out of play on every client and books its replacement. A touch enters through
 * SetOwner, which only sends the HideObject call; OnNetworkCall checks the value and HideObject
 * then does the work on each receiving client. The setOwner flag lets the first call count and
 * turns later ones into nothing, and only the client that owns the view goes on to remove the box
 * and ask for the next.
 */
#include "online/battle/NetworkPickupObject.h"

#include <cmath>

#include "engine/Archive.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "online/battle/BattleWire.h"
#include "online/battle/MultiBattleSceneManager.h"

ENGINE_REGISTER_COMPONENT(NetworkPickupObject)

void NetworkPickupObject::Fields(engine::Archive& ar) {
  int type = static_cast<int>(pickupType);
  ar("pickupType", type);
  (void)type;  // one kind only
}

void NetworkPickupObject::SetOwner(int ownerId) {
  if (setOwner) return;
  if (auto* nv = GetComponent<engine::NetworkView>()) nv->RPC(kComponent, "HideObject", net::RpcTarget::AllBuffered, {int32_t{ownerId}}, true);
}

int NetworkPickupObject::PositionFromPlace() const {
  // Boxes carry no creation data: a box stands exactly on its pop point, the same on every client.
  auto* manager = engine::FindObjectOfType<MultiBattleSceneManager>();
  if (!manager) return -1;
  const engine::Vector3 at = transform()->position();
  for (size_t i = 0; i < manager->itemPopPointArray.size(); ++i) {
    auto& p = manager->itemPopPointArray[i];
    // A box must be within 0.01 units of a point to match: 0.004 away gives that index, 0.02 away
    // gives -1. Empty slots are skipped but still counted, so the index stays that of the array.
    if (p && engine::Vector3::Distance(p->transform()->position(), at) < 0.01f) return static_cast<int>(i);
  }
  return -1;
}

void NetworkPickupObject::HideObject(int ownerId) {
  (void)ownerId;
  if (setOwner) return;
  setOwner = true;
  if (positionID < 0) positionID = PositionFromPlace();
  auto* nv = GetComponent<engine::NetworkView>();
  auto* manager = engine::FindObjectOfType<MultiBattleSceneManager>();
  // Comes before the IsMine test so that every client notes the box as taken, not just its owner.
  if (manager && nv) manager->NoteBoxTaken(positionID, nv->ownerActorNr());
  if (!nv || !nv->IsMine()) return;
  engine::Ref<MultiBattleSceneManager> scene = manager;
  // Copied now because the box may be gone when the delayed calls need its position.
  const int position = positionID;
  engine::Tweens::DelayedCall(kDestroyDelay, [ref = engine::Ref<NetworkPickupObject>(this), scene, position] {
    if (ref) {
      auto* v = ref->GetComponent<engine::NetworkView>();
      if (v && v->IsMine()) engine::NetworkService::Destroy(ref->gameObject());
    }
    const float wait = engine::Random::Range(kPopDelayMin, kPopDelayMax);
    // Outlives the box: it belongs to the scene manager.
    engine::Tweens::DelayedCall(wait, [scene, position] {
      if (scene) scene->ItemPopRequest(position);
    }, true)->SetLink(scene.get());
  }, true)->SetLink(manager);
}

bool NetworkPickupObject::OnNetworkCall(std::string_view method, const std::vector<net::Value>& args, const engine::NetworkCallInfo& info) {
  if (method != "HideObject") return false;
  int owner = 0;
  if (!battlewire::Int(args, 0, owner)) {
    battlewire::Refused("HideObject with bad values", info);
    return true;
  }
  HideObject(owner);
  return true;
}
