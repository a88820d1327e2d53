#pragma once
// The debug console's host, in the instance scene of development builds. Start-up calls Init
// last. From then on it keeps the general page registered, registers the page of the master
// scene that is loaded (title, private room, single-player stage) and removes it when that
// scene goes, toggles the panel with D and, with an F5 no other feature has claimed, deletes
// the save and returns to the title.
//
// The panel's widgets are pressed with the dominant-hand pointer: the host passes the
// pointer's reports over the panel to the widgets' buttons, and switches the pointer's ray on
// while the panel is open.
#include <map>
#include <memory>

#include "core/sceneflow/BaseInGameDebugManager.h"
#include "core/types/SceneTypes.h"
#include "debug/console/BaseDebugConsoleOptions.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"

class UIRaycaster;

class InGameDebugManager : public BaseInGameDebugManager {
 public:
  static constexpr const char* Tag = "DevConsole/DebugPanel";
  // The panel's place in the camera's space when it opens: left, down and ahead.
  static constexpr engine::Vector3 panelPos{-0.5f, -0.5f, 0.7f};

  engine::Ref<engine::GameObject> debugPanel;
  engine::Ref<engine::GameObject> mainCamera;
  std::map<ISMS_SceneType, std::shared_ptr<BaseDebugConsoleOptions>> msSceneOptions;
  std::shared_ptr<BaseDebugConsoleOptions> generalOptions;
  bool initialized = false;

  void Init() override;
  void OpenDebugPanel();
  void CloseDebugPanel();
  void SetPanelPosition();
  void SceneManager_sceneLoaded(engine::Scene* scene);
  void SceneManager_sceneUnloaded(engine::Scene* scene);

  void Update() override;
  void OnDestroy() override;

 private:
  void SceneEvent(const char* event, engine::Scene* scene, bool loaded);
  void WirePointer();
  void DeleteSaveAndReturnToTitle();

  int loadedHandler_ = 0;
  int unloadedHandler_ = 0;
  engine::Ref<UIRaycaster> pointer_;
  int pointerGeneration_ = -1;
  bool rayWasOn_ = true;
};
