/*
 * Runs the charged lock-on as a small state machine in Update. Holding the input starts a lock-on,
 * which switches on the area collider, gives it a few frames to collect hits, then picks the
 * targets once and marks them. If the charge completes, the targets are copied to targetList and
 * isFire is raised; releasing the input earlier cancels. Init must run first, because it finds the
 * camera, ghosts, collider, gauge and markers that the later steps use.
 */
#include <algorithm>
#include <cmath>

#include "core/audio/AudioManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/state/InputManager.h"
#include "engine/Archive.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/FilledImage.h"
#include "engine/render/Renderer.h"
#include "online/battle/BattleWire.h"
#include "online/battle/EnemyCollider.h"
#include "core/masterdata/MultiBattleItemStatus.h"
#include "online/battle/MultiBattleLockOnCollider.h"
#include "online/battle/MultiBattleLockOnGuidedBullet.h"
#include "online/battle/MultiBattleLockOnGuidedBulletManager.h"
#include "online/battle/MultiBattleLockOnManager.h"
#include "online/battle/MultiBattleLockOnMarker.h"

ENGINE_REGISTER_COMPONENT(MultiBattleLockOnManager)

using engine::GameObject;

namespace {

// Searches below root by exact name, never returning root itself. A null root gives null, so the
// result of a failed Find can be passed straight in.
GameObject* Descendant(GameObject* root, const std::string& name) {
  GameObject* found = nullptr;
  if (!root) return nullptr;
  root->VisitHierarchy(true, [&](GameObject* go) {
    if (go != root && go->name() == name) found = go;
    return found == nullptr;
  });
  return found;
}

void Show(const engine::Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

void MultiBattleLockOnManager::Fields(engine::Archive& ar) { multiBattleItemStatus.Fields(ar); }

void MultiBattleLockOnManager::Init(GameObject* playerObject) {
  player = playerObject;
  camera = nullptr;
  if (InputManager* input = GameInstance::InputManager(); input && input->cameraTransform) camera = input->cameraTransform->gameObject();
  // The main camera is the fallback when the input manager offers no camera transform.
  if (!camera)
    if (auto* cam = engine::Camera::main()) camera = cam->gameObject();
  allEnemyList.clear();
  engine::ForEachObjectInScenes(false, [&](GameObject* go) {
    // The list is a snapshot of the objects found during this call; Update does not refresh it.
    if (go->name().find("PF_MultiplayerEnemy") != std::string::npos) allEnemyList.push_back(go);
    return true;
  });
  if (GameObject* parent = GameObject::Find("PF_MulitBattleLockOnColliderParent")) {
    if (camera) {
      // Hanging the collider's parent on the camera at offset zero makes the lock-on area move
      // with the head.
      parent->transform()->SetParent(camera->transform(), true);
      parent->transform()->SetLocalPosition({0, 0, 0});
    }
    if (GameObject* c = Descendant(parent, "PF_MulitBattleLockOnCollider")) {
      lockOnCollider = c->GetComponent<MultiBattleLockOnCollider>();
      c->SetActive(false);
    }
  }
  chargeGauge = GameObject::Find("ChargeGauge");
  if (GameObject* circle = Descendant(chargeGauge.get(), "ChargeGaugeCircle")) {
    chargeGaugeCircleImage = circle->GetComponent<engine::FilledImage>();
    if (chargeGaugeCircleImage) chargeGaugeCircleImage->SetFillAmount(0);
  }
  lockOnMarkerList.clear();
  if (GameObject* canvas = Descendant(GameObject::Find("LockOnMarker"), "Canvas")) {
    for (engine::Transform* child : canvas->transform()->children()) {
      lockOnMarkerList.push_back(child->gameObject());
      // The camera has to be settled before this loop, because each marker receives it here.
      if (auto* m = child->gameObject()->GetComponent<MultiBattleLockOnMarker>()) m->camera = camera;
      child->gameObject()->SetActive(false);
    }
  }
  upperLimitForLockOn = static_cast<int>(std::trunc(multiBattleItemStatus.UpperLimitForLockOn));
}

void MultiBattleLockOnManager::ShowCircle(bool on) {
  if (chargeGaugeCircleImage) chargeGaugeCircleImage->gameObject()->SetActive(on);
}

void MultiBattleLockOnManager::Update() {
  const float dt = engine::Time::deltaTime();
  if (isLockOn) {
    // The count starts at 0 and grows once per Update, so this runs in the third Update after
    // StartLockOn, when the collider has had time to report hits. The count then moves past 2 or
    // is reset, so targets are picked once per lock-on.
    if (elapseFrameSinceStartLockOn == FRAME_FOR_LOCK_ON_COLLIDER_IS_VALID) {
      GetEnemyInLockOnArea();
      ShowCircle(true);
      ShowLockOnMarker();
      if (lockOnCollider) lockOnCollider->gameObject()->SetActive(false);
    }
    if (elapseTimeSinceStartLockOn >= COMPLETE_LOCK_ON_CHARGE_TIME_NUM) {
      targetList = enemyInLockOnAreaList;
      // Raised even when no ghost was caught; targetList is then empty.
      isFire = true;
      EndLockOn();
      elapsedTimeSinceFire = 0;
    } else {
      ++elapseFrameSinceStartLockOn;
      elapseTimeSinceStartLockOn += dt;
      if (chargeGaugeCircleImage) chargeGaugeCircleImage->SetFillAmount(elapseTimeSinceStartLockOn / COMPLETE_LOCK_ON_CHARGE_TIME_NUM);
    }
  } else {
    elapsedTimeSinceFire += dt;
  }
  if (isInputLockOnTrigger) {
    // Holding the input through a volley cannot start another: isReadyToLockOn was cleared at the
    // start and comes back only after a release.
    if (!isLockOn && isReadyToLockOn) {
      isReadyToLockOn = false;
      StartLockOn();
    }
  } else if (isLockOn) {
    EndLockOn();
  }
  // The wait counts from the last volley, not from a cancelled charge. After an early release
  // elapsedTimeSinceFire is still at 5 or more, so readiness returns in the same Update.
  if (!isInputLockOnTrigger && !isLockOn && elapsedTimeSinceFire >= FIRE_INTERVAL_TIME) isReadyToLockOn = true;
}

void MultiBattleLockOnManager::StartLockOn() {
  if (auto* audio = GameInstance::AudioManager().get()) audio->PlayAmbient(AudioContainerType::MasterScene, 19, 0.5f);
  isLockOn = true;
  if (lockOnCollider) {
    lockOnCollider->gameObject()->SetActive(true);
    // Drops the hits of the previous lock-on, which would otherwise count as touched now.
    lockOnCollider->hitObjectList.clear();
  }
}

// Serves both a finished charge and a cancelled one. It resets the frame and time counts for the
// next lock-on but leaves targetList alone, so the volley's targets survive.
void MultiBattleLockOnManager::EndLockOn() {
  if (auto* audio = GameInstance::AudioManager().get()) audio->StopAmbient(AudioContainerType::MasterScene, 19);
  isLockOn = false;
  elapseFrameSinceStartLockOn = 0;
  elapseTimeSinceStartLockOn = 0;
  if (chargeGaugeCircleImage) chargeGaugeCircleImage->SetFillAmount(0);
  ShowCircle(false);
  for (auto& m : lockOnMarkerList) Show(m, false);
  if (lockOnCollider) lockOnCollider->gameObject()->SetActive(false);
}

bool MultiBattleLockOnManager::VisibleToACamera(GameObject* go) {
  if (!go) return false;
  auto* r = go->GetComponent<engine::Renderer>();
  if (!r || !r->isVisible()) return false;
  const engine::Bounds b = r->bounds();
  for (engine::Camera* cam : engine::Camera::allCameras()) {
    if (!cam->isActiveAndEnabled()) continue;
    bool inside = true;
    for (const engine::Plane& p : cam->FrustumPlanes()) {
      // The box's corner furthest along the plane's normal.
      const engine::Vector3 n = p.normal;
      const engine::Vector3 far{n.x >= 0 ? b.max().x : b.min().x, n.y >= 0 ? b.max().y : b.min().y, n.z >= 0 ? b.max().z : b.min().z};
      // If even this corner lies behind one plane, the whole box does. For a plane facing +z at z
      // = 0.3, a box reaching z = 0.1 gives -0.2 and is out; one reaching 0.5 gives 0.2 and goes
      // on to the next plane.
      if (p.GetDistanceToPoint(far) < 0) {
        inside = false;
        break;
      }
    }
    if (inside) return true;
  }
  return false;
}

void MultiBattleLockOnManager::GetEnemyInLockOnArea() {
  enemyInCameraList.clear();
  for (auto& g : allEnemyList) {
    if (!g) continue;
    // Stays null for a ghost with no renderer below its root, and VisibleToACamera then answers
    // false.
    GameObject* withRenderer = nullptr;
    g->VisitHierarchy(false, [&](GameObject* go) {
      if (go != g.get() && go->GetComponent<engine::Renderer>()) withRenderer = go;
      return withRenderer == nullptr;
    });
    if (VisibleToACamera(withRenderer)) enemyInCameraList.push_back(g);
  }
  std::vector<engine::Ref<GameObject>> inArea;
  for (auto& g : enemyInCameraList) {
    // A ghost counts as hit when a recorded parent bears its name. Repeated entries only set the
    // flag again, so the ghost is added once.
    bool hit = false;
    if (lockOnCollider)
      for (auto& h : lockOnCollider->hitObjectList) hit = hit || (h && h->name() == g->name());
    if (hit) inArea.push_back(g);
  }
  const engine::Vector3 from = camera ? camera->transform()->position() : engine::Vector3{};
  // Nearest first, so that the cut below drops the furthest; ghosts at equal distance keep their
  // order. Without a camera, distances are taken from the origin.
  std::stable_sort(inArea.begin(), inArea.end(), [&](auto& a, auto& b) {
    return engine::Vector3::Distance(from, a->transform()->position()) < engine::Vector3::Distance(from, b->transform()->position());
  });
  // With a limit of 2 and five ghosts, the two nearest remain. Zero or less is handled first,
  // because a negative limit would turn into a huge size_t.
  if (upperLimitForLockOn <= 0) inArea.clear();
  else if (inArea.size() > static_cast<size_t>(upperLimitForLockOn)) inArea.resize(static_cast<size_t>(upperLimitForLockOn));
  enemyInLockOnAreaList = inArea;
}

void MultiBattleLockOnManager::ShowLockOnMarker() {
  // The nearest ghost gets the first marker. Ghosts beyond the number of markers go unmarked but
  // remain targets.
  for (size_t i = 0; i < enemyInLockOnAreaList.size() && i < lockOnMarkerList.size(); ++i) {
    auto& marker = lockOnMarkerList[i];
    if (!marker || !enemyInLockOnAreaList[i]) continue;
    // Moved before it is switched on, so the marker does not appear at its previous place.
    marker->transform()->SetPosition(enemyInLockOnAreaList[i]->transform()->position());
    marker->SetActive(true);
    if (auto* m = marker->GetComponent<MultiBattleLockOnMarker>()) {
      m->isLockOn = true;
      m->targetObject = enemyInLockOnAreaList[i];
    }
  }
}
