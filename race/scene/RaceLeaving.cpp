/*
 * Turns what the wand points at on the result and pause boards into hover images, button actions
 * and scene changes. Buttons are told apart by the names of objects above the hit one, so an
 * object renamed in its prefab stops reacting without an error. Enter and exit are a pair that
 * light and clear the same images, while a trigger press either hands over to the board concerned
 * or takes a way out: a story scene, a retry or the private room. The stage and partner numbers
 * and the boards themselves are held by the scene manager and read from there.
 */
#include "race/scene/RaceLeaving.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include "core/audio/AudioManager.h"
#include "core/localize/LocalizeManager.h"
#include "core/masterdata/MasterData.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/sceneflow/PlayerScreenWipe.h"
#include "core/state/InputManager.h"
#include "core/ui/UIRaycastManager.h"
#include "core/ui/UIRaycaster.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/vr/VRRuntime.h"
#include "flight/camera/CameraSwitch.h"
#include "flight/effects/AnimatorUpdateController.h"
#include "flight/effects/BroomTrailController.h"
#include "flight/magic/DealMagicEffectManager.h"
#include "flight/move/MagicBroomMove.h"
#include "flight/respawn/DecelerationDetection.h"
#include "flight/respawn/PlayerStatus.h"
#include "flight/status/FlightStatusManager.h"
#include "race/boards/SinglePlayFinishUI.h"
#include "race/boards/SinglePlayPauseUI.h"
#include "race/boards/SingleRaceMiniMapCurveLine.h"
#include "race/boards/SingleRaceRankDisplaySecondVer.h"
#include "race/course/PassPoint.h"
#include "race/course/PassPointManager.h"
#include "race/hud/PlayerStatusUIManager.h"
#include "race/hud/SingleRaceTimeDisplaySecondVer.h"
#include "race/hud/SingleRaceTimeDisplaySecondVerAtHunt.h"
#include "race/hud/SingleRaceUITop.h"
#include "race/opening/PreRaceDirectionManager.h"
#include "race/opening/SingleRaceStartManager.h"
#include "race/opening/VelmaruneController.h"
#include "race/courseout/CourseOutManager.h"
#include "race/courseout/CourseOutUIManager.h"
#include "race/items/ItemGenerateManager.h"
#include "race/items/ShowItemUIService.h"
#include "race/items/SinglePlayObstacleManager.h"
#include "race/racers/InGameAnimationManager.h"
#include "race/racers/NPCTandrilLineManager.h"
#include "race/racers/RaceBroomChanger.h"
#include "race/racers/SingleRaceCPU.h"
#include "race/racers/SingleRacePartner.h"
#include "race/racers/TandrilLineConnecter.h"
#include "race/result/ResultSinglePlayerUIController.h"
#include "race/result/ResultSinglePlayerUIControllerAtLumethCup.h"
#include "race/scene/RaceBattleLayer.h"
#include "race/scene/RaceObserveCamera.h"
#include "race/scene/RunningAfterTheGoal.h"
#include "race/rings/LeyRIngComboUIManager.h"
#include "race/rings/LeyRingManager.h"
#include "race/scene/RaceSceneSupport.h"
#include "race/scene/RaceRanking.h"
#include "race/scene/RaceResults.h"
#include "race/scene/SingleRaceMapManager.h"
#include "race/voice/InGameVoiceManager.h"
#include "race/scene/RaceSceneSupport.h"

using namespace race_scene;
using engine::Debug;
using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Time;
using engine::Transform;
using engine::Tweens;
using engine::Vector3;

// The name compared is that of the object one level above the hit one. The two result buttons are
// tested before the pauseUI check, so they still react when there is no pause board; the names
// after the check need it.
void RaceLeaving::OnWandRaycastEnter(GameObject* hit) {
  GameObject* parent = ParentOf(hit, 1);
  if (!parent) return;
  const std::string& name = parent->name();
  // Both flags go in one call, so entering one result button also asks for the other's image to go
  // off.
  if (name == "NextAdventureButton") scene_.SetResultHoverImages(true, false);
  else if (name == "RetryButton") scene_.SetResultHoverImages(false, true);
  else if (!scene_.pauseUI) return;
  else if (name == "RetryButtonInPause") SetActive(scene_.pauseUI->retryButtonOnImage, true);
  else if (name == "ToMyRoomButtonInPause") SetActive(scene_.pauseUI->toMyRoomButtonOnImage, true);
  else if (name == "PF_UI_ToManualButton") {
    // This button changes its text as well as its image, so the exit handler has to undo both.
    SetActive(scene_.pauseUI->toManualButtonOnImage, true);
    scene_.pauseUI->ToManualButtonTextOn();
  }
}

// Mirrors the enter handler name for name; a button added there needs its counterpart here or it
// stays lit. Leaving either result button clears both images, so the exit from one has to come
// before the enter of the other for the new highlight to last.
void RaceLeaving::OnWandRaycastExit(GameObject* hit) {
  GameObject* parent = ParentOf(hit, 1);
  if (!parent) return;
  const std::string& name = parent->name();
  if (name == "NextAdventureButton" || name == "RetryButton") scene_.SetResultHoverImages(false, false);
  else if (!scene_.pauseUI) return;
  else if (name == "RetryButtonInPause") SetActive(scene_.pauseUI->retryButtonOnImage, false);
  else if (name == "ToMyRoomButtonInPause") SetActive(scene_.pauseUI->toMyRoomButtonOnImage, false);
  else if (name == "PF_UI_ToManualButton") {
    SetActive(scene_.pauseUI->toManualButtonOnImage, false);
    scene_.pauseUI->ToManualButtonTextOff();
  }
}

// The first name that matches wins and the rest are not tried. A press that hits nothing, or an
// object under none of these names, does nothing.
void RaceLeaving::OnWandTriggerDown(GameObject* hit) {
  if (!hit) return;
  if (AncestorNamed(hit, 1, "NextAdventureButton")) {
    if (scene_.isLumethCup) NextSceneLoadAtLumethCup();
    else NextSceneLoad();
  } else if (AncestorNamed(hit, 1, "RetryButton")) {
    RaceRetry();
  } else if (AncestorNamed(hit, 1, "RetryButtonInPause")) {
    // The time scale is set through a static call rather than held by this scene, so it is put
    // back to 1 before leaving from the pause board; a scale left at 0 would keep scaled time
    // standing still after the change.
    Time::SetTimeScale(1.0f);
    RaceRetry();
  } else if (AncestorNamed(hit, 1, "ToMyRoomButtonInPause")) {
    Time::SetTimeScale(1.0f);
    LoadMyRoom(false);
  } else if (AncestorNamed(hit, 3, "PF_RewardInThisTimePanel")) {
    // The kind of board is chosen first and its pointer checked after, so a missing cup board
    // means no action rather than a press passed on to the ordinary board. The two branches below
    // follow the same pattern.
    if (scene_.UsingCupResultBoard()) {
      if (scene_.resultAtLumethCup) scene_.resultAtLumethCup->OnClickBtnOKInRewardInThisTimePanel();
    } else if (scene_.result) {
      scene_.result->OnClickBtnOKInRewardInThisTimePanel();
    }
  } else if (AncestorNamed(hit, 3, "PF_RewardInFirstTime")) {
    if (scene_.UsingCupResultBoard()) {
      if (scene_.resultAtLumethCup) scene_.resultAtLumethCup->OnClickBtnOKInRewardInFirstTimePanel();
    } else if (scene_.result) {
      scene_.result->OnClickBtnOKInRewardInFirstTimePanel();
    }
  } else if (AncestorNamed(hit, 1, "BoxColliderScoreAndTaskList")) {
    if (scene_.UsingCupResultBoard()) {
      if (scene_.resultAtLumethCup) scene_.resultAtLumethCup->SwapScoreAndTaskList();
    } else if (scene_.result) {
      scene_.result->SwapScoreAndTaskList();
    }
  } else if (AncestorNamed(hit, 1, "PF_UI_ToManualButton")) {
    if (scene_.pauseUI) scene_.pauseUI->ShowManual();
  } else if (AncestorNamed(hit, 2, "CancelButtonInManual")) {
    if (scene_.pauseUI) scene_.pauseUI->HideManual();
  }
}

// Picks the story scene that follows the stage. Stages 1 to 12 are computed, 14 is named, and any
// other number, 13 included, leaves None and so leads to the private room.
void RaceLeaving::NextSceneLoad() {
  SC_SceneType next = SC_SceneType::None;
  // The return scenes sit two apart in the enum, counted from episode 1: stage 1 adds 0, stage 2
  // adds 2, stage 12 adds 22. Inserting or reordering entries in that stretch of SC_SceneType
  // would send stages to the wrong scene.
  if (scene_.stageIDNum >= 1 && scene_.stageIDNum <= 12)
    next = static_cast<SC_SceneType>(static_cast<int>(SC_SceneType::SC_Episode_01_ReturnScene) + 2 * (scene_.stageIDNum - 1));
  else if (scene_.stageIDNum == 14)
    next = SC_SceneType::SC_Episode_14_ReturnScene;
  // No story scene follows this stage: back to the private room rather than a dead button.
  if (next == SC_SceneType::None) LoadMyRoom(false);
  else LoadScene(ISMS_SceneType::MS_Adventure_ja_JP, next, false);
}

// Three ways out of the cup: the partner's story scene if it has not been played, the episode 14
// go scene once the save says that all partners have joined, otherwise the private room. Without
// save data the first still works, and the second falls through to the room.
void RaceLeaving::NextSceneLoadAtLumethCup() {
  SaveDataManager* save = GameInstance::SaveDataManager();
  if (!scene_.lumethCupADVPlayed) {
    // The partner number becomes an enum offset below, so anything outside 1 to 7 is logged and
    // the player stays on the board instead of loading an unrelated scene.
    if (scene_.playerPartnerID < 1 || scene_.playerPartnerID > 7) {
      Error(engine::Format("the cup partner {0} has no story scene", scene_.playerPartnerID));
      return;
    }
    // The flag is set before the load is asked for, so it is already in the save data when the
    // scene changes.
    if (save) save->SetLumethCupADVPlayFlag(scene_.playerPartnerID);
    // The partners' scenes follow the episode 14 return scene in the enum in order of partner
    // number: partner 3 gets the third entry after it.
    LoadScene(ISMS_SceneType::MS_Adventure_ja_JP,
              static_cast<SC_SceneType>(static_cast<int>(SC_SceneType::SC_Episode_14_ReturnScene) + scene_.playerPartnerID),
              false);
  } else if (save && save->IsAllPartnersJoinedInLumethCup()) {
    LoadScene(ISMS_SceneType::MS_Adventure_ja_JP, SC_SceneType::SC_Episode_14_GoScene, true);
  } else {
    LoadMyRoom(false);
  }
}

// Loads the gameplay scene again with the current child scene, which keeps the same stage. The
// retry flag is raised first so that it already holds when LoadScene runs.
void RaceLeaving::RaceRetry() {
  scene_.isRetry = true;
  LoadScene(ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP, CurrentChild(), false);
}
