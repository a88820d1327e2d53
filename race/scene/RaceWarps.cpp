/*
 * Places the warp gate's camera and picture, shows the field of the current target, and runs a
 * warp from start to end as well as the free flight that closes the tutorial. The state lives on
 * the scene manager behind scene_; this class keeps nothing of its own. Section questions are
 * answered by scanning allPassPointList from the front, so the first match wins. StartWarp stores
 * offsets that EndWarp reads back, so the two must come as a pair. In the tutorial EndWarp can
 * lead into ToFreeFlight, which starts the delayed logo and the return to the adventure scene.
 */
#include "race/scene/RaceWarps.h"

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
#include "race/scene/RaceLeaving.h"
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

// The camera alone decides whether the course has a warp: a gate picture without a camera counts
// as none, and both stay where the scene put them. Needs allPassPointList and the first target
// pass point to be set already.
void RaceWarps::InitWarpEffect() {
  scene_.warpCamera = GameObject::Find("PT_WarpRenderCamera");
  scene_.warpTexture = GameObject::Find("PT_WarpRenderTexture");
  scene_.isWarpExistsInThisCourse = static_cast<bool>(scene_.warpCamera);
  if (!scene_.isWarpExistsInThisCourse) return;
  const std::string first = scene_.playerTargetPassPoint ? scene_.playerTargetPassPoint->sectionInfoID : std::string();
  if (IsWarpExistsInSection(first)) {
    MoveWarpCameraAndWarpTexture(first);
  } else {
    // Far outside the course, so that the gate is not seen until MoveWarpCameraAndWarpTexture
    // brings it to a section with a warp.
    const Vector3 parked(9999.0f, 9999.0f, 9999.0f);
    scene_.warpCamera->transform()->SetPosition(parked);
    if (scene_.warpTexture) scene_.warpTexture->transform()->SetPosition(parked);
  }
}

// Only an entrance counts. A section that merely holds a warp's exit gives false, so the gate is
// not moved there.
bool RaceWarps::IsWarpExistsInSection(const std::string& sectionID) const {
  for (auto& p : scene_.allPassPointList)
    if (p && p->sectionInfoID == sectionID && p->isWarpEntrance) return true;
  return false;
}

// The camera stands at the exit in the following section while the picture stands at the entrance
// of this one, so the entrance can show the view from the far side. The halves are independent: if
// no exit is found, the camera keeps its old pose and the picture still moves.
void RaceWarps::MoveWarpCameraAndWarpTexture(const std::string& sectionID) {
  if (scene_.warpCamera)
    if (GameObject* exit = GetWarpExitPassPoint(GetNextSectionIDInWarpEntrance(sectionID))) {
      scene_.warpCamera->transform()->SetPosition(exit->transform()->position());
      scene_.warpCamera->transform()->SetRotation(exit->transform()->rotation());
    }
  if (scene_.warpTexture)
    if (GameObject* entrance = GetWarpEntrancePassPoint(sectionID)) {
      scene_.warpTexture->transform()->SetPosition(entrance->transform()->position());
      scene_.warpTexture->transform()->SetRotation(entrance->transform()->rotation());
    }
}

// The first "end" pass point of the section settles the answer, and of its links only links[0] is
// followed, so a section that branches always yields its first branch. Without a manager, an end
// point or a first link the result is an empty string.
std::string RaceWarps::GetNextSectionIDInWarpEntrance(const std::string& sectionID) const {
  if (!scene_.passPointManager) return {};
  for (auto& p : scene_.allPassPointList) {
    if (!p || p->sectionInfoID != sectionID || p->sectionInfoType != "end") continue;
    auto links = scene_.passPointManager->GetLinkPassPointListInSectionEnd(p.get());
    if (!links.empty() && links[0]) return links[0]->sectionInfoID;
    return {};
  }
  return {};
}

// Returns a borrowed pointer, or null when the section has no exit; the caller must check it.
GameObject* RaceWarps::GetWarpExitPassPoint(const std::string& sectionID) const {
  for (auto& p : scene_.allPassPointList)
    if (p && p->sectionInfoID == sectionID && p->isWarpExit) return p->gameObject();
  return nullptr;
}

GameObject* RaceWarps::GetWarpEntrancePassPoint(const std::string& sectionID) const {
  for (auto& p : scene_.allPassPointList)
    if (p && p->sectionInfoID == sectionID && p->isWarpEntrance) return p->gameObject();
  return nullptr;
}

// Each field name is searched for once and then kept: pass points on "A", "A" and "B" cost two
// searches and give two entries. A name whose object is missing is not stored, so the next pass
// point with that name searches and reports again. An empty name leaves the whole method, the
// final SwitchField included.
void RaceWarps::InitSwitchField() {
  for (auto& p : scene_.allPassPointList) {
    if (!p) continue;
    // A course without fields leaves every field name empty.
    if (p->fieldName.empty()) return;
    if (isCheckExistFieldNameInDictionary(p->fieldName)) continue;
    GameObject* field = GameObject::Find(p->fieldName);
    if (!field) {
      Error("the field \"" + p->fieldName + "\" has no object; it is skipped");
      continue;
    }
    scene_.allFieldDictionary[p->fieldName] = field;
  }
  if (scene_.playerTargetPassPoint) SwitchField(scene_.playerTargetPassPoint->fieldName);
}

// Turns on the one field whose key matches and turns the others off. With "A" and "B" stored, "B"
// hides A and shows B, while a name that is not stored hides both.
void RaceWarps::SwitchField(const std::string& fieldName) {
  for (auto& [name, field] : scene_.allFieldDictionary)
    if (field) field->SetActive(name == fieldName);
}

bool RaceWarps::isCheckExistFieldNameInDictionary(const std::string& fieldName) const {
  return scene_.allFieldDictionary.count(fieldName) > 0;
}

void RaceWarps::StartWarp() {
  // The target must advance first, because the broom is sent to whatever playerTargetPassPoint
  // holds on the next line.
  scene_.SetPlayerNextTargetPassPoint();
  if (scene_.magicBroomMove && scene_.playerTargetPassPoint) scene_.magicBroomMove->WarpInSingleRace_HighSpeed(scene_.playerTargetPassPoint->gameObject());
  if (!scene_.isTutorial) {
    if (scene_.player) {
      Transform* p = scene_.player->transform();
      // Kept in the player's local space, so the offset follows the player's new position and
      // heading: a partner two units to the right comes out two units to the right.
      if (scene_.raceUITop) scene_.uiRelativePosition = p->InverseTransformPoint(scene_.raceUITop->transform()->position());
      if (scene_.partnerOfPlayer) scene_.partnerRelativePosition = p->InverseTransformPoint(scene_.partnerOfPlayer->transform()->position());
    }
    if (scene_.battleManager) scene_.battleManager->PlayerWarpStart();
  }
  // No pause while the warp runs; EndWarp allows it again.
  scene_.isPausePossible = false;
}

void RaceWarps::EndWarp() {
  PassPoint* target = scene_.playerTargetPassPoint.get();
  if (target) SwitchField(target->fieldName);
  if (scene_.isTutorial) {
    // Coming out in the section of the last pass point means the tutorial course is done. The
    // early return skips the speed setting below and leaves pausing switched off for the free
    // flight.
    if (target && !scene_.allPassPointList.empty() && scene_.allPassPointList.back() &&
        target->sectionInfoID == scene_.allPassPointList.back()->sectionInfoID) {
      ToFreeFlight();
      return;
    }
    if (scene_.flightStatusManager) scene_.flightStatusManager->baseMaxSpeed = SingleRaceSceneManager::kTutorialWarpMaxSpeed;
  } else {
    if (scene_.player) {
      Transform* p = scene_.player->transform();
      // Reverses the InverseTransformPoint of StartWarp with the player's present transform. Only
      // the position is restored, not the rotation.
      if (scene_.raceUITop) scene_.raceUITop->transform()->SetPosition(p->TransformPoint(scene_.uiRelativePosition));
      // The partner comes through the warp with the player, at the same place beside them.
      if (scene_.partnerOfPlayer) scene_.partnerOfPlayer->transform()->SetPosition(p->TransformPoint(scene_.partnerRelativePosition));
    }
    if (scene_.battleManager) scene_.battleManager->PlayerWarpEnd();
  }
  scene_.isPausePossible = true;
}

// Without a LocalizeManager the Japanese logo is chosen. The logo starts at alpha 0 and stays
// invisible until ShowTittleLogo fades it in.
void RaceWarps::InitTittleLogo() {
  LocalizeManager* texts = GameInstance::LocalizeManager();
  const bool japanese = !texts || texts->IsJapaneseText();
  GameObject* logo = GameObject::Find(japanese ? "TittleLogo_JP" : "TittleLogo_EN");
  scene_.tittleLogo = logo ? logo->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (!scene_.tittleLogo) {
    Warn("InitTittleLogo: no title logo sprite");
    return;
  }
  scene_.tittleLogoAlphaNum = 0.0f;
  SetTitleLogoAlpha();
}

void RaceWarps::InitVelmarune() {
  GameObject* go = GameObject::Find(VelmaruneController::kObjectName);
  scene_.velmarune = go ? go->GetComponent<VelmaruneController>() : nullptr;
}

// Both delayed calls and the fade are linked to the scene manager, whose OnDestroy kills them, so
// none can run after the objects they use are gone. The return scene is loaded on its own timer,
// whether or not the logo was found.
void RaceWarps::ToFreeFlight() {
  scene_.isFreeMode = true;
  if (scene_.flightStatusManager) scene_.flightStatusManager->baseMaxSpeed = SingleRaceSceneManager::kFreeFlightMaxSpeed;
  scene_.ToDisableObject("StandardLeyRing");
  scene_.ToDisableObject("InActiveLeyRing");
  PlayVelmarune();
  Tweens::DelayedCall(SingleRaceSceneManager::kFreeFlightLogoDelay, [this] { ShowTittleLogo(); }, true)->SetLink(&scene_);
  Tweens::DelayedCall(
      SingleRaceSceneManager::kFreeFlightReturnDelay,
      [] {
        LoadScene(ISMS_SceneType::MS_Adventure_ja_JP, SC_SceneType::SC_Tutorial_00_ReturnScene, true);
        if (AudioManager* audio = Audio()) audio->StopAmbient(AudioContainerType::MasterScene, SingleRaceSceneManager::kWindAmbient);
      },
      true)
      ->SetLink(&scene_);
  if (AudioManager* audio = Audio()) audio->PlayBGM(AudioContainerType::Scene, 1, 0.5f, 1.0f);
  Debug::Log(std::string(kLog) + "free flight");
}

void RaceWarps::PlayVelmarune() {
  if (scene_.velmarune) scene_.velmarune->DelayedPlay();
  else Debug::LogError("Velmaruneが見つかりません");
}

// The tween starts from the current alpha, 0 after InitTittleLogo, and ends at 1. Its setter must
// call SetTitleLogoAlpha, since changing the number alone does not touch the sprite.
void RaceWarps::ShowTittleLogo() {
  scene_.SendFinishFlag();
  Tweens::To([this] { return scene_.tittleLogoAlphaNum; },
             [this](float v) {
               scene_.tittleLogoAlphaNum = v;
               SetTitleLogoAlpha();
             },
             1.0f, scene_.tittleLogoAlphaAnimationTime)
      ->SetLink(&scene_);
}

void RaceWarps::SetTitleLogoAlpha() {
  if (scene_.tittleLogo) scene_.tittleLogo->SetAlpha(scene_.tittleLogoAlphaNum);
}
