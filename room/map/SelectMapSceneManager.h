#pragma once
// The stage map of the private room: one pin per stage, lightable map pieces, a marker that
// orbits the focused pin, the stage info panel and the cup panel. The wand ray focuses a pin;
// after a short dwell the info panel shows the stage; a press on an open pin leaves for the
// stage's going-out talk scene. The head pointer lights the pieces it looks at.
#include <array>
#include <string>
#include <vector>

#include "core/ui/TutorialFocus.h"
#include "engine/Archive.h"
#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "room/map/MapPiece.h"
#include "room/map/StageInfoView.h"
#include "room/map/StagePin.h"
#include "room/myroom/BaseRoomQuib.h"

class LumethCupManager;
class MyRoomSceneManager;
class PlayerScreenWipe;
class RotateAroundPinService;
class UIRaycaster;

#define MAPSELECT_STATE_MEMBERS(X)                                                                              \
  X(NOSELECT, 0) X(STAGE1, 1) X(STAGE2, 2) X(STAGE3, 3) X(STAGE4, 4) X(STAGE5, 5) X(STAGE6, 6) X(STAGE7, 7)  \
  X(STAGE8, 8) X(STAGE9, 9) X(STAGE10, 10) X(STAGE11, 11) X(STAGE12, 12) X(STAGE13, 13) X(STAGE14, 14) X(MAX, 15)
#define MAP_ROTATE_STATE_MEMBERS(X) X(IDLE, 0) X(MAP_GRAPLING, 1) X(MAP_REVERB, 2) X(MAP_RESET, 3)

class SelectMapSceneManager : public BaseRoomStageMap {
 public:
  ENGINE_ENUM_IN_CLASS(MAPSELECT_STATE, int, MAPSELECT_STATE_MEMBERS)
  ENGINE_ENUM_IN_CLASS(MAP_ROTATE_STATE, int, MAP_ROTATE_STATE_MEMBERS)

  static constexpr std::array<int, 3> HuntStageNums{4, 6, 8};
  static constexpr float StagePinSwitchSec = 0.5f;
  static constexpr float PinSwapScale = 2.5f;
  static constexpr int CupStage = 13;
  static constexpr int FinalPinStage = 14;
  static constexpr int AllStages = 20;
  static constexpr engine::Vector3 MarkerParking{-100, -100, 100};

  // Designers' data.
  engine::Ref<MyRoomSceneManager> myRoomSceneManager;
  engine::Ref<LumethCupManager> lumethCupManager;
  std::vector<engine::Ref<StagePin>> stagePinArray;  // entry 0 NOSELECT, then stages 1 to 14
  engine::Ref<StageInfoView> stageInfoView;
  std::vector<engine::Ref<engine::Transform>> stageInfoPositions;
  std::vector<engine::Ref<engine::GameObject>> mapGeoObjectArray, mapCourceObjectArray, mapImageBoardArray;
  std::vector<engine::Ref<MapPiece>> mapPieceArray;
  engine::Ref<RotateAroundPinService> selectingEffectObject;
  engine::Ref<TutorialFocus> tutorialFocus;
  float stageInfoViewDisplayDelaySec = 0.5f;

  // Run-time state.
  MAP_ROTATE_STATE currentMapRotateState = MAP_ROTATE_STATE::IDLE;
  float raycastStayElapsedSec = 0;
  int maxSelectableStageNum = 1;
  bool isInit = false;
  MAPSELECT_STATE currentState = MAPSELECT_STATE::NOSELECT;

  LumethCupManager* LumethCup() const { return lumethCupManager.get(); }
  const std::vector<engine::Ref<MapPiece>>& MapPieceArray() const { return mapPieceArray; }
  TutorialFocus* TutorialFocusObject() const { return tutorialFocus.get(); }
  StagePin* Pin(int index) const;

  void Init() override;
  void InitSelectState();
  void ChangeStagePinState();
  void ChangeStagePinStateAll(StagePin::State state);
  void UndoStagePinStateAll();
  void ChangeState(engine::GameObject* hit);
  void FocuseObject(engine::GameObject* hit);
  void UnFocuseObject(engine::GameObject* hit);
  StageInfoView::Params CreateStageInfoParam(MAPSELECT_STATE state, bool stageIsOpen) const;
  void CloseLumethCupAnimation();
  // Every piece's collider on or off (the head pointer cannot light pieces behind a panel).
  void SetMapPieceColliders(bool enabled);

  // `MaxClearStageNumber` + 1, all 20 staying 20.
  static int MaxSelectableStageNum(int maxClearStageNumber);
  static std::string StageTextId(int stage, const char* part);

  void Update() override;
  void Fields(engine::Archive& ar) override;

 private:
  bool DialogPlaying() const;
  int PinIndexOf(const engine::GameObject* go) const;
  void OnHandStay(engine::GameObject* hit);
  void OnHandExit(engine::GameObject* hit);
  void HideMapObjects();
  void ScalePin(int index, float scale);
  void UpdateRotateState();

  engine::Ref<UIRaycaster> eyeFocusRaycastHitController, inputRaycastHitController;
  engine::Ref<PlayerScreenWipe> playerScreenWipeService;
};

ENGINE_ENUM_TABLE(SelectMapSceneManager::MAPSELECT_STATE, MAPSELECT_STATE_MEMBERS)
ENGINE_ENUM_TABLE(SelectMapSceneManager::MAP_ROTATE_STATE, MAP_ROTATE_STATE_MEMBERS)
