/*
 * Matches what the dominant-hand ray hits against the menu's buttons by their collider objects,
 * lighting them on enter and exit and acting on a trigger pull. A button has two separate
 * switches, its own object for being seen and its collider's object for being hit, and the
 * Show/Hide and Enable/Disable methods each handle one of them. Update decides when the ray
 * follows the menu, leaving it alone while the conversation is locked or a choice waits.
 */
#include "story/talk/AdventureGlobalMenuController.h"

#include "core/localize/LocalizeManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/InputManager.h"
#include "engine/Find.h"
#include "engine/Registry.h"
#include "story/talk/TalkManager.h"

namespace Talk {
namespace {

void SetObjectActive(const engine::Ref<MenuButton>& button, bool active) {
  if (MenuButton* b = button.get()) b->gameObject()->SetActive(active);
}

// Switches the object that holds the collider, not the collider component; IsColliderOf compares
// hits with that same object.
void SetColliderActive(const engine::Ref<MenuButton>& button, bool active) {
  if (MenuButton* b = button.get())
    if (engine::Collider* c = b->ButtonCollider()) c->gameObject()->SetActive(active);
}

void ShowHighlight(const engine::Ref<MenuButton>& button, bool on) {
  if (MenuButton* b = button.get())
    if (engine::SpriteRenderer* s = b->OnImageSprite()) s->gameObject()->SetActive(on);
}

}  // namespace

// False for a null hit, an unset button or one without a collider, so callers can test every
// button without checking first.
bool AdventureGlobalMenuController::IsColliderOf(const engine::Ref<MenuButton>& button, const engine::GameObject* hit) {
  const MenuButton* b = button.get();
  const engine::Collider* c = b ? b->ButtonCollider() : nullptr;
  return hit && c && c->gameObject() == hit;
}

// Searches the scene while the reference is empty and keeps what it finds, so later calls skip the
// search.
TalkManager* AdventureGlobalMenuController::Runner() {
  if (!talkManager) talkManager = engine::Ref<TalkManager>(engine::FindObjectOfType<TalkManager>());
  return talkManager.get();
}

void AdventureGlobalMenuController::Start() {
  // The base goes first, so a pointer it sets is there for the handlers below.
  BaseGlobalMenuController::Start();
  if (UIRaycaster* pointer = dominantHandRaycaster.get()) {
    pointer->AddOnRaycastEnterEvent([this](engine::GameObject* hit) { Highlight(hit, true); }, this);
    pointer->AddOnRaycastExitEvent([this](engine::GameObject* hit) { Highlight(hit, false); }, this);
    pointer->AddOnTriggerDownEvent([this](engine::GameObject* hit) { Press(hit); }, this);
  }
  // The resting look: no highlight, and the unlit manual label in place of the lit one.
  ShowHighlight(toManualButton, false);
  if (auto* off = toManualButtonTextOff.get()) off->SetActive(true);
  if (auto* on = toManualButtonTextOn.get()) on->SetActive(false);
  InitManual();
}

// Shared by enter and exit, with `on` telling them apart. The manual button also swaps its two
// labels, so one of them shows at a time.
void AdventureGlobalMenuController::Highlight(engine::GameObject* hit, bool on) {
  if (IsColliderOf(goMyRoomButton, hit)) ShowHighlight(goMyRoomButton, on);
  if (IsColliderOf(skipButton, hit)) ShowHighlight(skipButton, on);
  if (IsColliderOf(toManualButton, hit)) {
    ShowHighlight(toManualButton, on);
    if (auto* off = toManualButtonTextOff.get()) off->SetActive(!on);
    if (auto* lit = toManualButtonTextOn.get()) lit->SetActive(on);
  }
}

// A pull leads to one action at most, and a hit on anything else is ignored.
void AdventureGlobalMenuController::Press(engine::GameObject* hit) {
  if (IsColliderOf(goMyRoomButton, hit)) {
    if (GameManager* gm = GameInstance::GameManager()) gm->MyRoomSceneLoad(true);
  } else if (IsColliderOf(skipButton, hit)) {
    if (TalkManager* runner = Runner()) runner->GotoNextScene();
  } else if (IsColliderOf(toManualButton, hit)) {
    ShowManual();
  } else if (IsColliderOf(cancelManualButton, hit)) {
    if (Manual* m = manual.get()) m->Hide();
  }
}

void AdventureGlobalMenuController::Update() {
  BaseGlobalMenuController::Update();
  if (isTutorial) return;
  TalkManager* runner = Runner();
  // The choice panel switches the dominant-hand ray itself while a question is open, so the menu
  // must not change it then.
  if (runner && (runner->LockControles || runner->ChoicesWaiting())) return;
  InputManager* input = GameInstance::InputManager();
  UIRaycaster* pointer = dominantHandRaycaster.get();
  engine::GameObject* root = rootTransform.get();
  // Read after the base Update, so a change it made to the root in this frame counts. On a menu
  // press the ray goes on with an open menu and off with a closed one.
  if (input && input->menuButtonPress && pointer && root) pointer->EnableUpdateRaycasting(root->activeSelf());
}

void AdventureGlobalMenuController::InitBtnSkip() {
  LocalizeManager* localize = GameInstance::LocalizeManager();
  GameManager* gm = GameInstance::GameManager();
  engine::TextMesh* note = skipButtonNote.get();
  if (!localize || !note) return;
  // Without a game manager the note falls back to the text for other controllers.
  const bool gamepad = gm && gm->IsCurrentControllerIsGamepad();
  note->SetText(localize->GetText(gamepad ? StringID::LABEL_SKIP_DIALOGUE_NOTE_GAMEPAD : StringID::LABEL_SKIP_DIALOGUE_NOTE));
}

void AdventureGlobalMenuController::ShowAllButtons() {
  SetObjectActive(skipButton, true);
  SetObjectActive(goMyRoomButton, true);
  SetObjectActive(toManualButton, true);
}

void AdventureGlobalMenuController::HideAllButtons() {
  SetObjectActive(skipButton, false);
  SetObjectActive(goMyRoomButton, false);
  SetObjectActive(toManualButton, false);
}

// Makes the buttons hittable but not visible; after ShowManual both this and ShowAllButtons are
// needed to bring them back.
void AdventureGlobalMenuController::EnableAllButtons() {
  SetColliderActive(skipButton, true);
  SetColliderActive(goMyRoomButton, true);
  SetColliderActive(toManualButton, true);
}

void AdventureGlobalMenuController::DisableAllButtons() {
  SetColliderActive(skipButton, false);
  SetColliderActive(goMyRoomButton, false);
  SetColliderActive(toManualButton, false);
}

// The three menu buttons are hidden and made unhittable while the manual is up. The cancel button
// is in neither group, so it can still close the manual.
void AdventureGlobalMenuController::ShowManual() {
  if (Manual* m = manual.get()) m->Show();
  HideAllButtons();
  DisableAllButtons();
}

// Closes only the manual and leaves the three buttons as they are.
void AdventureGlobalMenuController::HideManual() {
  if (Manual* m = manual.get()) m->Hide();
}

void AdventureGlobalMenuController::InitManual() {
  if (Manual* m = manual.get()) m->Init();
}

void AdventureGlobalMenuController::Fields(engine::Archive& ar) {
  // The base archives its own fields before the ones added here.
  BaseGlobalMenuController::Fields(ar);
  ar("skipButton", skipButton);
  ar("skipButtonNote", skipButtonNote);
  ar("goMyRoomButton", goMyRoomButton);
  ar("toManualButton", toManualButton);
  ar("toManualButtonTextOff", toManualButtonTextOff);
  ar("toManualButtonTextOn", toManualButtonTextOn);
  ar("cancelManualButton", cancelManualButton);
  ar("talkManager", talkManager);
  ar("manual", manual);
}

}  // namespace Talk

ENGINE_REGISTER_COMPONENT_AS(Talk::AdventureGlobalMenuController, AdventureGlobalMenuController)
