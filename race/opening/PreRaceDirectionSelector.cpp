/*
 * Flies the racers in to their raised grid points before the start. Init builds a three-point path
 * per racer, parks a cart at its beginning and keeps the arrival point; StartCPUMove then gives
 * the carts their speed. LateUpdate copies cart positions to the racers, marks those that have
 * arrived and sets the manager's isCPUReady. Init must run before StartCPUMove, since it resets
 * cart speeds to 0, and needs the racers on their grid points, since the paths are built from
 * their current transforms.
 */
#include "race/opening/PreRaceDirectionSelector.h"

#include <algorithm>

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "race/opening/PreRaceDirectionManager.h"
#include "race/racers/SingleRaceCPU.h"
#include "race/racers/SingleRacePartner.h"

ENGINE_REGISTER_COMPONENT(PreRaceDirectionSelector)

void PreRaceDirectionSelector::Fields(engine::Archive& ar) {
  ar("smoothPathArray", smoothPathArray);
  ar("cartArray", cartArray);
}

void PreRaceDirectionSelector::Init(engine::Transform* cpu1, engine::Transform* cpu2, engine::Transform* cpu3,
                                    float levitateHight, PreRaceDirectionManager* manager, bool isHunt,
                                    int npcCount) {
  // The mark and start-position arrays hold three entries, so the count is clamped before it
  // indexes them.
  numOfNPCInThisRace = std::clamp(npcCount, 0, 3);
  preRaceManager = manager;
  GameManager* gm = GameInstance::GameManager();
  const std::string scene = gm ? std::string(engine::EnumName(gm->currentChildSceneType)) : std::string();
  // A prefix test: rfind may match at position 0 only, so scene names with a suffix after 14 count
  // too.
  isStage14Mode = scene.rfind("SC_SinglePlayer_Map_14", 0) == 0;
  cpuTransformArray = {cpu1, cpu2, cpu3};
  partnerArray.clear();
  for (int i = 0; i < numOfNPCInThisRace; ++i) {
    engine::Transform* cpu = cpuTransformArray[i].get();
    engine::SmoothPath* path = i < static_cast<int>(smoothPathArray.size()) ? smoothPathArray[i].get() : nullptr;
    if (!cpu || !path) {
      engine::Debug::LogError(engine::Format("PreRaceDirectionSelector: racer {0} has no racer or no path", i + 1));
      isCPUMark[i] = true;  // nothing to wait for
      continue;
    }
    cpuStartPosition[i] = cpu->position() + engine::Vector3(0, levitateHight, 0);
    const int b = engine::Random::Range(-20, -10);  // -20 .. -11
    const float h = levitateHight;
    // With h = 3 and b = -15 the local points are (0, 6, -30), (0, 4.5, -22.5) and (0, 3, 0): the
    // racer starts high and behind, then sinks to its raised grid point.
    std::vector<engine::SmoothPath::Waypoint> points = {
        {cpu->TransformPoint(engine::Vector3(0, 2 * h, 2.0f * b)), 0},
        {cpu->TransformPoint(engine::Vector3(0, 1.5f * h, 1.5f * b)), 0},
        {cpu->TransformPoint(engine::Vector3(0, h, 0)), 0},
    };
    // The path object's own transform stays at the origin: way points are world positions.
    path->transform()->SetPositionAndRotation(engine::Vector3(), engine::Quaternion::identity());
    path->SetWaypoints(points);
    if (i < static_cast<int>(cartArray.size()))
      if (engine::DollyCart* cart = cartArray[i].get()) {
        cart->path = path;
        cart->position = 0;
        cart->speed = 0;
        cart->Place();
      }
    if (!isHunt) {
      SingleRaceCPU* racer = cpu->gameObject()->GetComponent<SingleRaceCPU>();
      SingleRacePartner* partner = racer ? racer->partner.get() : nullptr;
      if (partner) {
        if (engine::GameObject* target = partner->targetObject.get())
          target->transform()->SetLocalPosition(
              engine::Vector3(2, static_cast<float>(engine::Random::Range(-1, 1)), 0));
        // Stage 14 has no flight here: racer and partner are put on the last way point at once,
        // and LateUpdate does not follow the cart.
        if (isStage14Mode) {
          partner->transform()->SetPosition(points[2].position);
          cpu->SetPosition(points[2].position);
        } else {
          partner->transform()->SetPosition(points[0].position);
        }
        partnerArray.emplace_back(partner);
      }
    }
  }
  // The callback runs after Init has returned, so it holds a Ref and checks it rather than using a
  // raw this.
  engine::Ref<PreRaceDirectionSelector> self(this);
  engine::Tweens::DelayedCall(
      kPartnerReleaseDelay,
      [self] {
        PreRaceDirectionSelector* me = self.get();
        if (!me) return;
        for (auto& p : me->partnerArray)
          if (SingleRacePartner* partner = p.get()) {
            partner->UpdatePositionOfPreviousFrameOfTargetObjectParent();
            partner->ChangeState(SingleRacePartnerState::SUCK_TO_TARGET_POSITION);
          }
      },
      true)
      ->SetLink(this);
  isInit = true;
}

void PreRaceDirectionSelector::LateUpdate() {
  if (!isInit) return;
  for (int i = 0; i < numOfNPCInThisRace; ++i) {
    if (isCPUMark[i]) continue;
    engine::Transform* cpu = cpuTransformArray[i].get();
    if (!cpu) {
      isCPUMark[i] = true;
      continue;
    }
    if (!isStage14Mode && i < static_cast<int>(cartArray.size()))
      if (engine::DollyCart* cart = cartArray[i].get()) cpu->SetPosition(cart->transform()->position());
    // A marked racer is skipped from the next frame on, so it stops following its cart wherever it
    // came within 1 unit of the point, not exactly on it.
    if (engine::Vector3::Distance(cpu->position(), cpuStartPosition[i]) < kArrivalDistance) isCPUMark[i] = true;
  }
  // The first slot alone decides; with no racers the selector is ready at once.
  if (numOfNPCInThisRace == 0 || isCPUMark[0]) ReadyToStartRace();
}

void PreRaceDirectionSelector::ReadyToStartRace() {
  if (PreRaceDirectionManager* m = preRaceManager.get()) m->isCPUReady = true;
}

void PreRaceDirectionSelector::StartCPUMove(float speed) {
  for (auto& c : cartArray)
    if (engine::DollyCart* cart = c.get()) cart->speed = speed;
}

// Sets no marks itself: the carts go at 50 and readiness still comes from the distance check in
// LateUpdate.
void PreRaceDirectionSelector::ForceReadyCPU() { StartCPUMove(kForcedSpeed); }

// Paths of 12, 30 and 25 give 30; with no racers or no paths the result is 0, so a caller must not
// divide by it unchecked.
float PreRaceDirectionSelector::GetRepresentativeCPUPathLength() const {
  float longest = 0;
  for (int i = 0; i < numOfNPCInThisRace && i < static_cast<int>(smoothPathArray.size()); ++i)
    if (engine::SmoothPath* p = smoothPathArray[i].get()) longest = std::max(longest, p->PathLength());
  return longest;
}
