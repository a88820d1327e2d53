/*
 * Compares the view's forward with the direction to the target every frame and switches the window
 * between its place and the anchor at the view's edge. SetManager and Init come first: one
 * supplies the runner, the other looks up the remaining references and sets isActive, without
 * which Update does nothing. From then on isInSight selects which threshold Update tests, and
 * currentDirection remembers the side last sent to the anchor. ToClose stops the checking until
 * the next Init.
 */
#include "story/talk/InSightChecker.h"

#include "core/ui/CameraConstraint.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/render/Camera.h"
#include "story/talk/AdvWindowController.h"
#include "story/talk/TalkManager.h"

namespace Talk {
namespace {
constexpr const char* kIsOpen = "isOpen";
constexpr float kWeightSeconds = 0.3f;
// Below this the cross product has no side (the window is straight ahead or behind).
constexpr float kSideEpsilon = 1e-6f;
}  // namespace

// The axis is perpendicular to the direction, so x tells up from down and y right from left. With
// forward (0,0,1), a target to the right (1,0,0) gives the axis (0,1,0) and so RIGHT; one above
// (0,1,0) gives (-1,0,0) and so UP. A tie between the two counts as vertical.
InSightChecker::DIRECTION InSightChecker::CheckDirection(engine::Vector3 axis) {
  float x = axis.x, y = axis.y;
  const float length = std::sqrt(x * x + y * y);
  if (length > kSideEpsilon) {
    x /= length;
    y /= length;
  } else {
    x = y = 0;
  }
  if (std::fabs(x) >= std::fabs(y)) return x >= 0 ? DIRECTION::DOWN : DIRECTION::UP;
  return y >= 0 ? DIRECTION::RIGHT : DIRECTION::LEFT;
}

void InSightChecker::SetManager(TalkManager* manager) { _talkManager = engine::Ref<TalkManager>(manager); }

void InSightChecker::SetUnlocker(bool b) {
  if (TalkManager* talk = _talkManager.get()) talk->SetUnlocker(b);
}

void InSightChecker::MoveAnchor(DIRECTION d) {
  if (SwitchOutSightPositon* anchor = _outsight.get()) anchor->SetTweenPositon(static_cast<int>(d));
}

// Turns the arrow about z, counting from RIGHT at 0 degrees; None also gives 0.
void InSightChecker::SetArrowRotation(DIRECTION direction) {
  engine::Transform* arrow = arrowRect.get();
  if (!arrow) return;
  float degrees = 0;
  switch (direction) {
    case DIRECTION::UP: degrees = 90; break;
    case DIRECTION::LEFT: degrees = 180; break;
    case DIRECTION::DOWN: degrees = 270; break;
    default: break;
  }
  arrow->SetLocalRotation(engine::Quaternion::Euler(0, 0, degrees));
}

void InSightChecker::Init() {
  isInSight = true;
  isActive = true;
  currentDirection = DIRECTION::None;
  // A view already set in the scene data is kept; the search runs only when the reference is empty
  // and a main camera exists.
  if (!mainCamera && engine::Camera::main()) {
    // The view is the panel that follows the camera; the camera itself where there is none.
    if (auto* panel = engine::FindObjectOfType<CameraConstraint>()) mainCamera = engine::Ref<engine::Transform>(panel->transform());
    else mainCamera = engine::Ref<engine::Transform>(engine::Camera::main()->transform());
  }
  // Stopped before the weight is set below, or the running tween would go on writing its own
  // values over it.
  if (_tween && _tween->IsActive()) _tween->Kill();
  if (!pConst) pConst = engine::Ref<engine::ParentConstraint>(gameObject()->GetComponentInChildren<engine::ParentConstraint>(true));
  if (engine::ParentConstraint* c = pConst.get()) c->weight = 1.0f;
  if (!_outsight) {
    // The window's own child comes first; the search by name through the scene is only the
    // fallback.
    engine::Transform* found = transform()->Find(SwitchOutSightPositon::kObjectName);
    engine::GameObject* go = found ? found->gameObject() : engine::GameObject::Find(SwitchOutSightPositon::kObjectName);
    if (go) _outsight = engine::Ref<SwitchOutSightPositon>(go->GetComponent<SwitchOutSightPositon>());
  }
  if (!_controller) _controller = engine::Ref<AdvWindowController>(gameObject()->GetComponentInParent<AdvWindowController>());
  // Needs the anchor found above. It jumps instead of gliding, so a new line does not start with
  // the window drifting in from the last side.
  if (SwitchOutSightPositon* anchor = _outsight.get()) anchor->SetPositon(static_cast<int>(DIRECTION::None));
  if (engine::Animator* a = advUIAnim.get()) a->SetBool(kIsOpen, false);
}

void InSightChecker::OpenWindow() {
  isInSight = true;
  SetUnlocker(true);
  if (engine::Animator* a = advUIAnim.get()) a->SetBool(kIsOpen, true);
  MoveAnchor(DIRECTION::None);
}

// Clearing isActive ends the per-frame work, so the icon that Update would otherwise refresh has
// to be hidden here.
void InSightChecker::ToClose() {
  isInSight = false;
  isActive = false;
  SetUnlocker(false);
  if (AdvWindowController* w = _controller.get()) w->SetIconVisible(false);
  if (engine::Animator* a = advUIAnim.get()) a->SetBool(kIsOpen, false);
}

void InSightChecker::Update() {
  if (!isActive) return;
  engine::Transform* view = mainCamera.get();
  engine::Transform* looked = target.get();
  if (!view || !looked) return;
  const engine::Vector3 toTarget = looked->position() - view->position();
  const float distance = toTarget.magnitude();
  // With the view exactly on the target there is no direction to divide out; using forward makes
  // the dot product 1, which counts as in sight.
  const engine::Vector3 d = distance > 0 ? toTarget / distance : view->forward();
  const engine::Vector3 f = view->forward();
  // Both vectors have length 1, so this is the cosine of the angle between them: 1 straight ahead,
  // 0 at the side, -1 behind.
  const float dot = engine::Vector3::Dot(f, d);
  const DIRECTION side = CheckDirection(view->InverseTransformDirection(engine::Vector3::Cross(f, d)));

  TalkManager* talk = _talkManager.get();
  if (AdvWindowController* w = _controller.get()) w->SetIconVisible(talk && talk->IsUnlockable);

  if (isInSight) {
    // The gap between the thresholds stops flicker: at a dot of 0.9 an open window stays open and
    // a popped-out one stays out. inThreshold has to stay above outThreshold, or a value between
    // them would switch the state every frame.
    if (dot < outThreshold) {
      isInSight = false;
      SetUnlocker(false);
      if (engine::Animator* a = advUIAnim.get()) a->SetBool(kIsOpen, false);
      SetArrowRotation(currentDirection);
      currentDirection = side;
      MoveAnchor(side);
      if (AdvWindowController* w = _controller.get()) w->SetScaleDefault();
      if (_tween && _tween->IsActive()) _tween->Kill();
      if (engine::ParentConstraint* c = pConst.get()) {
        engine::Ref<engine::ParentConstraint> ref(c);
        // The tween starts from the weight the constraint has now. The lambdas hold a Ref, so if
        // the constraint is destroyed midway the getter answers 1 and the setter does nothing.
        _tween = engine::Tweens::To([ref] { return ref ? ref->weight : 1.0f; },
                                    [ref](float v) {
                                      if (engine::ParentConstraint* p = ref.get()) p->weight = v;
                                    },
                                    1.0f, kWeightSeconds);
        _tween->SetEase(engine::Ease::OutQuad).SetLink(this);
      }
    } else {
      SetUnlocker(true);
      engine::Animator* a = advUIAnim.get();
      // Init leaves isInSight true with the animator closed, so this is where a new window first
      // opens when the player already faces it.
      if (a && !a->GetBool(kIsOpen)) OpenWindow();
    }
  } else if (dot > inThreshold) {
    OpenWindow();
  } else {
    // The arrow uses the side stored by an earlier frame, so it turns one frame after the side
    // changes.
    SetArrowRotation(currentDirection);
    // Each MoveAnchor call starts a new glide, so it is made only when the side changes, not on
    // every frame out of sight.
    if (side != currentDirection) {
      currentDirection = side;
      MoveAnchor(side);
    }
  }
}

// The controller and the runner are not stored: Init finds the one and SetManager supplies the
// other.
void InSightChecker::Fields(engine::Archive& ar) {
  ar("advUIAnim", advUIAnim);
  ar("arrowRect", arrowRect);
  ar("mainCamera", mainCamera);
  ar("target", target);
  ar("inThreshold", inThreshold);
  ar("outThreshold", outThreshold);
  ar("pConst", pConst);
  ar("_outsight", _outsight);
}

}  // namespace Talk

ENGINE_REGISTER_COMPONENT_AS(Talk::InSightChecker, InSightChecker)
