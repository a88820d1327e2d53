#include "debug/driver/Pointer.h"

#include <algorithm>
#include <cmath>

#include "core/sceneflow/GameInstance.h"
#include "core/state/InputManager.h"
#include "core/ui/UIRaycastManager.h"
#include "core/ui/UIRaycaster.h"
#include "engine/Time.h"
#include "engine/physics/Physics.h"

namespace driver {
namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::VRButton;
using engine::VRHand;
using engine::VRRuntime;

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

UIRaycaster* Pointer::Raycaster() const {
  UIRaycastManager* pointers = GameInstance::UIRaycastManager();
  return pointers ? pointers->DominantHandRaycaster.get() : nullptr;
}

VRHand Pointer::Hand() const {
  InputManager* input = GameInstance::InputManager();
  return input && input->dominantHand == InputManager::DominantHand::Left ? VRHand::Left : VRHand::Right;
}

engine::Transform* Pointer::Origin() const {
  UIRaycaster* ray = Raycaster();
  return ray ? ray->rayCreater.get() : nullptr;
}

bool Pointer::Solve(Vector3 point, Solution& out, std::string* why) const {
  auto refuse = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  engine::Transform* origin = Origin();
  if (!origin) return refuse("there is no dominant-hand pointer");
  const VRHand hand = Hand();
  engine::Transform* anchor = hand == VRHand::Left ? VRRuntime::LeftHandAnchor() : VRRuntime::RightHandAnchor();
  if (!anchor || !(origin == anchor || origin->IsChildOf(anchor))) return refuse("the pointer does not follow the dominant hand");

  // The ray's origin keeps its pose relative to the hand while the hand turns.
  const Quaternion toHand = Quaternion::Inverse(anchor->rotation());
  const Quaternion relative = toHand * origin->rotation();
  const Vector3 offset = toHand * (origin->position() - anchor->position());

  engine::Transform* space = anchor->parent();
  out.local = hand == VRHand::Left ? Vector3{-kHandPosition.x, kHandPosition.y, kHandPosition.z} : kHandPosition;
  const Vector3 handPosition = space ? space->TransformPoint(out.local) : out.local;
  const Quaternion spaceRotation = space ? space->rotation() : Quaternion::identity();
  const Vector3 up = spaceRotation * Vector3::up();

  // Solved in one go rather than by chasing the swinging tip: a wand as long as half the way
  // to a near target makes that chase swing between two aims for ever. In the origin's own
  // frame the ray is its forward axis and the hand sits at -o; the point is where that axis
  // is as far from the hand as the point is in the world.
  const Vector3 o = Quaternion::Inverse(relative) * offset;
  const Vector3 toPoint = point - handPosition;
  const float reach2 = toPoint.sqrMagnitude() - (o.x * o.x + o.y * o.y);
  if (reach2 <= 1e-8f) return refuse("the target is too close to the pointer to be aimed at");
  const float along = -o.z + std::sqrt(reach2);
  if (along <= 1e-4f) return refuse("the target is too close to the pointer to be aimed at");
  const Vector3 inOrigin{o.x, o.y, o.z + along};
  const Vector3 worldRoll = std::abs(Vector3::Dot(toPoint.normalized(), up)) > 0.99f ? spaceRotation * Vector3::forward() : up;
  const Vector3 localRoll = std::abs(inOrigin.normalized().y) > 0.99f ? Vector3::forward() : Vector3::up();
  const Quaternion originRotation =
      Quaternion::LookRotation(toPoint, worldRoll) * Quaternion::Inverse(Quaternion::LookRotation(inOrigin, localRoll));
  const Quaternion handRotation = originRotation * Quaternion::Inverse(relative);
  out.handRotation = Quaternion::Inverse(spaceRotation) * handRotation;
  out.origin = handPosition + handRotation * offset;
  out.direction = (originRotation * Vector3::forward()).normalized();
  return true;
}

bool Pointer::AimAt(Vector3 point, std::string* why) {
  Solution aim;
  if (!Solve(point, aim, why)) return false;
  VRRuntime::SetControllerPose(Hand(), aim.local, aim.handRotation);
  return true;
}

engine::GameObject* Pointer::Hovered() const {
  UIRaycaster* ray = Raycaster();
  if (!ray || !ray->EnableUpdateRaycasting()) return nullptr;
  return ray->preHitObject.get();
}

void Pointer::SetTrigger(bool pressed) { VRRuntime::SetButton(VRButton::IndexTrigger, Hand(), pressed); }

void Pointer::Rest() {
  const VRHand hand = Hand();
  const Vector3 local = hand == VRHand::Left ? Vector3{-kHandPosition.x, kHandPosition.y, kHandPosition.z} : kHandPosition;
  VRRuntime::SetControllerPose(hand, local, Quaternion::identity());
  SetTrigger(false);
}

bool Press::FindAimPoint(Pointer& pointer, const Located& located, Vector3& point, std::string& why) const {
  return pointer.FindAimPoint(located.collider, point, why);
}

bool Pointer::FindAimPoint(const engine::Collider* collider, Vector3& point, std::string& why) const {
  UIRaycaster* ray = Raycaster();
  engine::Transform* origin = Origin();
  if (!ray || !origin) {
    why = "there is no dominant-hand pointer";
    return false;
  }
  // The middle of the collider first; a person whose view of it is partly covered aims at a
  // part that shows.
  const engine::Bounds box = collider->bounds();
  const Vector3 c = box.center;
  const Vector3 e = box.extents * 0.6f;
  const Vector3 samples[] = {c,
                             c + Vector3{e.x, 0, 0},
                             c - Vector3{e.x, 0, 0},
                             c + Vector3{0, e.y, 0},
                             c - Vector3{0, e.y, 0},
                             c + Vector3{0, 0, e.z},
                             c - Vector3{0, 0, e.z}};
  const Vector3 from = origin->position();
  engine::GameObject* blocker = nullptr;
  std::string unreachable;
  for (const Vector3& p : samples) {
    // The cast the pointer will make once the hand has turned: the wand's tip swings with it.
    Solution aim;
    if (!Solve(p, aim, &unreachable)) continue;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(aim.origin, aim.direction, hit, UIRaycaster::Distance, ray->LayerMask)) continue;
    if (hit.collider.get() == collider) {
      point = p;
      return true;
    }
    if (!blocker) blocker = hit.gameObject();
  }
  const float distance = Vector3::Distance(from, c);
  if (blocker)
    why = "it is covered by " + Quoted(PathOf(blocker));
  else if (!unreachable.empty() && distance <= UIRaycaster::Distance)
    why = unreachable;
  else if (distance > UIRaycaster::Distance)
    why = "it is out of the pointer's reach (" + std::to_string(static_cast<int>(distance)) + " m away, the ray is " +
          std::to_string(static_cast<int>(UIRaycaster::Distance)) + " m long)";
  else
    why = "the pointer's ray cannot meet its collider";
  return false;
}

bool Press::Corrected(Pointer& pointer, UIRaycaster* ray, const engine::Collider* target) {
  // The ray as the last aim left it: move the aim by what it passes the point by. Once it
  // rests on the target the aim stays, so the trigger goes down where the hover was. Only a
  // ray cast from where the pointer is now tells anything.
  engine::Transform* from = pointer.Origin();
  engine::GameObject* hovered = pointer.Hovered();
  const bool onTarget = hovered && target && hovered == target->gameObject();
  if (learnAim_ && aimed_ && !onTarget && from && ray->EnableUpdateRaycasting() &&
      Vector3::Distance(from->position(), ray->ray.origin) < 1e-4f) {
    const Vector3 origin = ray->ray.origin, dir = ray->ray.direction;
    const Vector3 closest = origin + dir * Vector3::Dot(point_ - origin, dir);
    correction_ = correction_ + (point_ - closest) * 0.7f;
    if (correction_.magnitude() > 1.0f) correction_ = Vector3{};  // lost: start again
  }
  aimed_ = true;
  return true;
}

bool Press::OnTarget(const engine::GameObject* hovered, const Located& located) const {
  if (!hovered || !located.collider) return false;
  // A particular object or a spot of one counts wherever on it the ray rests; a named button
  // only on its own collider, so a press does not land on a part beside it.
  if (target_.by == Target::By::Object || atLocal_) return IsWithin(hovered, located.object);
  return hovered == located.collider->gameObject();
}

void Press::PullTrigger(Pointer& pointer) {
  before_ = engine::presses::Read();
  pointer.SetTrigger(true);
  held_ = 0.0f;
  phase_ = Phase::Down;
}

void Press::HoldAim(Pointer& pointer) {
  if (target_.by != Target::By::Anywhere) pointer.AimAt(point_ + correction_);
}

Status Press::Tick(Pointer& pointer) {
  switch (phase_) {
    case Phase::Done: return Status::Done;
    case Phase::Failed: return Status::Failed;
    case Phase::Down: {
      // The trigger went down at a frame's poll and the pointer has told its handlers.
      const float dt = engine::Time::unscaledDeltaTime();
      elapsed_ += dt;
      held_ += dt;
      HoldAim(pointer);
      if (held_ < holdSeconds_) return Status::Running;
      pointer.SetTrigger(false);
      phase_ = Phase::Up;
      return Status::Running;
    }
    case Phase::Up: {
      elapsed_ += engine::Time::unscaledDeltaTime();
      const engine::presses::Counts& now = engine::presses::Read();
      if (now.taken != before_.taken || now.ignored == before_.ignored) {
        phase_ = Phase::Done;
        return Status::Done;
      }
      // Something was busy and nothing acted: a person sees nothing happen and presses again.
      ++ignoredPresses_;
      ignoredWhy_ = now.why;
      if (elapsed_ + kRepressPause < std::max(reachSeconds_, kBusySeconds)) {
        pause_ = 0.0f;
        phase_ = Phase::Pause;
        return Status::Running;
      }
      failure_ = target_.Describe() + " was pressed " + std::to_string(ignoredPresses_) +
                 (ignoredPresses_ == 1 ? " time" : " times") + " and the game did not take it: " + ignoredWhy_;
      phase_ = Phase::Failed;
      return Status::Failed;
    }
    case Phase::Pause: {
      const float dt = engine::Time::unscaledDeltaTime();
      elapsed_ += dt;
      pause_ += dt;
      if (pause_ >= kRepressPause) phase_ = Phase::Aim;
      return Status::Running;
    }
    case Phase::Aim: break;
  }

  elapsed_ += engine::Time::unscaledDeltaTime();
  if (target_.by == Target::By::Anywhere) {
    PullTrigger(pointer);
    return Status::Running;
  }
  std::string problem;
  UIRaycaster* ray = pointer.Raycaster();
  Located located = ray ? Locate(target_, ray->LayerMask) : Located{};
  if (!ray) {
    problem = "there is no dominant-hand pointer";
  } else if (!located.problem.empty()) {
    problem = located.problem;
  } else if (learnAim_ && aimed_ && ray->EnableUpdateRaycasting() && OnTarget(pointer.Hovered(), located)) {
    // On target: the hand stays as it is, so the trigger goes down where the hover is.
    pressed_ = located.object;
    PullTrigger(pointer);
    return Status::Running;
  } else {
    std::string blocked;
    bool aim = true;
    if (atLocal_) {
      point_ = located.object->transform()->TransformPoint(local_);
    } else if (!FindAimPoint(pointer, located, point_, blocked)) {
      // One particular object is aimed at in its middle even when something seems to cover
      // it: the ray may still come to rest on it.
      aim = target_.by == Target::By::Object;
      if (aim) point_ = located.collider->transform()->TransformPoint(located.collider->center);
      else problem = blocked;
    }
    if (aim && Corrected(pointer, ray, located.collider) && pointer.AimAt(point_ + correction_, &problem)) {
      engine::GameObject* hovered = pointer.Hovered();
      if (!ray->EnableUpdateRaycasting()) {
        problem = "the pointer's ray is off";
      } else if (OnTarget(hovered, located)) {
        pressed_ = located.object;
        PullTrigger(pointer);
        return Status::Running;
      } else if (!blocked.empty()) {
        problem = blocked;
      } else {
        problem = hovered ? "the ray rests on " + Quoted(PathOf(hovered)) + " instead" : "the ray does not rest on it";
      }
    }
  }
  if (elapsed_ < reachSeconds_) return Status::Running;
  std::string name = target_.Describe();
  if (located.object && target_.by != Target::By::Name) name += " (" + Quoted(PathOf(located.object)) + ")";
  failure_ = "cannot press " + name + ": " + problem;
  phase_ = Phase::Failed;
  return Status::Failed;
}

}  // namespace driver
