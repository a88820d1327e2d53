/*
 * Animates one speech window between a closed pose, at zero scale on `appearFrom`, and an open
 * one. The manager fills in speaker and text, then calls OnActivateWindow; OnDisactivateWindow
 * starts the way out, and OnInit restores the closed pose when that ends. `isActive` changes at
 * the start of each transition, so a window still flying away already counts as closed. Two
 * transforms are scaled separately: the body by the tweens, and the component's own by application
 * focus.
 */
#include "story/talk/AdvWindowController.h"

#include <algorithm>

#include "core/localize/LocalizeManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/ui/KeyIcon.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/render/Camera.h"

namespace Talk {
namespace {
// Clears the pointer as well as killing the tween, so a null tween means that nothing was started.
void Stop(engine::TweenPtr& tween) {
  if (tween && tween->IsActive()) tween->Kill();
  tween.reset();
}
}  // namespace

void AdvWindowController::Start() {
  OnInit();
  // The scale that OnApplicationFocus restores; it is read once, so a later hidden state cannot
  // replace it.
  baseScale = transform()->localScale();
}

// The closed pose, used at start and again after each closing. The constraint goes off here so
// that it does not hold the body away from `appearFrom`.
void AdvWindowController::OnInit() {
  if (engine::Transform* body = windowsTransform.get()) {
    body->SetLocalScale(engine::Vector3::zero());
    body->SetLocalRotation(engine::Quaternion::identity());
    if (engine::Transform* from = appearFrom.get()) body->SetPosition(from->position());
  }
  if (InSightChecker* checker = inSighySightChecker.get()) checker->SetEnabled(false);
  if (engine::ParentConstraint* c = pConst.get()) c->constraintActive = false;
  // A camera wired in the scene wins over the main camera.
  if (!mainCamera)
    if (engine::Camera* camera = engine::Camera::main()) mainCamera = engine::Ref<engine::Transform>(camera->transform());
  SetIconVisible(false);
}

// Starts from the body's present scale, so a reversal halfway through continues smoothly. The
// running scale tween is stopped first, or two would write the same value. Without a body
// `_tweenScale` stays null, which OnDisactivateWindow tests.
void AdvWindowController::ScaleBodyTo(float scale) {
  Stop(_tweenScale);
  engine::Ref<engine::Transform> body = windowsTransform;
  if (!body) return;
  _tweenScale = engine::Tweens::To([body] { return body ? body->localScale() : engine::Vector3{}; },
                                   [body](engine::Vector3 v) {
                                     if (engine::Transform* t = body.get()) t->SetLocalScale(v);
                                   },
                                   engine::Vector3::one() * scale, easingDuration);
  _tweenScale->SetEase(engine::Ease::OutQuad).SetLink(this);
}

void AdvWindowController::SetTextShown(bool shown) {
  if (engine::TextMesh* text = talkText.get()) text->SetEnabled(shown);
}

void AdvWindowController::OnActivateWindow() {
  engine::Debug::Log("OnActivate");
  ScaleBodyTo(1.0f);
  if (InSightChecker* checker = inSighySightChecker.get()) {
    checker->SetEnabled(true);
    checker->Init();
  }
  if (engine::ParentConstraint* c = pConst.get()) c->constraintActive = true;
  SetTextShown(true);
  isActive = true;
}

void AdvWindowController::OnDisactivateWindow() {
  SetTextShown(false);
  // Released before the flight starts, so the constraint does not work against the position tween.
  if (engine::ParentConstraint* c = pConst.get()) c->constraintActive = false;
  isActive = false;
  if (InSightChecker* checker = inSighySightChecker.get()) checker->ToClose();
  Stop(_tweenPos);
  engine::Ref<engine::Transform> body = windowsTransform;
  if (body && disappearTo) {
    _tweenPos = engine::Tweens::To([body] { return body ? body->position() : engine::Vector3{}; },
                                   [body](engine::Vector3 v) {
                                     if (engine::Transform* t = body.get()) t->SetPosition(v);
                                   },
                                   disappearTo->position(), easingDuration);
    _tweenPos->SetEase(engine::Ease::OutQuad).SetLink(this);
  }
  ScaleBodyTo(0.0f);
  // Flight and shrink both take `easingDuration`, so the body is at zero scale when OnInit moves
  // it back to `appearFrom` and the jump is not seen. With no tween to wait for, the reset happens
  // at once.
  if (_tweenScale) {
    engine::Ref<AdvWindowController> self(this);
    _tweenScale->OnComplete([self] {
      // Opened again meanwhile: the new line keeps its window.
      if (AdvWindowController* w = self.get(); w && !w->isActive) w->OnInit();
    });
  } else {
    OnInit();
  }
}

void AdvWindowController::UpdateTalk(const std::string& text) {
  // Hidden for each new line; Update shows it again once the text has been read out.
  if (engine::GameObject* icon = keyIcon.get()) icon->SetActive(false);
  engine::TextMesh* mesh = talkText.get();
  if (!mesh) return;
  mesh->SetText(text);
  mesh->StartReading();
  LocalizeManager* localize = GameInstance::LocalizeManager();
  // A missing localize manager counts as Japanese, which keeps fast reading off.
  const bool japanese = !localize || localize->CurrentTextLanguage() == LocalizeManager::kJapanese;
  mesh->SetFastReading(!japanese);
}

void AdvWindowController::UpdateName(const std::string& name) {
  if (engine::TextMesh* mesh = charaName.get()) mesh->SetText(name);
}

void AdvWindowController::UpdateIcon(engine::SpritePtr sprite) {
  if (engine::SpriteRenderer* icon = charaIcon.get()) icon->sprite = std::move(sprite);
}

void AdvWindowController::SetDistance(engine::Vector3 point) {
  const engine::Transform* camera = mainCamera.get();
  const float distance = camera ? engine::Vector3::Distance(camera->position(), point) : 0.0f;
  // Distance less 0.75, but at least 1: a point 3 units away gives 2.25, while 1.5 units gives
  // 0.75 and is raised to 1. With no camera the distance is 0, so the result is also 1.
  distanceMag = std::max(distance - 0.75f, 1.0f);
}

// Switches the first listed renderer and the KeyIcon component; UpdateTalk and Update switch the
// icon object itself.
void AdvWindowController::SetIconVisible(bool b) {
  if (!keyIconRenderers.empty())
    if (engine::Renderer* r = keyIconRenderers.front().get()) r->SetEnabled(b);
  engine::GameObject* icon = keyIcon.get();
  if (KeyIcon* k = icon ? icon->GetComponent<KeyIcon>() : nullptr) b ? k->ShowIcon() : k->HideIcon();
}

void AdvWindowController::SetScaleDefault() {
  engine::Debug::Log("SetScaleDefault");
  ScaleBodyTo(1.0f);
}

void AdvWindowController::SetScaleFromDistance() {
  engine::Debug::Log("SetScaleFromDistance");
  ScaleBodyTo(distanceMag * 1.0f);
}

void AdvWindowController::Update() {
  // The line has typed out: the key icon says the trigger goes on.
  engine::GameObject* icon = keyIcon.get();
  engine::TextMesh* text = talkText.get();
  if (isActive && icon && !icon->activeSelf() && text && text->IsReadingComplete()) icon->SetActive(true);
}

// Hides the whole window by its own scale, leaving `isActive` and the body's tweens alone. Focus
// gained without an earlier loss changes nothing.
void AdvWindowController::OnApplicationFocus(bool focused) {
  if (!focused) {
    transform()->SetLocalScale(engine::Vector3::zero());
    isPaused = true;
  } else if (isPaused) {
    transform()->SetLocalScale(baseScale);
    isPaused = false;
  }
}

void AdvWindowController::Fields(engine::Archive& ar) {
  ar("charaName", charaName);
  ar("talkText", talkText);
  ar("charaIcon", charaIcon);
  ar("appearFrom", appearFrom);
  ar("disappearTo", disappearTo);
  ar("windowsTransform", windowsTransform);
  ar("inSighySightChecker", inSighySightChecker);
  ar("pConst", pConst);
  ar("keyIcon", keyIcon);
  ar("keyIconRenderers", keyIconRenderers);
  ar("easingDuration", easingDuration);
  ar("mainCamera", mainCamera);
}

}  // namespace Talk

ENGINE_REGISTER_COMPONENT_AS(Talk::AdvWindowController, AdvWindowController)
