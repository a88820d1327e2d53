/*
 * Carries out the end of a race on state that lives in the scene manager, so the class itself
 * holds nothing but a reference to it. RaceEnd is the entry: it stops the race's systems, starts
 * the fade of the ley road and begins the run beyond the goal. The frame update then steps that
 * run and, when it is over, EndRunningAfterTheGoal opens the result or leaves for the next scene.
 * The fade goes on by itself as a tween linked to the manager.
 */
#include "race/scene/RaceEnding.h"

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
#include "race/scene/RaceWarps.h"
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

// Runs once per race: the flag is set before anything else, so a repeated call returns at once.
// The racers are told first, then the road, rings and course-out handling, and the player's body
// is halted only after its speed has been handed to the run beyond the goal.
void RaceEnding::RaceEnd() {
  if (scene_.isRaceEnd) return;
  scene_.isRaceEnd = true;
  Debug::Log(std::string(kLog) + "the race ends");
  // How far the field is behind at the player's finish, for tuning the racers.
  const float lap = scene_.passPointManager ? scene_.passPointManager->GetTotalDistanceOfThisCourse() : 0.0f;
  for (auto& ref : scene_.CurrentRaceNPCList) {
    SingleRaceCPU* cpu = ref.get();
    if (!cpu) continue;
    if (cpu->isGoal) {
      Debug::Log(engine::Format("{0}racer {1} had finished", kLog, cpu->npcID));
      continue;
    }
    PassPoint* target = cpu->targetPassPoint.get();
    // Distance left is the whole laps still to come, the way from the target point to the goal,
    // and the gap to that target. With 3 laps in total and laps at 1, one whole lap is added (3 -
    // 1 - 1); on the last lap the first term is 0, and max keeps it from going negative.
    const float left = static_cast<float>(std::max(0, scene_.totalLapNum - cpu->laps - 1)) * lap + scene_.DistanceToGoal(target) +
                       (target ? Vector3::Distance(cpu->transform()->position(), target->transform()->position()) : 0.0f);
    Debug::Log(engine::Format("{0}racer {1} has {2} m to fly", kLog, cpu->npcID, static_cast<int>(std::lround(left))));
  }
  // Stage 14 racers are put to a stand here; on other stages they only get the end flag below.
  if (scene_.stageIDNum == 14) StopNPC();
  BroadcastEndOfRaceToNPC();
  if (scene_.magicBroomMove) scene_.magicBroomMove->isRaceFinish = true;
  RemoveLeyRoad();
  SendFinishFlag();
  AudioManager* audio = Audio();
  if (audio) audio->StopBGM(1.0f);
  if (scene_.finishUI) scene_.finishUI->Show();
  if (audio) audio->PlaySE_2D(AudioContainerType::MasterScene, SingleRaceSceneManager::kFinishSound, 0.5f);
  engine::Rigidbody* body = scene_.player ? scene_.player->GetComponent<engine::Rigidbody>() : nullptr;
  // A debug end skips the run beyond the goal. No run object is made, so the frame update has
  // nothing to finish and this delayed call has to open the result instead.
  if (scene_.IsDebugRaceEnd()) {
    Tweens::DelayedCall(SingleRaceSceneManager::kDebugRaceEndResultDelay, [this] { EndRunningAfterTheGoal(); }, true)->SetLink(&scene_);
  } else {
    // The velocity is passed by value before the body is zeroed below. In the opposite order the
    // run would start from a speed of 0 and its target would get the shortest distance.
    RunningAfterTheGoal(body ? body->velocity : Vector3::zero());
  }
  if (body) body->velocity = Vector3::zero();
  if (scene_.playerStatus) scene_.playerStatus->isForcedStop = true;
  if (scene_.battleManager) scene_.battleManager->GameEnd();
  if (scene_.raceUITop) scene_.raceUITop->GameEnd();
  // Blocks only the opening of a new pause; CheckPause can still close one that is already open.
  scene_.isPausePossible = false;
  scene_.UpdateRankChangeVoice(false);
}

void RaceEnding::StopNPC() {
  for (auto& cpu : scene_.CurrentRaceNPCList)
    if (cpu) cpu->ChangeState(SingleRaceCPUState::STAND);
}

void RaceEnding::BroadcastEndOfRaceToNPC() {
  for (auto& cpu : scene_.CurrentRaceNPCList)
    if (cpu) cpu->isRaceEnd = true;
}

// The respawn detection is taken from the manager's reference if set, otherwise looked up on the
// player, so the flag arrives in either set-up.
void RaceEnding::SendFinishFlag() {
  scene_.RingFinishRace();
  if (scene_.decelerationDetection) scene_.decelerationDetection->isRaceFinish = true;
  else if (scene_.player)
    if (auto* d = scene_.player->GetComponent<DecelerationDetection>()) d->isRaceFinish = true;
  scene_.CourseOutRaceFinishAction();
}

// Tries the names in turn and returns the first object found, or nullptr on a course with none of
// them.
GameObject* RaceEnding::GetLeyRoadObjectParent() const {
  for (const char* name : {"LeyRoadObject_Low", "LeyRoadObject_HQ", "LeyRoadObject_High",
                           "LeyRoadObject-TriangleSample_Low", "LeyRoadObject-TriangleSample_HQ",
                           "LeyRoadObject-TriangleSample_High"})
    if (GameObject* go = GameObject::Find(name)) return go;
  return nullptr;
}

// Fades the road by running one shared factor down to 0 over removeLeyRoadAnimationTime. The base
// numbers are the material values at factor 1 and must be set before the tween's first update
// reads them. A course without a road returns early and starts no tween.
void RaceEnding::RemoveLeyRoad() {
  scene_.leyRoadObjectParent = GetLeyRoadObjectParent();
  if (!scene_.leyRoadObjectParent) return;
  scene_.removeLeyRoadAlphaBaseNum = 0.6f;
  scene_.removeLeyRoadUVBaseNum = 0.35f;
  scene_.removeLeyRoadTintBaseNum = 5.0f;
  scene_.removeLeyRoadBGColorAlphaBaseNum = 0.75f;
  Tweens::To([this] { return scene_.removeLeyRoadChangeNum; },
             [this](float v) { scene_.removeLeyRoadChangeNum = v; }, 0.0f, scene_.removeLeyRoadAnimationTime)
      ->OnUpdate([this] { RemoveLeyRoadAnimationUpdate(); })
      .OnComplete([this] { RemoveLeyRoadAnimationComplete(); })
      .SetLink(&scene_);
}

// Scales the base values by the shared factor. At 0.5 the alpha is 0.3, _UV 0.175, _Tint 2.5 and
// _BGColor_Alpha 0.375. Only direct children of the parent are treated, and those without a
// renderer or material are passed over.
void RaceEnding::RemoveLeyRoadAnimationUpdate() {
  if (!scene_.leyRoadObjectParent) return;
  const float c = scene_.removeLeyRoadChangeNum;
  for (Transform* child : scene_.leyRoadObjectParent->transform()->children()) {
    auto* renderer = child->gameObject()->GetComponent<engine::Renderer>();
    if (!renderer) continue;
    engine::MaterialPtr m = renderer->material();
    if (!m) continue;
    const float a = scene_.removeLeyRoadAlphaBaseNum;
    // The colour channels stay at the base value while only the alpha takes the factor, so the
    // road turns transparent without the main colour darkening.
    m->SetColorMain(engine::Color(a, a, a, a * c));
    m->SetFloat("_UV", c * scene_.removeLeyRoadUVBaseNum);
    m->SetFloat("_Tint", c * scene_.removeLeyRoadTintBaseNum);
    m->SetFloat("_BGColor_Alpha", c * scene_.removeLeyRoadBGColorAlphaBaseNum);
  }
}

void RaceEnding::RemoveLeyRoadAnimationComplete() {
  // The road is switched off, not destroyed, once the factor has reached 0.
  if (scene_.leyRoadObjectParent) scene_.leyRoadObjectParent->SetActive(false);
}

// Creates the object the player is drawn towards, placed beyond the first pass point marked as
// goal, along that point's forward axis. Without a goal point it lies ahead of the player.
GameObject* RaceEnding::MakeTargetObjectOfRunningAfterTheGoal(float speed) {
  GameObject* target = GameObject::Create("TargetObjectOfRunningAfterTheGoal");
  PassPoint* goal = nullptr;
  for (auto& p : scene_.allPassPointList)
    if (p && p->IsGoalPassPoint) {
      goal = p.get();
      break;
    }
  // Speeds under 10 count as 10, so a slow finish still gets a run: speed 4 gives 15, speed 20
  // gives 30. The result is then capped by distanceOfRunAfterGoalMax.
  const float distance = std::min(scene_.distanceOfRunAfterGoalMax, 1.5f * std::max(speed, 10.0f));
  if (goal) {
    Transform* g = goal->transform();
    target->transform()->SetPosition(g->position() + g->forward() * distance);
  } else if (scene_.player) {
    Error("the course has no goal pass point; the pull goes straight ahead");
    target->transform()->SetPosition(scene_.player->transform()->position() + scene_.player->transform()->forward() * distance);
  }
  return target;
}

void RaceEnding::RunningAfterTheGoal(Vector3 velocity) {
  GameObject* target = MakeTargetObjectOfRunningAfterTheGoal(velocity.magnitude());
  // The leading :: is needed because inside this class the plain name means this method, not the
  // class. The manager owns the run object, and RaceFrame::Update steps it until isEnd.
  scene_.runningAfterTheGoal_ = std::make_unique<::RunningAfterTheGoal>();
  scene_.runningAfterTheGoal_->Init(scene_.player.get(), target, velocity);
}

// Stage 14's map goes straight back to its episode scene and shows no result; elsewhere the result
// opens and the wand is set up to choose its buttons.
void RaceEnding::EndRunningAfterTheGoal() {
  if (CurrentChild() == SC_SceneType::SC_SinglePlayer_Map_14) {
    LoadScene(ISMS_SceneType::MS_Adventure_ja_JP, SC_SceneType::SC_Episode_14_ReturnScene, false);
    return;
  }
  scene_.ShowResult();
  scene_.StartButtonSelectWithWandMode();
}

// Sets the same broom flag as RaceEnd, without the rest of the race end.
void RaceEnding::StopPlayer() {
  if (scene_.magicBroomMove) scene_.magicBroomMove->isRaceFinish = true;
}

// Opens the result as EndRunningAfterTheGoal does, but without the branch for stage 14.
void RaceEnding::PartnerActionAtResult() {
  scene_.ShowResult();
  scene_.StartButtonSelectWithWandMode();
}
