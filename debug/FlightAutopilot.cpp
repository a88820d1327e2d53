#include "debug/FlightAutopilot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/ghosts/SinglePlayBattleGhostManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/save/SaveDataManager.h"
#include "core/state/InputManager.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/vr/VRRuntime.h"
#include "flight/magic/PlayerMagicManager.h"
#include "race/course/PassPoint.h"
#include "race/racers/SingleRaceCPU.h"
#include "race/scene/SingleRaceSceneManager.h"

using engine::Quaternion;
using engine::Vector3;
using engine::VRButton;
using engine::VRHand;
using engine::VRRuntime;

ENGINE_REGISTER_COMPONENT(FlightAutopilot)

namespace {

// Where a person holds things, in the headset's tracking space.
constexpr Vector3 kStandingHead{0.0f, 1.55f, 0.0f};
constexpr Vector3 kBroomHand{-0.15f, 1.0f, 0.35f};
constexpr Vector3 kWandHand{0.2f, 1.05f, 0.3f};
constexpr float kDeg = 57.29578f;

// Yaw and pitch (degrees, as Euler y and x) that turn forward onto `dir` (a unit vector).
Quaternion Facing(Vector3 dir) {
  const float yaw = std::atan2(dir.x, dir.z) * kDeg;
  const float pitch = -std::asin(engine::Mathf::Clamp(dir.y, -1.0f, 1.0f)) * kDeg;
  return Quaternion::Euler(pitch, yaw, 0.0f);
}

VRHand HandOf(InputManager::DominantHand hand) {
  return hand == InputManager::DominantHand::Left ? VRHand::Left : VRHand::Right;
}

}  // namespace

FlightAutopilot* FlightAutopilot::Install(uint32_t seed) {
  engine::GameObject* go = engine::GameObject::Find(kObjectName);
  if (!go) {
    // Under the game manager, in the instance scene, which outlives every scene change.
    GameManager* gm = GameInstance::GameManager();
    go = engine::GameObject::Create(kObjectName, gm ? gm->transform() : nullptr);
  }
  FlightAutopilot* pilot = go->GetComponent<FlightAutopilot>();
  if (!pilot) pilot = go->AddComponent<FlightAutopilot>();
  // A fork has two or three branches: room for them now keeps the first fork of a race from
  // allocating in the middle of it.
  pilot->forkCandidates_.reserve(8);
  pilot->SetSeed(seed);
  engine::Debug::Log("FlightAutopilot: driving with seed " + std::to_string(seed));
  return pilot;
}

void FlightAutopilot::SetSeed(uint32_t seed) { rng_.seed(seed); }

float FlightAutopilot::Jitter(float amplitude) {
  std::uniform_real_distribution<float> d(-amplitude, amplitude);
  return d(rng_);
}

void FlightAutopilot::Stand() {
  VRRuntime::SetHeadPose(kStandingHead, Quaternion::identity());
  VRRuntime::SetControllerPose(VRHand::Left, kBroomHand, Quaternion::identity());
  VRRuntime::SetControllerPose(VRHand::Right, kWandHand, Quaternion::identity());
  VRRuntime::ReleaseAll();
}

void FlightAutopilot::Update() {
  // The race of the current scene, found again after every scene change.
  if (!race_) {
    race_ = engine::FindObjectOfType<SingleRaceSceneManager>();
    driving_ = false;
    stopped_ = false;
    crouched_ = false;
    raceTime_ = 0.0f;
    lookWorld_ = {};
  }
  SingleRaceSceneManager* race = race_.get();
  if (!race || !race->isInit) {
    Stand();
    return;
  }
  if (race->isRaceEnd) {
    if (!stopped_) {
      stopped_ = true;
      driving_ = false;
      engine::Debug::Log("FlightAutopilot: the race has ended; hands off");
      Stand();
    }
    return;
  }
  Drive(*race);
}

void FlightAutopilot::Drive(SingleRaceSceneManager& race) {
  GameManager* gm = GameInstance::GameManager();
  engine::GameObject* rig = gm ? gm->PlayerObject.get() : nullptr;
  if (!rig) return;
  const Quaternion rigRotation = rig->transform()->rotation();

  // Before the start: stand with the broom straight ahead, so the start-dash window is met by
  // crouching just after the signal, as a person reacting to it would.
  if (!race.isRaceStart) {
    VRRuntime::SetHeadPose(kStandingHead, Quaternion::identity());
    VRRuntime::SetControllerPose(VRHand::Left, kBroomHand, Quaternion::identity());
    VRRuntime::SetControllerPose(VRHand::Right, kWandHand, Quaternion::identity());
    startDelay_ = 0.05f + std::abs(Jitter(0.15f));
    return;
  }
  raceTime_ += engine::Time::deltaTime();
  if (!driving_) {
    driving_ = true;
    engine::Debug::Log("FlightAutopilot: the race is on");
  }
  if (!crouched_ && raceTime_ >= startDelay_) crouched_ = true;
  const float startHeight = GameInstance::SaveDataManager() ? GameInstance::SaveDataManager()->GetStartHeadHight() : 1.2f;
  headPosition_ = crouched_ ? Vector3{0.0f, std::min(1.0f, startHeight - 0.15f), 0.05f} : kStandingHead;
  Look(race, rigRotation);
  Steer(race, rigRotation);
  UseWand(race, rigRotation);
}

Vector3 FlightAutopilot::SmoothedLook(Vector3 look, Vector3 heading, float dt, float timeConstant) {
  if (heading.sqrMagnitude() < 1e-8f) return look;
  heading = heading.normalized();
  if (look.sqrMagnitude() < 1e-8f) return heading;
  look = look.normalized();
  const float k = timeConstant > 0.0f ? 1.0f - std::exp(-dt / timeConstant) : 1.0f;
  // Turned about the axis between the two, a share of the angle a step, so the look keeps its
  // length and gets round even from straight behind (where the axis is taken upright).
  const float angle = std::acos(engine::Mathf::Clamp(Vector3::Dot(look, heading), -1.0f, 1.0f));
  Vector3 axis = Vector3::Cross(look, heading);
  if (axis.sqrMagnitude() < 1e-8f) {
    if (angle < 1e-3f) return heading;
    axis = std::fabs(look.y) < 0.9f ? Vector3::up() : Vector3::right();
    axis = Vector3::Cross(Vector3::Cross(look, axis), look);
  }
  axis = axis.normalized();
  const float turn = angle * k, c = std::cos(turn), sn = std::sin(turn);
  // Rodrigues' rotation of `look` about `axis`.
  const Vector3 turned = look * c + Vector3::Cross(axis, look) * sn + axis * (Vector3::Dot(axis, look) * (1.0f - c));
  return turned.normalized();
}

void FlightAutopilot::Look(SingleRaceSceneManager& race, Quaternion rigRotation) {
  // A person looks where they fly, not along the body: the broom goes where the broom hand
  // points, and the body only turns after it.
  engine::GameObject* player = race.player.get();
  Vector3 heading = player ? player->transform()->forward() : rigRotation * Vector3::forward();
  if (player)
    if (auto* body = player->GetComponent<engine::Rigidbody>(); body && body->velocity.sqrMagnitude() > 1.0f)
      heading = body->velocity;
  lookWorld_ = SmoothedLook(lookWorld_, heading, engine::Time::deltaTime(), kLookTimeConstant);
  Vector3 local = Quaternion::Inverse(rigRotation) * lookWorld_;
  // Climbs and dives are looked at only partly, as a rider keeps the horizon in view.
  local.y = engine::Mathf::Clamp(local.y * 0.5f, -0.5f, 0.5f);
  if (local.sqrMagnitude() < 1e-6f) local = Vector3::forward();
  VRRuntime::SetHeadPose(headPosition_, Facing(local.normalized()));
}

void FlightAutopilot::Steer(SingleRaceSceneManager& race, Quaternion rigRotation) {
  InputManager* input = GameInstance::InputManager();
  const VRHand broomHand = input && input->dominantHand == InputManager::DominantHand::Left ? VRHand::Right : VRHand::Left;
  engine::GameObject* player = race.player.get();
  PassPoint* target = race.playerTargetPassPoint.get();
  // At a fork the race waits for the player to cross one of the branches' first points: pick
  // one per fork (the variation the seed repeats) and fly through it.
  if (race.isPlayerNoTargetPassPointMode) {
    std::vector<PassPoint*>& candidates = forkCandidates_;
    candidates.clear();
    for (const auto& c : race.targetPassPointInPlayerNoTargetPassPointModeList)
      if (PassPoint* p = c.get()) candidates.push_back(p);
    if (!candidates.empty()) {
      if (!forkChoice_ || std::find(candidates.begin(), candidates.end(), forkChoice_.get()) == candidates.end())
        forkChoice_ = candidates[std::uniform_int_distribution<size_t>(0, candidates.size() - 1)(rng_)];
      target = forkChoice_.get();
    }
  }
  if (!player || !target) return;

  const Vector3 from = player->transform()->position();
  Vector3 aim = target->transform()->position();
  const float toTarget = Vector3::Distance(from, aim);
  // Near the target, aim between it and the point after it so the broom turns in time.
  // Links run both ways along a section: the point after is the one ahead of the target's plane.
  if (toTarget < lookAheadDistance) {
    PassPoint* next = nullptr;
    float ahead = 0.0f;
    for (const auto& edge : target->edgesTo)
      if (PassPoint* p = edge.get()) {
        const float z = Vector3::Dot(target->transform()->forward(), p->transform()->position() - aim);
        if (z > ahead) {
          ahead = z;
          next = p;
        }
      }
    if (next) aim = Vector3::Lerp(aim, next->transform()->position(), 0.5f * (1.0f - toTarget / lookAheadDistance));
  }

  Vector3 dir = aim - from;
  if (dir.sqrMagnitude() < 1e-6f) return;
  dir = dir.normalized();
  // The broom hand's pose is read in the rig's space.
  Vector3 local = Quaternion::Inverse(rigRotation) * dir;
  swayPhase_ += engine::Time::deltaTime();
  Quaternion pose = Facing(local) * Quaternion::Euler(Jitter(0.4f), std::sin(swayPhase_ * 0.7f) * 1.5f, 0.0f);
  VRRuntime::SetControllerPose(broomHand, kBroomHand, pose);

  // Brake through sharp turns: the heading is far off the way to go.
  // Only at speed: braking to a stand would need a new start.
  bool brake = false;
  if (auto* body = player->GetComponent<engine::Rigidbody>())
    if (body->velocity.sqrMagnitude() > brakeSpeed * brakeSpeed)
      brake = Vector3::Angle(body->velocity.normalized(), dir) > brakeAngle;
  VRRuntime::SetButton(VRButton::IndexTrigger, broomHand, brake);
}

engine::GameObject* FlightAutopilot::NearestGhost(const SinglePlayBattleGhostManager* field, Vector3 from, Vector3 forward,
                                                float range) {
  engine::GameObject* nearest = nullptr;
  float best = range;
  auto look = [&](engine::GameObject* go) {
    const Vector3 d = go->transform()->position() - from;
    const float distance = d.magnitude();
    if (distance < 1.0f || distance > best) return;
    if (Vector3::Angle(forward, d) > 45.0f) return;
    // Of two at the same distance the first met stays.
    if (distance < best) nearest = go;
    best = distance;
  };
  if (field) {
    // The manager keeps its ghosts in the order they were made, the order a walk meets them.
    for (const auto& ref : field->allGhostList)
      if (engine::GameObject* go = ref.get(); go && go->activeInHierarchy()) look(go);
  } else {
    engine::ForEachObjectInScenes(false, [&](engine::GameObject* go) {
      if (go->name().rfind("Ghost_", 0) == 0) look(go);
      return true;
    });
  }
  return nearest;
}

void FlightAutopilot::UseWand(SingleRaceSceneManager& race, Quaternion rigRotation) {
  InputManager* input = GameInstance::InputManager();
  const VRHand wandHand = HandOf(input ? input->dominantHand : InputManager::DominantHand::Right);
  engine::GameObject* player = race.player.get();
  if (!player) return;
  const Vector3 from = player->transform()->position();
  const Vector3 forward = player->transform()->forward();

  // A held item is cast with a swing: grip, then a quick turn and push of the wand.
  if (!magic_) {
    magic_ = player->GetComponent<PlayerMagicManager>();
    if (!magic_) magic_ = engine::FindObjectOfType<PlayerMagicManager>();
  }
  PlayerMagicManager* magic = magic_.get();
  if (magic && magic->isIhaveItem && swingFrame_ == 0) swingFrame_ = 1;
  if (swingFrame_ > 0) {
    const bool gripping = swingFrame_ <= 8;
    VRRuntime::SetButton(VRButton::HandTrigger, wandHand, gripping);
    const float t = swingFrame_ <= 2 ? 0.0f : static_cast<float>(swingFrame_ - 2);
    VRRuntime::SetControllerPose(wandHand, kWandHand + Vector3{0.0f, 0.0f, 0.06f * t},
                                 Quaternion::Euler(-12.0f * t, 0.0f, 0.0f));
    if (++swingFrame_ > 12) swingFrame_ = 0;
    return;
  }

  // Shots: at the nearest ghost on a hunt, at the nearest racer ahead in a race.
  Vector3 best;
  float bestDistance = shootRange;
  bool found = false;
  auto consider = [&](Vector3 p) {
    const Vector3 d = p - from;
    const float distance = d.magnitude();
    if (distance < 1.0f || distance > bestDistance) return;
    if (Vector3::Angle(forward, d) > 45.0f) return;
    bestDistance = distance;
    best = p;
    found = true;
  };
  if (race.currentSingleRaceType == SingleRaceSceneManager::SingleRaceType::HUNT) {
    // Looking around for the nearest ghost a few times a second is enough.
    shotCooldown_ -= engine::Time::deltaTime();
    if (shotCooldown_ <= 0.0f || !ghost_) {
      shotCooldown_ = 0.2f;
      if (!ghostField_) ghostField_ = engine::FindObjectOfType<SinglePlayBattleGhostManager>();
      ghost_ = NearestGhost(ghostField_.get(), from, forward, shootRange);
    }
    if (engine::GameObject* g = ghost_.get()) consider(g->transform()->position());
  } else {
    for (const auto& cpu : race.CurrentRaceNPCList)
      if (SingleRaceCPU* c = cpu.get()) consider(c->transform()->position());
  }
  if (found && aimWand) {
    const Vector3 local = Quaternion::Inverse(rigRotation) * (best - from).normalized();
    const Quaternion aim = Facing(local);
    VRRuntime::SetControllerPose(wandHand, kWandHand, aim);
    VRRuntime::SetHeadPose(headPosition_, aim);
    // Looking back to the way ahead starts from the target, not with a jump.
    lookWorld_ = (best - from).normalized();
  } else {
    VRRuntime::SetControllerPose(wandHand, kWandHand, Quaternion::identity());
  }
  VRRuntime::SetButton(VRButton::IndexTrigger, wandHand, found);
  VRRuntime::SetButton(VRButton::HandTrigger, wandHand, false);
}
