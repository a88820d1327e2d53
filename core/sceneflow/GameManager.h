#pragma once
// Start-up of the game, every change of master and child scene, the screen fades and the
// player rig. Lives in the instance scene for the whole run.
#include "engine/WorldLocal.h"
#include <string>
#include <vector>

#include "core/sceneflow/BaseMasterSceneManager.h"
#include "core/sceneflow/BaseSCSceneManager.h"
#include "core/sceneflow/LoadingTipsController.h"
#include "core/types/HMDDeivceType.h"
#include "core/types/SceneTypes.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Task.h"
#include "engine/Tween.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Camera.h"
#include "engine/render/ClothSettings.h"

class SaveDataManager;
class PlayerScreenWipe;
class BasePlayerHandStateChanger;

class GameManager : public engine::Component {
 public:
  // Eye-texture scale and multisample level per scene kind, for one headset model.
  struct QyxRenderSettings {
    float InGameRenderScale = 1.0f;
    int InGameAA = 4;
    float OutGameRenderScale = 1.0f;
    int OutGameAA = 4;
    float ADVRenderScale = 1.0f;
    int ADVGameAA = 4;
    void Fields(engine::Archive& ar);
  };

  static constexpr int beginMorningHour = 4;
  static constexpr int beginNoonHour = 10;
  static constexpr int beginSunsetHour = 16;
  static constexpr int beginNightHour = 18;
  static constexpr float DefaultFarClipPlane = 2000.0f;
  static constexpr engine::CameraClearFlags DefaultClearFlags = engine::CameraClearFlags::SolidColor;
  // Set once the first loading screen has shown the studio-logo tip.
  static inline engine::WorldLocal<bool, struct AlreadyShowKORVEXLogoSlot> alreadyShowKORVEXLogo{false};

  // Designers' settings.
  engine::PrefabRef playerRigTemplate;
  std::vector<engine::Ref<engine::GameObject>> debugObjects;
  ISMS_SceneType startMasterScene = ISMS_SceneType::MS_TitleScreen_ja_JP;
  SC_SceneType startChildScene = SC_SceneType::None;
  QyxRenderSettings QuestSettings;
  QyxRenderSettings Quest2Settings;
  engine::RenderPipelineSettings qyxPipeline;

  // Run-time state.
  engine::Ref<engine::GameObject> PlayerObject;
  HMDDeivceType currentHMDDevice = HMDDeivceType::None;
  ISMS_SceneType currentMasterSceneType = ISMS_SceneType::IS_GameInstance;
  SC_SceneType currentChildSceneType = SC_SceneType::None;
  engine::Ref<BaseMasterSceneManager> currentMasterSceneManager;
  engine::Ref<BaseSCSceneManager> currentSCSceneManager;
  bool IsLoading = false;
  LoadingTipsController::LoadingType loadingType = LoadingTipsController::LoadingType::Tips;
  engine::Ref<engine::Transform> DialogTargetTransform;

  // Cached references.
  engine::Ref<SaveDataManager> saveDataManager;
  engine::Ref<engine::CanvasGroup> loadingCanvasGroup;
  engine::Ref<LoadingTipsController> loadingTipsController;
  engine::Ref<PlayerScreenWipe> playerScreenWipeService;
  engine::Ref<BasePlayerHandStateChanger> playerHandStateChanger;
  engine::TweenPtr loadingCanvasAnimation;

  // Scene objects that follow the player, the head or a hand; re-parented into the rig.
  std::vector<engine::Ref<engine::GameObject>> playerTrackingObjectArray;
  std::vector<engine::Ref<engine::GameObject>> headTrackingObjectArray;
  std::vector<engine::Ref<engine::GameObject>> rightHandTrackingObjectArray;
  std::vector<engine::Ref<engine::GameObject>> leftHandTrackingObjectArray;

  // Start-up.
  void Init();
  void SetTargetHMDDevice();
  bool IsCurrentControllerIsGamepad() const;
  void SaveOmbrahavenPoint(int amount);
  void SaveMagicStone(int amount);

  // Scene changes. Each returns after its first step; watch IsLoading.
  void MasterSceneLoad(ISMS_SceneType ms_SceneType, SC_SceneType sc_SceneType, bool isWipeTypeFade);
  void MyRoomSceneLoad(bool isWipeTypeFade);
  void TestSceneLoad(int buildIndex);
  static SC_SceneType MyRoomLightingSceneForHour(int hour);

  const QyxRenderSettings& GetCurrentRenderSettings() const;
  void SetRenderSettings(float renderScale, int msaa);

  // Screen fades: each returns at once with a timer of the fade's length.
  engine::Task<> ScreenFadeOut(float fadeTime);
  engine::Task<> ScreenFadeOutInLoading(float fadeTime);
  engine::Task<> ScreenFadeIn(float fadeTime);
  engine::Task<> ScreenWipeOut(float wipeTime);
  engine::Task<> ScreenWipeIn(float wipeTime);

  // Steps of a change (public so that tests can drive them).
  engine::Task<> ShowLoadingTips(ISMS_SceneType ms, SC_SceneType sc);
  engine::Task<> HideLoadingTips();
  void TipsObjectEnable(bool enable, ISMS_SceneType ms = ISMS_SceneType::None, SC_SceneType sc = SC_SceneType::None);
  engine::Task<> ManagerMasterSceneInitAsync();
  engine::Task<> SCSceneInit();
  engine::Task<> WaitLoadTimer();
  void MasterSceneInit();
  void SetTrackingObjectParent();
  void DestroyTrackingObjects();
  void ResetCameraSettings();
  void SetRenderScaleAndAA(ISMS_SceneType ms);
  void DestoryHQObjecs();
  void DestoryLowObjecs();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void Fields(engine::Archive& ar) override;

 private:
  engine::Task<> MasterSceneLoadRoutine(ISMS_SceneType ms, SC_SceneType sc, bool isWipeTypeFade);
  engine::Task<> MasterSceneLoadSteps(ISMS_SceneType& ms, SC_SceneType& sc, bool isWipeTypeFade);
  // Shows the world again after a failed change and goes to the title unless the title was
  // the target; `change` names the operation in the log.
  engine::Task<> RecoverFromFailedLoad(std::string change, std::string failure, ISMS_SceneType target);
  engine::Task<> TestSceneLoadRoutine(int buildIndex);
  engine::Task<> TestSceneLoadSteps(int buildIndex);
  engine::Task<> FadeAlphaTo(float target, float fadeTime);
  void SetPostProcessWeight(float weight);
  bool UsesControllerReader() const;
};
