/*
 * Runs one networked attack from the moment it is handed to a player until it is removed. The
 * hand-over loads the tuning values, then branches on the attack type: bombs and lasers animate on
 * every client, while lock-on and magic bullet attacks act only on the owner's client, which sends
 * the aim to all by RPC. Each branch ends in a delayed DestroyIfMine, so the owner's client alone
 * asks for the network removal. Timers and tweens are linked to the component, and delayed
 * callbacks check their reference before using it.
 */
#include "online/battle/NetworkAttackObject.h"

#include <cmath>

#include "core/audio/AudioManager.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/Archive.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/physics/MeshCollider.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/render/Renderer.h"
#include "online/battle/BattleWire.h"
#include "online/battle/MultiBattleLockOnManager.h"
#include "online/battle/MultiBattleMagicBulletManager.h"

ENGINE_REGISTER_COMPONENT(NetworkAttackObject)

using engine::Vector3;

void NetworkAttackObject::Fields(engine::Archive& ar) {
  int type = static_cast<int>(attackType);
  ar("attackType", type);
  // A number outside the enum is ignored and the previous type stays.
  if (engine::EnumIsDefined(static_cast<AttackType>(type))) attackType = static_cast<AttackType>(type);
  multiBattleItemStatus.Fields(ar);
}

int NetworkAttackObject::OwnerActorNr() const {
  auto* nv = GetComponent<engine::NetworkView>();
  return nv ? nv->ownerActorNr() : 0;
}

void NetworkAttackObject::SetAttackObjectStatus() {
  const auto& r = multiBattleItemStatus;
  // Damage drops its fraction, so 2.9 becomes 2.
  Damege = static_cast<int>(std::trunc(r.Damage));
  bombSizeNum = r.BombSizeNum;
  laserTopRadiusNum = r.LaserTopRadiusNum;
  laserBottomRadiusNum = r.LaserBottomRadiusNum;
  laserLengthNum = r.LaserLengthNum;
  effectTimeNum = r.EffectTimeNum;
  timeToCompleteReloadNum = r.TimeToCompleteReloadNum;
  bulletVelocity = r.BulletVelocity;
  bulletSize = r.BulletSize;
  UpperLimitForLockOn = r.UpperLimitForLockOn;
}

void NetworkAttackObject::Start() {
  // The hand-over may call this before the engine does. A second run would copy the settings again
  // and overwrite the effectTimeNum that the hand-over has changed.
  if (started_) return;
  started_ = true;
  SetAttackObjectStatus();
}

void NetworkAttackObject::DestroyIfMine() {
  auto* nv = GetComponent<engine::NetworkView>();
  if (nv && nv->IsMine()) engine::NetworkService::Destroy(gameObject());
}

// Builds a closed tube from y = 0 down to y = -length, with separate radii at its two ends. Each
// of the 21 slices adds four vertices: top centre, top rim, bottom rim, bottom centre. That makes
// 84 vertices and 20 × 12 = 240 indices.
std::shared_ptr<engine::Mesh> NetworkAttackObject::BuildLaserMesh(float top, float bottom, float length) {
  auto mesh = std::make_shared<engine::Mesh>("LaserMesh");
  // Slice 20 lies at a full turn, on top of slice 0, but has its own vertices so that u can reach
  // 1 at the seam instead of jumping back to 0.
  for (int k = 0; k <= 20; ++k) {
    const float a = static_cast<float>(k) * 0.31415927f;
    const float c = std::cos(a), s = std::sin(a);
    const float u = 0.05f * static_cast<float>(k);
    mesh->vertices.push_back({0, 0, 0});
    mesh->uv.push_back({0.025f + u, 1});
    mesh->vertices.push_back({top * c, 0, top * s});
    mesh->uv.push_back({u, 0.8f});
    mesh->vertices.push_back({bottom * c, -length, bottom * s});
    mesh->uv.push_back({u, 0.2f});
    mesh->vertices.push_back({0, -length, 0});
    mesh->uv.push_back({0.025f + u, 0});
  }
  for (int k = 0; k < 20; ++k) {
    const int c = 4 * k;
    // Joins a slice to the next, whose vertices start at c + 4: one top cap triangle, two for the
    // side, one bottom cap triangle. The last slice has c = 76 and reaches index 82, within the 84
    // vertices.
    mesh->triangles.insert(mesh->triangles.end(), {c, c + 5, c + 1, c + 1, c + 5, c + 2, c + 2, c + 5, c + 6, c + 2, c + 6, c + 3});
  }
  mesh->RecalculateBounds();
  return mesh;
}

void NetworkAttackObject::MakeLaserMesh() {
  auto mesh = BuildLaserMesh(laserTopRadiusNum, laserBottomRadiusNum, laserLengthNum);
  if (auto* r = gameObject()->GetComponentInChildren<engine::Renderer>(true)) r->SetSharedMesh(mesh);
  // The same mesh is the beam's trigger, so the laser hits along its whole volume.
  if (auto* c = GetComponent<engine::MeshCollider>()) c->sharedMesh = mesh;
}

void NetworkAttackObject::OnOwnershipTransferred(engine::NetworkView& view, int previousOwner) {
  (void)previousOwner;
  // An owner of 0 returns without setting the flag, so a later transfer to a player still starts
  // the attack. After that, further transfers change nothing.
  if (handedOver_ || view.ownerActorNr() == 0) return;
  handedOver_ = true;
  // The sizes and times used below must be loaded before any branch reads them.
  Start();
  engine::Transform* t = transform();
  const bool mine = view.IsMine();
  auto destroyLater = [this](float seconds) {
    engine::Tweens::DelayedCall(seconds, [ref = engine::Ref<NetworkAttackObject>(this)] {
      if (ref) ref->DestroyIfMine();
    }, true)->SetLink(this);
  };
  switch (attackType) {
    case AttackType::Bomb: {
      t->SetLocalScale({0, 0, 0});
      engine::Tweens::To([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); },
                         Vector3{bombSizeNum, bombSizeNum, bombSizeNum}, 0.2f)->SetLink(this);
      // Counts from the same moment as the growth, so an effect time of 1 leaves 0.8 seconds at
      // full size. Every client shrinks its copy to nothing, whether or not it may destroy it.
      engine::Tweens::DelayedCall(effectTimeNum, [ref = engine::Ref<NetworkAttackObject>(this)] {
        if (!ref) return;
        ref->transform()->SetLocalScale({0, 0, 0});
        ref->DestroyIfMine();
      }, true)->SetLink(this);
      break;
    }
    case AttackType::Laser: {
      if (auto* audio = GameInstance::AudioManager().get()) audio->PlaySE_2D(AudioContainerType::MasterScene, "SE_MPBattle_Item_Laser", 0.5f);
      if (mine) {
        engine::Debug::Log("targetView.IsMine");
        if (engine::GameObject* wand = engine::GameObject::Find("SM_Wand")) {
          // Parenting borrows the wand's pose, and the -90 degree turn points the beam's -Y along
          // the wand's +Z. Detaching with the world pose kept leaves the beam where it was fired
          // instead of following the wand.
          t->SetParent(wand->transform(), false);
          t->SetLocalPosition({0, 0, 0});
          t->SetLocalEulerAngles({-90, 0, 0});
          t->SetParent(nullptr, true);
        }
      }
      // Starts at full length with no width; the tween then widens it. With the 0.5 second opening
      // and 0.15 second closing, an effect time of 2 lasts about 2.65 seconds.
      t->SetLocalScale({0, 1, 0});
      MakeLaserMesh();
      const float stay = effectTimeNum;
      engine::Tweens::To([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, Vector3{1, 1, 1}, 0.5f)
          ->SetLink(this)
          .OnComplete([ref = engine::Ref<NetworkAttackObject>(this), stay] {
            engine::Tweens::DelayedCall(stay, [ref] {
              if (!ref) return;
              engine::Transform* tt = ref->transform();
              engine::Tweens::To([tt] { return tt->localScale(); }, [tt](Vector3 v) { tt->SetLocalScale(v); }, Vector3{0, 1, 0}, 0.15f)
                  ->SetLink(ref.get())
                  .OnComplete([ref] {
                    if (ref) ref->DestroyIfMine();
                  });
            }, true)->SetLink(ref.get());
          });
      break;
    }
    case AttackType::LockOn: {
      // Only the owner's client goes on, so the RPC is sent once rather than once per client.
      if (!mine) break;
      effectTimeNum = kHolderLifeSeconds;
      Vector3 from{};
      net::Vec3Array targets;
      if (auto* lockOn = engine::FindObjectOfType<MultiBattleLockOnManager>()) {
        if (lockOn->camera) from = lockOn->camera->transform()->position();
        for (auto& target : lockOn->targetList)
          if (target) targets.push_back(battlewire::ToWire(target->transform()->position()));
      }
      // Sent even when the target list is empty. Being buffered, it also reaches players who join
      // later while the object exists.
      view.RPC("MultiBattleLockOnGuidedBulletManager", "Init", net::RpcTarget::AllBuffered, {battlewire::ToWire(from), targets});
      destroyLater(kHolderLifeSeconds);
      break;
    }
    case AttackType::MagicBullet: {
      if (!mine) break;
      effectTimeNum = kHolderLifeSeconds;
      // Without a bullet manager the shot starts at the origin and flies along +Z.
      Vector3 at{}, forward{0, 0, 1};
      if (auto* shot = engine::FindObjectOfType<MultiBattleMagicBulletManager>()) {
        at = shot->wondPosition;
        forward = shot->wondForward;
      }
      view.RPC("MultiBattleMagicBulletFiredBullet", "Init", net::RpcTarget::AllBuffered, {battlewire::ToWire(at), battlewire::ToWire(forward)});
      destroyLater(kHolderLifeSeconds);
      break;
    }
    default: break;
  }
}
