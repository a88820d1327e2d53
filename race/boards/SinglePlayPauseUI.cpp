/*
 * Runs the pause board of a race: it places itself ahead of the camera, fills the task list and
 * switches the buttons and the controls manual. Init must come first, because placement and the
 * task list read the manager, broom and stage number it stores. Show then places the board,
 * activates it and fills the list, while Hide deactivates it and closes the manual as well. A
 * button has two separate states, visibility through the collider object's parent and pressability
 * through the collider object itself, and ShowManual turns both off.
 */
#include "race/boards/SinglePlayPauseUI.h"

#include "core/masterdata/MasterData.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/ui/Manual.h"
#include "core/ui/UIRaycastManager.h"
#include "core/ui/UIRaycaster.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "flight/move/MagicBroomMove.h"
#include "race/course/PassPoint.h"
#include "race/result/TaskListView.h"
#include "race/scene/SingleRaceSceneManager.h"

ENGINE_REGISTER_COMPONENT(SinglePlayPauseUI)

void SinglePlayPauseUI::Fields(engine::Archive& ar) {
  ar("taskListView", taskListView);
  ar("retryButtonOnImage", retryButtonOnImage);
  ar("retryButtonCollider", retryButtonCollider);
  ar("toMyRoomButtonOnImage", toMyRoomButtonOnImage);
  ar("toMyRoomButtonCollider", toMyRoomButtonCollider);
  ar("toManualButtonOnImage", toManualButtonOnImage);
  ar("toManualButtonCollider", toManualButtonCollider);
  ar("toManualButtonTextOff", toManualButtonTextOff);
  ar("toManualButtonTextOn", toManualButtonTextOn);
  ar("manual", manual);
}

namespace {
constexpr float kDistanceAhead = 2.0f;

void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
  if (engine::GameObject* g = o.get()) g->SetActive(on);
}
// Switches the parent rather than the object itself, so the whole button disappears while the
// collider object keeps its own active flag. An unset reference or an object without a parent is
// left alone.
void SetParentActive(const engine::Ref<engine::GameObject>& o, bool on) {
  if (engine::GameObject* g = o.get())
    if (engine::Transform* p = g->transform()->parent()) p->gameObject()->SetActive(on);
}
}  // namespace

void SinglePlayPauseUI::Init(int stage, SingleRaceSceneManager* manager, engine::GameObject* playerObject,
                             MagicBroomMove* move) {
  stageIDNum = stage;
  raceSceneManager = manager;
  player = playerObject;
  magicBroomMove = move;
  if (UIRaycastManager* pointers = GameInstance::UIRaycastManager()) dominantHandRaycaster = pointers->DominantHandRaycaster;
  // The race scene's own pointer handlers act on this board's buttons; the board adds none.
  if (!dominantHandRaycaster) engine::Debug::LogWarning("SinglePlayPauseUI.Init: no dominant-hand pointer");
  engine::GameObject* wandObject = engine::GameObject::Find(kWandObjectName);
  // The ray starts at the wand object's first child. A wand without children is treated like a
  // missing wand, and the pointer then gets no new ray.
  engine::Transform* tip = wandObject && !wandObject->transform()->children().empty()
                               ? wandObject->transform()->children().front()
                               : nullptr;
  wand = tip;
  if (!tip) engine::Debug::LogWarning("SinglePlayPauseUI.Init: no \"PF_Wand\" tip for the pointer");
  if (UIRaycaster* pointer = dominantHandRaycaster.get()) {
    pointer->EnableUpdateRaycasting(true);
    if (tip) pointer->RayCreater(tip);
  }
  ToManualButtonTextOff();
  if (Manual* m = manual.get()) m->Init();
  else engine::Debug::LogWarning("SinglePlayPauseUI.Init: no controls manual");
}

void SinglePlayPauseUI::Show() {
  // Placing comes before activation, so the board does not first appear where it last stood. When
  // placement returns early, the board opens in its old pose.
  SetPositionAndAngle();
  gameObject()->SetActive(true);
  InitTaskListView();
}

void SinglePlayPauseUI::Hide() {
  gameObject()->SetActive(false);
  if (Manual* m = manual.get()) m->Hide();
}

void SinglePlayPauseUI::ShowAllButtons() {
  for (const auto* c : {&retryButtonCollider, &toMyRoomButtonCollider, &toManualButtonCollider}) SetParentActive(*c, true);
}

void SinglePlayPauseUI::HideAllButtons() {
  for (const auto* c : {&retryButtonCollider, &toMyRoomButtonCollider, &toManualButtonCollider}) SetParentActive(*c, false);
}

void SinglePlayPauseUI::EnableAllButtons() {
  for (const auto* c : {&retryButtonCollider, &toMyRoomButtonCollider, &toManualButtonCollider}) SetActive(*c, true);
}

void SinglePlayPauseUI::DisableAllButtons() {
  for (const auto* c : {&retryButtonCollider, &toMyRoomButtonCollider, &toManualButtonCollider}) SetActive(*c, false);
}

void SinglePlayPauseUI::ShowManual() {
  if (Manual* m = manual.get()) m->Show();
  // Both states are switched off because the manual gives them back at different moments, through
  // ShowAllButtons and EnableAllButtons.
  HideAllButtons();
  DisableAllButtons();
}

void SinglePlayPauseUI::HideManual() {
  if (Manual* m = manual.get()) m->Hide();
}

void SinglePlayPauseUI::InitManual() {
  if (Manual* m = manual.get()) m->Init();
}

void SinglePlayPauseUI::ToManualButtonTextOn() {
  SetActive(toManualButtonTextOn, true);
  SetActive(toManualButtonTextOff, false);
}

void SinglePlayPauseUI::ToManualButtonTextOff() {
  SetActive(toManualButtonTextOff, true);
  SetActive(toManualButtonTextOn, false);
}

// Takes the course direction from the leg between two neighbouring pass points instead of the
// camera's view, so the board faces along the course wherever the player looks. Without a manager,
// a camera or two pass points the pose stays unchanged.
void SinglePlayPauseUI::SetPositionAndAngle() {
  SingleRaceSceneManager* manager = raceSceneManager.get();
  engine::Camera* camera = engine::Camera::main();
  if (!manager || !camera || manager->allPassPointList.size() < 2) return;
  const auto& points = manager->allPassPointList;
  const int i = manager->playerPassPointListCurrentIndex;
  PassPoint* a = nullptr;
  PassPoint* b = nullptr;
  // The current index names the end of the leg: index 5 uses points 4 and 5. Index 0 has no
  // predecessor and an index past the list has no point, so both fall back to points 0 and 1.
  if (i > 0 && i < static_cast<int>(points.size())) {
    a = points[static_cast<size_t>(i) - 1].get();
    b = points[static_cast<size_t>(i)].get();
  } else {
    a = points[0].get();
    b = points[1].get();
  }
  if (!a || !b) return;
  const engine::Vector3 n = (b->transform()->position() - a->transform()->position()).normalized();
  // A missing broom counts as standing still, which leaves just the fixed distance.
  const float speed = magicBroomMove ? magicBroomMove->nowSpeed : 0.0f;
  // The board opens after the time has stopped, when a frame's game time is 0: the broom's
  // one-frame lead is measured over the frame's real length.
  const float frameTime =
      engine::Time::timeScale() > 0.0f ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
  const engine::Vector3 c = camera->transform()->position();
  // At speed 30 and a frame of 0.02 seconds the board lies 30 * 0.02 + 2 = 2.6 ahead.
  engine::Vector3 p = c + n * (speed * frameTime + kDistanceAhead);
  // Resetting the height shortens the horizontal gap on a sloping leg, because the vertical part
  // of the direction is dropped. The rotation below still uses the full direction, so the board
  // tilts with the slope.
  p.y = c.y;
  transform()->SetPosition(p);
  transform()->SetRotation(engine::Quaternion::LookRotation(n));
}

void SinglePlayPauseUI::InitTaskListView() {
  if (stageIDNum <= 0) return;
  TaskListView* list = taskListView.get();
  if (!list) {
    engine::Debug::LogWarning("SinglePlayPauseUI.InitTaskListView: no task list");
    return;
  }
  SaveDataManager* save = GameInstance::SaveDataManager();
  // Without a save manager the three flags are false, so the tasks are still listed, as not
  // cleared.
  const std::array<bool, 3> flags = save ? save->CheckStageChallengeClearFlag(stageIDNum) : std::array<bool, 3>{};
  list->SetParams(TaskListView::CreateTaskLines(MasterData::Instance().stageChallenge, stageIDNum, flags));
}
