/*
 * Hangs a menu on the broom and lets the menu button open and close it. Awake places the menu,
 * Start finds the scene's managers and puts the parts in their closed state, and Update then
 * switches between OpenMenu and CloseMenu. Those two keep the panel, the name list and the pointer
 * in step through isMenuActive. Each button has two separate switches, the collider's parent for
 * being seen and the collider for being picked, so undoing one does not undo the other.
 */
#include "online/freeflight/FreeFlightMenuUIManager.h"

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/state/InputManager.h"
#include "core/ui/Manual.h"
#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "online/freeflight/FreeFlightSceneManager.h"
#include "online/freeflight/MultiPlayerNameList.h"
#include "online/freeflight/NameCandidateManager.h"

ENGINE_REGISTER_COMPONENT(FreeFlightMenuUIManager)

namespace {
// An unbound reference is skipped, so the callers need no checks of their own.
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}
// The collider's parent stands for the whole button. The result is null for an unbound or
// parentless object, and the callers skip it.
engine::GameObject* ParentOf(const engine::Ref<engine::GameObject>& go) {
  return go && go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr;
}
}  // namespace

void FreeFlightMenuUIManager::Fields(engine::Archive& ar) {
  ar("positionOffset", positionOffset);
  ar("multiPlayerNameList", multiPlayerNameList);
  ar("menuUI", menuUI);
  ar("btnReturnMyroom", btnReturnMyroom);
  ar("btnReturnMyroomOnImage", btnReturnMyroomOnImage);
  ar("btnReturnMyroomCollider", btnReturnMyroomCollider);
  ar("btnStayFreeFlightOnImage", btnStayFreeFlightOnImage);
  ar("btnStayFreeFlightCollider", btnStayFreeFlightCollider);
  ar("toManualButton", toManualButton);
  ar("toManualButtonOnImage", toManualButtonOnImage);
  ar("toManualButtonCollider", toManualButtonCollider);
  ar("toManualButtonTextOff", toManualButtonTextOff);
  ar("toManualButtonTextOn", toManualButtonTextOn);
  ar("playerName", playerName);
  ar("manual", manual);
  ar("nomalFrame", nomalFrame);
  ar("backerFrame", backerFrame);
}

void FreeFlightMenuUIManager::Awake() {
  // The menu travels with the broom.
  if (engine::GameObject* broom = engine::GameObject::FindWithTag("Broom/DummyBroom")) {
    transform()->SetParent(broom->transform(), false);
    // Set after the parenting, so that the offset is measured from the broom and turns with it.
    transform()->SetLocalPosition(positionOffset);
    transform()->SetLocalEulerAngles({0, 0, 0});
  } else {
    engine::Debug::LogWarning("FreeFlightMenuUIManager: no object tagged \"Broom/DummyBroom\"; the menu stays where it is");
  }
}

void FreeFlightMenuUIManager::Start() {
  inputManager = GameInstance::InputManager().get();
  if (engine::GameObject* go = engine::GameObject::Find("PF_FreeFlightSceneManager"))
    freeFlightSceneManager = go->GetComponent<FreeFlightSceneManager>();
  // The closed state is set directly and not through CloseMenu, which would also switch the name
  // list and the pointer.
  Show(menuUI, false);
  Show(btnReturnMyroomOnImage, false);
  Show(btnStayFreeFlightOnImage, false);
  Show(toManualButtonOnImage, false);
  Show(toManualButtonTextOn, false);
  if (Manual* m = manual.get()) m->Init();
  // The frames exclude each other, so one answer drives both.
  const bool backer = BackerCheck();
  Show(backerFrame, backer);
  Show(nomalFrame, !backer);
}

// True if the saved set holds id 15 anywhere, as {3, 15} does. Without save data the answer is
// false and the normal frame is shown.
bool FreeFlightMenuUIManager::BackerCheck() {
  SaveDataManager* save = GameInstance::SaveDataManager();
  if (!save) return false;
  for (uint8_t id : save->GetBroomAndAccessorySet__DEBUGMODE())
    if (id == kCometAccessory) return true;
  return false;
}

void FreeFlightMenuUIManager::PlayerNickName(const engine::NetworkPlayer& player) {
  if (NameCandidateManager* plate = playerName.get()) plate->ShowPlayer(player);
}

void FreeFlightMenuUIManager::InitDialogClose() {
  // If the menu is already open, the pointer stays on, because its buttons are picked with it.
  if (!isMenuActive)
    if (FreeFlightSceneManager* room = freeFlightSceneManager.get()) room->MenuPointer(false);
  isInitDialogClose = true;
}

void FreeFlightMenuUIManager::OpenMenu() {
  if (MultiPlayerNameList* list = multiPlayerNameList.get()) list->UIChange(false);
  isMenuActive = true;
  Show(menuUI, true);
  // ShowManual may have hidden the buttons during an earlier opening, so each opening shows them
  // again.
  ShowAllButtons();
  if (FreeFlightSceneManager* room = freeFlightSceneManager.get()) room->MenuPointer(true);
}

void FreeFlightMenuUIManager::CloseMenu() {
  if (MultiPlayerNameList* list = multiPlayerNameList.get()) list->UIChange(true);
  isMenuActive = false;
  Show(menuUI, false);
  if (FreeFlightSceneManager* room = freeFlightSceneManager.get()) room->MenuPointer(false);
}

void FreeFlightMenuUIManager::Update() {
  // Runs before the input checks, so the list component is switched back on even while the menu
  // button is still ignored.
  if (MultiPlayerNameList* list = multiPlayerNameList.get(); list && !list->enabled()) list->SetEnabled(true);
  InputManager* input = inputManager.get();
  // A press before InitDialogClose is dropped and not remembered; the player has to press again
  // afterwards.
  if (!input || !input->menuButtonDown || !isInitDialogClose) return;
  if (isMenuActive) CloseMenu();
  else OpenMenu();
}

void FreeFlightMenuUIManager::StayFreeFlight() { CloseMenu(); }

// Switches the buttons off in both ways, so that they are neither seen nor picked behind the
// manual. Bringing them back takes both ShowAllButtons and EnableAllButtons.
void FreeFlightMenuUIManager::ShowManual() {
  if (Manual* m = manual.get()) m->Show();
  HideAllButtons();
  DisableAllButtons();
}

void FreeFlightMenuUIManager::InitManual() {
  if (Manual* m = manual.get()) m->Init();
}

void FreeFlightMenuUIManager::HideManual() {
  if (Manual* m = manual.get()) m->Hide();
}

void FreeFlightMenuUIManager::ShowAllButtons() {
  for (auto* p : {ParentOf(btnReturnMyroomCollider), ParentOf(btnStayFreeFlightCollider), ParentOf(toManualButtonCollider)})
    if (p) p->SetActive(true);
}

void FreeFlightMenuUIManager::HideAllButtons() {
  for (auto* p : {ParentOf(btnReturnMyroomCollider), ParentOf(btnStayFreeFlightCollider), ParentOf(toManualButtonCollider)})
    if (p) p->SetActive(false);
}

void FreeFlightMenuUIManager::EnableAllButtons() {
  Show(btnReturnMyroomCollider, true);
  Show(btnStayFreeFlightCollider, true);
  Show(toManualButtonCollider, true);
}

void FreeFlightMenuUIManager::DisableAllButtons() {
  Show(btnReturnMyroomCollider, false);
  Show(btnStayFreeFlightCollider, false);
  Show(toManualButtonCollider, false);
}

// The two texts are opposites and replace each other, while the highlight image is simply added.
void FreeFlightMenuUIManager::btnToManual(bool on) {
  Show(toManualButtonOnImage, on);
  Show(toManualButtonTextOn, on);
  Show(toManualButtonTextOff, !on);
}

void FreeFlightMenuUIManager::btnReturn(bool on) { Show(btnReturnMyroomOnImage, on); }
void FreeFlightMenuUIManager::btnStay(bool on) { Show(btnStayFreeFlightOnImage, on); }
