/*
 * Drives the console from two sides: keys polled in Update, and scene events that swap the page of
 * the current master scene. Init has to come first, as it makes the panel, registers the general
 * page and subscribes to the scene events; Update ignores keys until then. Opening places the
 * panel, wires the dominant-hand pointer and forces its ray on, and closing puts the ray back as
 * it was. While the panel shows, Update checks the wiring on each frame, because a scene change
 * can drop it.
 */
#include "debug/console/InGameDebugManager.h"

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/BroomSettingStatusManager.h"
#include "core/ui/PointerButtons.h"
#include "core/ui/UIRaycastManager.h"
#include "debug/console/GameInstanceOptions.h"
#include "debug/console/MyRoomOptions.h"
#include "debug/console/SinglePlayerOptions.h"
#include "debug/console/TitleScreenOptions.h"
#include "engine/Enum.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/console/DebugConsole.h"
#include "engine/input/Keyboard.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

using engine::DebugConsole;
using engine::KeyCode;
using engine::Keyboard;

namespace {

// Climbs from the hit object through its parents. The panel itself counts as a match; no hit or no
// panel gives false.
bool UnderPanel(engine::GameObject* hit) {
  engine::GameObject* panel = DebugConsole::Panel();
  if (!hit || !panel) return false;
  for (engine::Transform* t = hit->transform(); t; t = t->parent())
    if (t == panel->transform()) return true;
  return false;
}

// The hit object must carry the Button itself: a child of a button without its own Button
// component gives null.
engine::Button* PanelButton(engine::GameObject* hit) {
  return UnderPanel(hit) ? hit->GetComponent<engine::Button>() : nullptr;
}

// Null when the panel is missing or has no button; OpenDebugPanel passes that on as the selection.
engine::GameObject* FirstButton(engine::GameObject* panel) {
  auto* button = panel ? panel->GetComponentInChildren<engine::Button>() : nullptr;
  return button ? button->gameObject() : nullptr;
}

}  // namespace

void InGameDebugManager::Init() {
  // A second run would subscribe again and overwrite the handler ids, leaving the first pair with
  // no id to remove it by.
  if (initialized) return;
  initialized = true;
  if (auto* cam = engine::Camera::main()) mainCamera = cam->gameObject();
  // Showing the panel once makes it, so it can be found by its tag; it starts closed.
  DebugConsole::ShowPanel(true);
  debugPanel = engine::GameObject::FindWithTag(Tag);
  DebugConsole::HidePanel();

  generalOptions = std::make_shared<GameInstanceOptions>();
  DebugConsole::AddOptionContainer(generalOptions);

  loadedHandler_ = engine::SceneManager::AddSceneLoadedHandler([this](engine::Scene* s) { SceneManager_sceneLoaded(s); });
  unloadedHandler_ =
      engine::SceneManager::AddSceneUnloadedHandler([this](engine::Scene* s) { SceneManager_sceneUnloaded(s); });

  // Each scene its own page object, the two languages' twins included.
  msSceneOptions[ISMS_SceneType::MS_TitleScreen_ja_JP] = std::make_shared<TitleScreenOptions>();
  msSceneOptions[ISMS_SceneType::MS_TitleScreen_en_US] = std::make_shared<TitleScreenOptions>();
  msSceneOptions[ISMS_SceneType::MS_MyRoom_ja_JP] = std::make_shared<MyRoomOptions>();
  msSceneOptions[ISMS_SceneType::MS_MyRoom_en_US] = std::make_shared<MyRoomOptions>();
  msSceneOptions[ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP] = std::make_shared<SinglePlayerOptions>();
  msSceneOptions[ISMS_SceneType::MS_SinglePlayer_Gameplay_en_US] = std::make_shared<SinglePlayerOptions>();
}

void InGameDebugManager::OpenDebugPanel() {
  DebugConsole::ShowPanel(true);
  // Searched again when Init found no panel or the reference has since become empty.
  if (!debugPanel) debugPanel = engine::GameObject::FindWithTag(Tag);
  engine::EventSystem::SetSelectedGameObject(FirstButton(debugPanel.get()));
  SetPanelPosition();
  WirePointer();
  // WirePointer must have run by now, since it fills pointer_. The ray's state is noted before it
  // is forced on; opening twice without closing would note the forced state, which Update avoids
  // by checking whether the panel is visible.
  if (UIRaycaster* ray = pointer_.get()) {
    rayWasOn_ = ray->EnableUpdateRaycasting();
    ray->EnableUpdateRaycasting(true);
  }
}

void InGameDebugManager::CloseDebugPanel() {
  DebugConsole::HidePanel();
  // Switches off only a ray that was off at opening. rayWasOn_ starts true, so a close without an
  // earlier open leaves the ray alone.
  if (UIRaycaster* ray = pointer_.get(); ray && !rayWasOn_) ray->EnableUpdateRaycasting(false);
}

void InGameDebugManager::SetPanelPosition() {
  engine::GameObject* panel = debugPanel.get();
  if (!panel) return;
  // Without a main camera the panel opens where it is.
  if (engine::GameObject* cam = mainCamera.get()) {
    // The camera is the parent only for a moment, so that panelPos is read in its space. The last
    // SetParent passes true to keep the resulting world pose, where this one passes false.
    panel->transform()->SetParent(cam->transform(), false);
    panel->transform()->SetLocalPosition(panelPos);
    panel->transform()->SetLocalRotation(engine::Quaternion::identity());
  }
  // It stays where it opened; it does not follow the head.
  panel->transform()->SetParent(transform(), true);
}

void InGameDebugManager::SceneManager_sceneLoaded(engine::Scene* scene) {
  SceneEvent("SceneManager_sceneLoaded : ", scene, true);
}
void InGameDebugManager::SceneManager_sceneUnloaded(engine::Scene* scene) {
  SceneEvent("SceneManager_sceneUnloaded : ", scene, false);
}

// The page is chosen by the master type GameManager holds at this moment, not by the scene passed
// in. Without a GameManager both types are None; a null scene is logged with an empty name and
// goes no further.
void InGameDebugManager::SceneEvent(const char* event, engine::Scene* scene, bool loaded) {
  GameManager* gm = GameInstance::GameManager();
  const ISMS_SceneType ms = gm ? gm->currentMasterSceneType : ISMS_SceneType::None;
  const SC_SceneType sc = gm ? gm->currentChildSceneType : SC_SceneType::None;
  const std::string name = scene ? scene->name() : std::string();
  engine::Debug::Log(event + name + "\nMS Scene = " + engine::EnumName(ms) + "\nSC Scene = " + engine::EnumName(sc));
  // A starts-with test: a name beginning with "MS_" gives 0 and passes, while a child scene's
  // "SC_" name stops here and leaves the pages alone.
  if (name.rfind("MS_", 0) != 0) return;
  auto page = msSceneOptions.find(ms);
  if (page == msSceneOptions.end()) return;
  if (loaded) DebugConsole::AddOptionContainer(page->second);
  else DebugConsole::RemoveOptionContainer(page->second.get());
}

void InGameDebugManager::WirePointer() {
  UIRaycastManager* pointers = GameInstance::UIRaycastManager();
  UIRaycaster* ray = pointers ? pointers->DominantHandRaycaster.get() : nullptr;
  // With no pointer to wire, the earlier one stays noted.
  if (!ray) return;
  // A scene change clears the pointer's handlers: add them again after one.
  if (ray == pointer_.get() && ray->EventGeneration() == pointerGeneration_) return;
  pointer_ = ray;
  // Noted together with the pointer, so the next call returns early until one of them changes.
  // Without it, Update would add the handlers again on each frame the panel is open.
  pointerGeneration_ = ray->EventGeneration();
  PointerButtons::Forward(*ray, PanelButton, this);
}

void InGameDebugManager::DeleteSaveAndReturnToTitle() {
  if (GameManager* gm = GameInstance::GameManager())
    gm->MasterSceneLoad(ISMS_SceneType::MS_TitleScreen_ja_JP, SC_SceneType::None, true);
  // Even when a running change refuses the load, the save goes and the managers start again.
  auto backEnd = SaveDataManager::GetPlatformSaveLoad();
  // The managers start again only after the deletion has been requested, the save before the broom
  // settings.
  backEnd->Initialize();
  backEnd->DeleteSaveData();
  if (SaveDataManager* save = GameInstance::SaveDataManager()) save->Init();
  if (BroomSettingStatusManager* brooms = GameInstance::BroomSettingStatusManager()) brooms->Init();
}

void InGameDebugManager::Update() {
  if (!initialized) return;
  if (DebugConsole::IsPanelVisible()) WirePointer();
  if (Keyboard::GetKeyDown(KeyCode::D)) {
    if (DebugConsole::IsPanelVisible()) CloseDebugPanel();
    else OpenDebugPanel();
    // A frame that toggles the panel does not look at F5.
    return;
  }
  // F5 belongs to whatever claimed it (an emote in the free-flight room).
  if (Keyboard::GetKeyDown(KeyCode::F5) && !Keyboard::IsClaimed(KeyCode::F5)) DeleteSaveAndReturnToTitle();
}

// The handlers capture `this`, so they must be gone before the object is. An id of 0 means there
// is nothing to remove.
void InGameDebugManager::OnDestroy() {
  if (loadedHandler_) engine::SceneManager::RemoveHandler(loadedHandler_);
  if (unloadedHandler_) engine::SceneManager::RemoveHandler(unloadedHandler_);
  loadedHandler_ = unloadedHandler_ = 0;
}

ENGINE_REGISTER_COMPONENT(InGameDebugManager)
