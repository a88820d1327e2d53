#pragma once
// The tutorial master scene's manager: readies the player (the equipped broom, a forced stop
// until the first flying step, the start pose), the tutorial's dialog, shooting and action
// detectors, keeps the practice broom in the broom hand, and in the first tutorial lets the
// wind follow the broom's speed once flying is taught.
#include "core/dialog/MasterSceneDialogManager.h"
#include "core/sceneflow/BaseMasterSceneManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

class TutorialPlayerMonitoringManager;
class TutorialBulletFireManager;
class TutorialProgressManager;
class MagicBroomMove;
class PlayerStatus;
class RaceBroomChanger;
class InputManager;
class PlayerHandStateChanger;

class TutorialManager : public BaseMasterSceneManager {
 public:
  static constexpr const char* kObjectName = "TutorialManager";
  static constexpr float kPositionDelay = 1.0f;
  static constexpr float kWindVolume = 0.5f;

  engine::Ref<TutorialPlayerMonitoringManager> tutorialPMM;
  engine::Ref<TutorialBulletFireManager> tutorialBFM;
  engine::Ref<MasterSceneDialogManager> tutorialDM;
  bool isInit = false;
  engine::Ref<engine::GameObject> player;
  engine::Ref<MagicBroomMove> magicBroomMove;
  engine::Ref<PlayerStatus> playerStatus;
  engine::Ref<engine::GameObject> translucentBroom;
  float playerSpeed = 0.0f;
  engine::Ref<RaceBroomChanger> raceBC;
  engine::Ref<InputManager> inputManager;
  engine::Ref<TutorialProgressManager> tutorialProgressManager;
  engine::Ref<PlayerHandStateChanger> playerHandStateChanger;
  bool isFlyingSE = false;
  // The last wind volume set (the ambience source's own volume reads the same).
  float windVolume = 0.0f;

  engine::Task<> SceneInit() override;
  void SceneStart() override;
  void Dispose() override;

  void Init();
  void InitPlayer();
  void InitPositionFlyer();
  void SkipTutorial();

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  engine::Ref<engine::GameObject> heldBroom;
  void SetWind(float volume);
};
