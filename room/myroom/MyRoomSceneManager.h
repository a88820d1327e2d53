#pragma once
// The private room's master-scene manager: places the player, sets up the room's dialog
// service, points the wand ray, hooks the mascot, starts the music and shows the first-visit
// and partner-gift dialogs. Room dialogs are queued: each opens when the one before it has
// closed, and DialogPlaying holds from the first request until the last one has closed.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/dialog/MasterSceneDialogManager.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/BaseMasterSceneManager.h"
#include "engine/Archive.h"
#include "engine/render/TextMesh.h"
#include "room/myroom/BaseRoomQuib.h"
#include "room/myroom/MyRoomScaleEffectController.h"

class MyRoomSceneManager : public BaseMasterSceneManager {
 public:
  using Callback = std::function<void()>;
  using MyRoomTutorial = SaveDataManager::MyRoomTutorial;
  using AddMagicStoneData = SaveDataManager::GameData_v1_2_0::AddMagicStoneData;
  static constexpr float DialogAnchorHeight = 1.1f;
  static constexpr float CameraFarClip = 50.0f;

  // Designers' data.
  engine::Ref<engine::Transform> playerStartPosition;
  engine::Ref<MyRoomScaleEffectController> myRoomScaleEffectController;
  engine::Ref<MasterSceneDialogManager> myRoomDialogManager;
  engine::Ref<engine::Transform> dialogTransform;
  engine::Ref<BaseRoomQuib> quibController;
  engine::Ref<BaseRoomStageMap> selectMapSceneManager;
  std::vector<engine::Ref<engine::TextMesh>> richTextMeshes;

  bool DialogPlaying() const { return dialogPlaying_; }

  engine::Task<> SceneInit() override;
  void SceneStart() override;
  void Dispose() override;

  // The text id and video of a tutorial step's dialog.
  struct TutorialDialog {
    StringID text;
    int videoIndex;
  };
  static TutorialDialog TutorialDialogOf(MyRoomTutorial step);

  // Nothing for a step already done (OnClosed is then never called).
  void OpenTutorialDialog(MyRoomTutorial tutorialType, engine::Transform* targetTransform, Callback OnClosed);
  void OpenDialog(const std::string& text, bool isQuibDialog, Callback OnClosed);
  void OpenDialog(const AddMagicStoneData& notice, Callback OnClosed);

  // Room dialogs waiting behind the one that shows (tests).
  size_t QueuedDialogCount() const { return queue_.size(); }

  void Fields(engine::Archive& ar) override;

 private:
  struct Request {
    // Runs when the dialog opens; shows it with the close callback it is given.
    std::function<void(Callback closed)> show;
    Callback onClosed;
  };
  void Enqueue(Request request);
  void OpenNext();
  void PlaceDialogAnchor(engine::Transform* target);
  void OpenTutorialDialogNow(MyRoomTutorial step, engine::Transform* target, Callback closed);
  void ShowText(const std::string& text, bool isQuibDialog, Callback closed);
  static std::string GiftText(const AddMagicStoneData& notice);
  void SetQuibMode(BaseRoomQuib::QuibMode mode, bool laser, const char* step);

  bool dialogPlaying_ = false;
  bool dialogShowing_ = false;
  std::deque<Request> queue_;
};
