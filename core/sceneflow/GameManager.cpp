/*
 * Runs the game's scene flow: it sets up the player rig for the headset, then carries out each
 * change of master and child scene as one long coroutine. A request passes through
 * MasterSceneLoad, which admits one change at a time by the IsLoading flag, to a routine that runs
 * the steps and turns an exception into a recovery. The steps hide the view, dispose and unload
 * the old scenes, save, load the new ones, initialise core managers before scene managers, and
 * reveal the result. The rig stays in the instance scene throughout, so whatever a scene attached
 * to it or changed on it is undone by hand between scenes.
 */
#include "core/sceneflow/GameManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/audio/AudioManager.h"
#include "core/dialog/SystemDialogManager.h"
#include "core/localize/LocalizeManager.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/BaseTitleScreenManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/PlayerScreenWipe.h"
#include "core/sceneflow/SceneHooks.h"
#include "core/state/InputManager.h"
#include "core/types/EnumExtensions.h"
#include "core/ui/UIRaycastManager.h"
#include "core/util/Util.h"
#include "engine/Application.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/render/PostProcess.h"
#include "engine/vr/VRRuntime.h"
#include "engine/ui/PressReport.h"

using namespace engine;

namespace {

// A headset's render settings are an object of their own in the instance scene; each field is
// read as the archive reads any other, so a broken value is one error and keeps the default.
void RenderSettingsRecord(Archive& ar, const char* key, GameManager::QyxRenderSettings& settings) {
  // Prefixes messages with the full path, for example "GameManager.QuestSettings: expected an
  // object".
  const std::string owner = "GameManager." + std::string(key);
  if (ar.writing()) {
    Json& out = archive::Member(ar.data(), key);
    out = Json::object();
    Archive item(out, Archive::Mode::Write, nullptr, owner);
    settings.Fields(item);
    return;
  }
  const Json* found = archive::Find(ar.data(), key);
  // An absent record is no error: the settings keep the values they already have.
  if (!found) return;
  if (!found->is_object()) {
    Debug::LogError(owner + ": expected an object");
    return;
  }
  // The archive takes a mutable reference in both modes, hence the cast; this one is opened for
  // reading.
  Archive item(const_cast<Json&>(*found), Archive::Mode::Read, nullptr, owner);
  settings.Fields(item);
}

// The instance scene must hold every core manager; a missing one fails the change cleanly.
template <class T>
T* Require(T* manager, const char* name) {
  // The exception is caught in MasterSceneLoadRoutine or TestSceneLoadRoutine, which then brings
  // the view back through RecoverFromFailedLoad.
  if (!manager) throw std::runtime_error(std::string("the instance scene has no ") + name);
  return manager;
}
template <class T>
T* Require(const GameInstance::Handle<T>& manager, const char* name) {
  return Require(manager.get(), name);
}

// A scene's name for the log: its id's member name, or for a scene after the game's own in
// the build list (a test scene) the name it has there.
template <class E>
std::string SceneName(E id) {
  if (EnumIsDefined(id)) return EnumName(id);
  const auto& list = SceneManager::BuildList();
  const int index = ToInt(id);
  // The range test comes before the lookup, so an id outside the list is still printable: with 5
  // scenes listed, an undefined id 7 yields "7".
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : std::to_string(index);
}

bool IsMasterScene(ISMS_SceneType type, ISMS_SceneType jaMember) {
  // The id may already have been converted for the text language while callers name the ja_JP
  // member, so the comparison goes through EnumExtensions instead of ==.
  return EnumExtensions::Equals(type, jaMember, true);
}

}  // namespace

// ---- Start-up ------------------------------------------------------------------------

void GameManager::Awake() {
  // Comes before the first message, so a release build has logging off from the start.
  if (!Application::IsDebugBuild()) Debug::SetEnabled(false);
  Debug::Log("GameInstanceの初期化");
  GameInstance::Init();
  // Assigned only once GameInstance::Init has returned. GameManager::Init runs inside that call,
  // so it cannot use this field yet.
  saveDataManager = GameInstance::SaveDataManager();
}

void GameManager::Init() {
  ClothSettings::delayedUpdate = true;
  ClothSettings::unscaledTime = true;
  ClothSettings::updatesPerSecond = 60;

  // Must precede the rest of this method: it settles currentHMDDevice, which the eye texture
  // format and the loading type depend on, and creates PlayerObject, which is searched below.
  SetTargetHMDDevice();

  if (UsesControllerReader()) VRRuntime::SetEyeTextureFormat(EyeTextureFormat::R16G16B16A16_FP);

  if (GameObject* target = GameObject::Find("PF_TipsDialogTarget")) DialogTargetTransform = target->transform();

  // PlayerObject is unset when the rig template was missing. The canvas and the tips then stay
  // empty, and the fades and tips code checks for that.
  if (PlayerObject) {
    loadingCanvasGroup = PlayerObject->GetComponentInChildren<CanvasGroup>(true);
    loadingTipsController = PlayerObject->GetComponentInChildren<LoadingTipsController>(true);
  }
  if (loadingTipsController) loadingTipsController->Init();

  playerScreenWipeService = FindObjectOfType<PlayerScreenWipe>(true);
  playerHandStateChanger = FindObjectOfType<BasePlayerHandStateChanger>(true);

  // Decides what loads after the first one show; TipsObjectEnable gives the first load a tip on
  // every headset.
  loadingType = currentHMDDevice == HMDDeivceType::OculusQuest ? LoadingTipsController::LoadingType::SpriteAnimation
                                                               : LoadingTipsController::LoadingType::Tips;

  if (!Application::IsDebugBuild())
    for (auto& o : debugObjects)
      Object::Destroy(o);
}

void GameManager::SetTargetHMDDevice() {
  // Only the kind of headset is decided here; the rig is created the same way for each of them.
  switch (VRRuntime::SystemHeadsetCode()) {
    case 8: currentHMDDevice = HMDDeivceType::OculusQuest; break;
    case 9: currentHMDDevice = HMDDeivceType::OculusQuest2; break;
    case 4098:
    case 4099:
    case 4100:
    case 4101: currentHMDDevice = HMDDeivceType::OculusPC; break;
    default: break;  // unknown codes leave the kind as it is
  }
  const Prefab* rig = playerRigTemplate.get();
  if (!rig) {
    Debug::LogError("GameManager: the player rig template \"" + playerRigTemplate.path + "\" is missing");
    // Start-up goes on without a rig, so later uses of PlayerObject have to test it.
    return;
  }
  GameObject* instance = Instantiate(*rig);
  PlayerObject = instance;
  // The rig outlives every master scene.
  SceneManager::MoveGameObjectToScene(instance, gameObject()->scene());
  if (auto* layer = instance->GetComponentInChildren<PostProcessLayer>(true)) layer->SetEnabled(false);
}

bool GameManager::UsesControllerReader() const {
  // These are the headset kinds for which the eye texture format is set at start-up and the
  // recentred-pose handler is cleared on a scene change. Another runtime's kind must stay out of
  // the list.
  return currentHMDDevice == HMDDeivceType::OculusPC || currentHMDDevice == HMDDeivceType::OculusQuest ||
         currentHMDDevice == HMDDeivceType::OculusQuest2;
}

bool GameManager::IsCurrentControllerIsGamepad() const {
  return currentHMDDevice == HMDDeivceType::PlaystationVR || currentHMDDevice == HMDDeivceType::Steam;
}

void GameManager::SaveOmbrahavenPoint(int amount) {
  // Without a save manager the points are dropped silently; the result of the addition is ignored
  // as well.
  if (auto s = GameInstance::SaveDataManager()) (void)s->AddOmbrahavenPoint(amount);
}
void GameManager::SaveMagicStone(int amount) {
  if (auto s = GameInstance::SaveDataManager()) (void)s->AddMagicStone(amount);
}

void GameManager::Start() {
  // The first change always fades.
  if (Application::IsDebugBuild()) MasterSceneLoad(startMasterScene, startChildScene, true);
  else MasterSceneLoad(ISMS_SceneType::MS_TitleScreen_ja_JP, SC_SceneType::None, true);
}

void GameManager::OnDestroy() {
  // The wipe's material is shared: leave it open.
  if (playerScreenWipeService) playerScreenWipeService->ForceSetWipeValue(1.0f);
}

void GameManager::OnApplicationPause(bool paused) { Debug::Log(ToText(paused)); }

void GameManager::QyxRenderSettings::Fields(Archive& ar) {
  ar("InGameRenderScale", InGameRenderScale);
  ar("InGameAA", InGameAA);
  ar("OutGameRenderScale", OutGameRenderScale);
  ar("OutGameAA", OutGameAA);
  ar("ADVRenderScale", ADVRenderScale);
  ar("ADVGameAA", ADVGameAA);
}

void GameManager::Fields(Archive& ar) {
  ar("playerRigTemplate", playerRigTemplate);
  ar("debugObjects", debugObjects);
  ar("startMasterScene", startMasterScene);
  ar("startChildScene", startChildScene);
  // The two headset records are nested objects in the stored data, unlike the flat fields around
  // them.
  RenderSettingsRecord(ar, "QuestSettings", QuestSettings);
  RenderSettingsRecord(ar, "Quest2Settings", Quest2Settings);
  // Stored flat although it lives in the pipeline object. Its value holds until the first
  // SetRenderSettings, which overwrites it with the sample count for the scene being entered.
  ar("qyxMsaaSampleCount", qyxPipeline.msaaSampleCount);
}

// ---- Render settings -----------------------------------------------------------------

const GameManager::QyxRenderSettings& GameManager::GetCurrentRenderSettings() const {
  // Every kind other than OculusQuest, the PC and unknown ones included, uses the Quest 2 values.
  return currentHMDDevice == HMDDeivceType::OculusQuest ? QuestSettings : Quest2Settings;
}

void GameManager::SetRenderSettings(float renderScale, int msaa) {
  VRRuntime::SetEyeTextureResolutionScale(renderScale);
  // Scale and sample count belong to one choice of settings and are changed together; the scale
  // goes to the VR runtime, the count to the pipeline.
  qyxPipeline.msaaSampleCount = msaa;
}

void GameManager::SetRenderScaleAndAA(ISMS_SceneType ms) {
  // There are three groups: adventure, gameplay (single player and the net test), and everything
  // else. The title screen, for instance, matches neither of the first two and gets the
  // out-of-game values.
  const auto& s = GetCurrentRenderSettings();
  if (IsMasterScene(ms, ISMS_SceneType::MS_Adventure_ja_JP)) SetRenderSettings(s.ADVRenderScale, s.ADVGameAA);
  else if (IsMasterScene(ms, ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP) ||
           IsMasterScene(ms, ISMS_SceneType::MS_NetTestInGame_ja_JP))
    SetRenderSettings(s.InGameRenderScale, s.InGameAA);
  else SetRenderSettings(s.OutGameRenderScale, s.OutGameAA);
}

// ---- Fades ---------------------------------------------------------------------------

// The fades run on unscaled time like the timers awaited for them, so a change started
// while the game is paused still shows and hides the view.
Task<> GameManager::FadeAlphaTo(float target, float fadeTime) {
  if (loadingCanvasGroup) {
    // The tween's callbacks hold their own copy of the handle, so they keep addressing the canvas
    // this fade began with.
    Ref<CanvasGroup> group = loadingCanvasGroup;
    loadingCanvasAnimation = Tweens::To([group] { return group ? group->alpha : 0.0f; },
                                        [group](float v) {
                                          if (group) group->alpha = v;
                                        },
                                        target, fadeTime);
    // Its completion reaches this manager, so the tween ends with it; the group is checked on every step.
    loadingCanvasAnimation->SetUpdate(true).SetLink(this);
    // A weak pointer, because a shared one captured in the tween's own callback would keep the
    // tween alive for good. The comparison lets a finished tween clear the field only while the
    // field still holds that tween, so an older fade ending late cannot drop a newer one.
    std::weak_ptr<Tween> self = loadingCanvasAnimation;
    loadingCanvasAnimation->OnComplete([this, self] {
      if (loadingCanvasAnimation == self.lock()) loadingCanvasAnimation.reset();
    });
  }
  // Waits for the fade's length by timer, not by the tween, so a change takes equally long when
  // there is no canvas: 0.6 seconds becomes 600 milliseconds.
  co_await Delay(fadeTime * 1000.0);
}

Task<> GameManager::ScreenFadeOut(float fadeTime) {
  if (loadingCanvasGroup) {
    Camera* cam = Camera::main();
    float n = cam ? cam->nearClipPlane : 0.1f;
    // Just beyond the near plane, so the canvas is not clipped: a near plane at 0.1 puts it at
    // 0.101. The 0.1 also stands in when there is no main camera.
    loadingCanvasGroup->transform()->SetLocalPosition({0, 0, n + 0.001f});
  }
  return FadeAlphaTo(1.0f, fadeTime);
}

Task<> GameManager::ScreenFadeOutInLoading(float fadeTime) {
  if (loadingCanvasGroup) {
    Camera* cam = Camera::main();
    float n = cam ? cam->nearClipPlane : 0.1f;
    // A full unit beyond the near plane, against a thousandth in ScreenFadeOut: a near plane at
    // 0.1 gives 1.1 here.
    loadingCanvasGroup->transform()->SetLocalPosition({0, 0, n + 1.0f});
  }
  return FadeAlphaTo(1.0f, fadeTime);
}

Task<> GameManager::ScreenFadeIn(float fadeTime) {
  // Starts from fully opaque whatever an earlier or interrupted fade left behind.
  if (loadingCanvasGroup) loadingCanvasGroup->alpha = 1.0f;
  return FadeAlphaTo(0.0f, fadeTime);
}

Task<> GameManager::ScreenWipeOut(float wipeTime) {
  if (playerScreenWipeService) playerScreenWipeService->WipeOUT(wipeTime);
  // WipeOUT is only started above; this timer is what the caller waits on, so both must be given
  // the same time.
  co_await Delay(wipeTime * 1000.0);
}

Task<> GameManager::ScreenWipeIn(float wipeTime) {
  if (playerScreenWipeService) playerScreenWipeService->WipeIN(wipeTime);
  co_await Delay(wipeTime * 1000.0);
}

// ---- Scene change --------------------------------------------------------------------

void GameManager::MasterSceneLoad(ISMS_SceneType ms, SC_SceneType sc, bool isWipeTypeFade) {
  // A request during a change is dropped, not queued. The flag is raised below before the routine
  // starts, so even a second call in the same frame is turned away; it falls at the end of the
  // steps or in RecoverFromFailedLoad.
  if (IsLoading) {
    engine::presses::Ignored("a scene is still loading");
    return;
  }
  engine::presses::Taken();
  IsLoading = true;
  Debug::Log("MasterSceneLoad 開始");
  if (loadingCanvasGroup) loadingCanvasGroup->gameObject()->SetActive(true);
  StartRoutine(MasterSceneLoadRoutine(ms, sc, isWipeTypeFade));
}

SC_SceneType GameManager::MyRoomLightingSceneForHour(int hour) {
  // Night spans midnight, so it needs "or" and is tested first; the rest go from late to early. If
  // night began at 19 and morning at 5, hours 23 and 2 would both end here. The order relies on
  // morning, noon, sunset and night beginning at rising hours.
  if (hour >= beginNightHour || hour < beginMorningHour) return SC_SceneType::SC_MyRoom_LIGHTING_04_Night;
  if (hour >= beginSunsetHour) return SC_SceneType::SC_MyRoom_LIGHTING_03_Sunset;
  if (hour >= beginNoonHour) return SC_SceneType::SC_MyRoom_LIGHTING_02_Noon;
  return SC_SceneType::SC_MyRoom_LIGHTING_01_Morning;
}

void GameManager::MyRoomSceneLoad(bool isWipeTypeFade) {
  MasterSceneLoad(ISMS_SceneType::MS_MyRoom_ja_JP, MyRoomLightingSceneForHour(Application::LocalHour()), isWipeTypeFade);
}

Task<> GameManager::MasterSceneLoadRoutine(ISMS_SceneType ms, SC_SceneType sc, bool isWipeTypeFade) {
  // A coroutine cannot co_await inside a catch block, so the handler only keeps the message and
  // the recovery is awaited after it. An empty string means success, which is why an exception
  // with an empty message gets a substitute text.
  std::string failure;
  try {
    co_await MasterSceneLoadSteps(ms, sc, isWipeTypeFade);
  } catch (const std::exception& e) {
    failure = e.what();
    if (failure.empty()) failure = "unknown failure";
  }
  if (!failure.empty()) co_await RecoverFromFailedLoad("MasterSceneLoad", failure, ms);
}

// Both scene ids are references to the routine's own variables. Steps 5 and 6 rewrite them, and if
// a later step throws, the routine hands the rewritten master scene to the recovery as its target.
Task<> GameManager::MasterSceneLoadSteps(ISMS_SceneType& ms, SC_SceneType& sc, bool isWipeTypeFade) {
  // 2. Hide the old scenes.
  if (isWipeTypeFade) {
    co_await ScreenFadeOutInLoading(0.6f);
  } else {
    // The wipe closes first and the quick fade then covers it, so the wipe object can be switched
    // off for the time of the load without exposing the scene.
    co_await ScreenWipeOut(0.6f);
    co_await ScreenFadeOutInLoading(0.1f);
    if (playerScreenWipeService) playerScreenWipeService->gameObject()->SetActive(false);
  }

  // 3. Sound off.
  AudioManager* audio = Require(GameInstance::AudioManager(), "AudioManager");
  audio->Mute();
  audio->StopBGM(1.0f);

  // 4. The tip is chosen for the scenes the caller asked for.
  co_await ShowLoadingTips(ms, sc);

  // 5. Back to the title after a scene started directly from it.
  if (!IsMasterScene(currentMasterSceneType, ISMS_SceneType::MS_TitleScreen_ja_JP) &&
      BaseTitleScreenManager::ReturnTitle) {
    // Done before the language conversion, so the title goes through it too. ReturnTitle is left
    // set here; the title clears it when it sets up.
    ms = ISMS_SceneType::MS_TitleScreen_ja_JP;
    sc = SC_SceneType::None;
  }

  // 6. The scenes of the text language.
  LocalizeManager* localize = Require(GameInstance::LocalizeManager(), "LocalizeManager");
  // From here on the ids name the scenes that are really loaded, and these are the ones logged,
  // stored and later unloaded.
  ms = localize->ConvertLocaledSceneType(ms);
  sc = localize->ConvertLocaledSceneType(sc);

  // 7. Unhook the old scenes from the instance scene.
  DestroyTrackingObjects();
  if (playerHandStateChanger) playerHandStateChanger->ResetGripHandModel();
  Require(GameInstance::UIRaycastManager(), "UIRaycastManager")->ResetRaycastEvent();
  Require(GameInstance::SystemDialogManager(), "SystemDialogManager")->SetDialogEvent();

  // 8. The old master scene.
  if (currentMasterSceneType != ISMS_SceneType::IS_GameInstance) {
    // IS_GameInstance as the current type means that no master scene is loaded, as on the first
    // change; there is then nothing to dispose or unload.
    Debug::Log(Format("{0} => {1}", SceneName(currentMasterSceneType), SceneName(ms)));
    // Dispose comes before the unload, while the scene's objects still exist.
    if (currentMasterSceneManager) currentMasterSceneManager->Dispose();
    co_await *SceneManager::UnloadSceneAsync(ToInt(currentMasterSceneType));
  } else {
    Debug::Log(Format("GameInstance => {0}", SceneName(ms)));
  }

  // 9. The old child scene.
  if (currentChildSceneType != SC_SceneType::None) {
    Debug::Log(Format("{0} => {1}", SceneName(currentChildSceneType), SceneName(sc)));
    if (currentSCSceneManager) currentSCSceneManager->Dispose();
    co_await *SceneManager::UnloadSceneAsync(ToInt(currentChildSceneType));
  }

  // 10, 11. The rig's cameras and the runtime's callbacks back to their defaults.
  ResetCameraSettings();
  if (UsesControllerReader()) VRRuntime::ClearRecenteredPoseHandler();

  // 12, 13. Free what nothing uses, then save between unloading and loading.
  co_await *SceneManager::UnloadUnusedAssets();
  Require(GameInstance::SaveDataManager(), "SaveDataManager")->Save();

  // 14-16. The new scenes.
  currentMasterSceneType = ms;
  currentChildSceneType = sc;
  co_await *SceneManager::LoadSceneAsync(ToInt(ms));
  // With the old scenes unloaded, the instance scene holds index 0, the new master scene index 1
  // and a child scene index 2. Keeping another scene loaded through a change would shift these
  // numbers.
  SceneManager::SetActiveScene(SceneManager::GetSceneAt(1));
  if (sc != SC_SceneType::None) {
    co_await *SceneManager::LoadSceneAsync(EnumName(sc));
    SceneManager::SetActiveScene(SceneManager::GetSceneAt(2));
  }

  // 17. The rig.
  audio->Unmute();
  if (playerHandStateChanger) {
    playerHandStateChanger->ResetAllHandActive();
    playerHandStateChanger->ResetDominantHand();
  }
  SetRenderScaleAndAA(ms);

  // 18, 19. The core managers, then the scene managers, set up for the new scenes.
  co_await ManagerMasterSceneInitAsync();
  if (sc != SC_SceneType::None) co_await SCSceneInit();
  else currentSCSceneManager.reset();

  // 20. Only one quality level stays.
  if (currentHMDDevice == HMDDeivceType::OculusQuest) DestoryHQObjecs();
  else DestoryLowObjecs();

  // 21. The scenery grid.
  if (auto* lod = FindObjectOfType<BaseLODManager>()) {
    // Init precedes JobSchedule, and the environment objects are set up only in a scene that has a
    // LOD manager.
    lod->Init();
    lod->JobSchedule();
    if (auto* env = FindObjectOfType<BaseEnvironmentObjectManager>()) env->Init();
  }

  // 22-24. The tip stays up for its minimum time after all the work, then the reveal.
  co_await WaitLoadTimer();
  co_await HideLoadingTips();
  if (isWipeTypeFade) {
    co_await ScreenFadeIn(0.6f);
  } else {
    // Reverses the way out: the wipe object returns while the fade is still opaque, the fade lifts
    // in 0.1 seconds, and the wipe then opens over 0.6.
    if (playerScreenWipeService) playerScreenWipeService->gameObject()->SetActive(true);
    co_await ScreenFadeIn(0.1f);
    co_await ScreenWipeIn(0.6f);
  }

  // 25-27.
  if (currentMasterSceneManager) currentMasterSceneManager->SceneStart();
  if (sc != SC_SceneType::None && currentSCSceneManager) currentSCSceneManager->SceneStart();
  if (playerHandStateChanger) playerHandStateChanger->ChangePlayerHandByScene(ms, sc);
  IsLoading = false;
  Debug::Log("MasterSceneLoad 終了");
}

// A failed change must not leave the player behind an opaque screen: show the world again,
// and go to the title unless the title itself was the target.
Task<> GameManager::RecoverFromFailedLoad(std::string change, std::string failure, ISMS_SceneType target) {
  Debug::LogError(change + " failed: " + failure);
  // Tells how far the change got. If it failed before the unload, the old scene is still there and
  // stays recorded. If it failed while loading the new one, the record names a scene that is not
  // there; resetting it keeps the next change from unloading it.
  if (!SceneManager::GetSceneByBuildIndex(ToInt(currentMasterSceneType))) {
    currentMasterSceneType = ISMS_SceneType::IS_GameInstance;
    currentMasterSceneManager.reset();
  }
  if (!SceneManager::GetSceneByBuildIndex(ToInt(currentChildSceneType))) {
    currentChildSceneType = SC_SceneType::None;
    currentSCSceneManager.reset();
  }
  if (loadingTipsController) loadingTipsController->DisableLoadObject();
  // Undoes the mute of step 3, just as the tip and the post-process weight around it undo step 4,
  // because the failed steps never reached their own counterparts.
  if (auto audio = GameInstance::AudioManager()) audio->Unmute();
  SetPostProcessWeight(1.0f);
  if (playerScreenWipeService) {
    playerScreenWipeService->gameObject()->SetActive(true);
    // A value of 1 is the open wipe, and switching the renderer off as well keeps the wipe out of
    // view however it was left.
    playerScreenWipeService->ForceSetWipeValue(1.0f);
    if (playerScreenWipeService->renderer) playerScreenWipeService->renderer->SetEnabled(false);
  }
  co_await ScreenFadeIn(0.6f);
  // Has to fall before the call below, which would otherwise be ignored as a second change.
  IsLoading = false;
  // Stops a title that cannot load from being retried without end. The second half covers a
  // failure before step 5: the target still names the requested scene, but ReturnTitle shows that
  // the change was bound for the title.
  bool wasGoingToTitle = IsMasterScene(target, ISMS_SceneType::MS_TitleScreen_ja_JP) ||
                         (BaseTitleScreenManager::ReturnTitle &&
                          !IsMasterScene(currentMasterSceneType, ISMS_SceneType::MS_TitleScreen_ja_JP));
  if (!wasGoingToTitle) MasterSceneLoad(ISMS_SceneType::MS_TitleScreen_ja_JP, SC_SceneType::None, true);
}

Task<> GameManager::ShowLoadingTips(ISMS_SceneType ms, SC_SceneType sc) {
  // Post-processing is off while the tip is up; HideLoadingTips mirrors this, hiding the tip,
  // waiting the same 100 milliseconds and restoring the weight.
  SetPostProcessWeight(0.0f);
  co_await Delay(100);
  TipsObjectEnable(true, ms, sc);
}

void GameManager::TipsObjectEnable(bool enable, ISMS_SceneType ms, SC_SceneType sc) {
  if (!loadingTipsController) return;
  if (!enable) {
    loadingTipsController->DisableLoadObject();
    return;
  }
  if (!alreadyShowKORVEXLogo) {
    // The studio logo's voice must be heard on the very first load.
    if (auto audio = GameInstance::AudioManager()) audio->Unmute();
    loadingTipsController->ShowLoadingTips(LoadingTipsController::ImgaeType::RANDOM, ms, sc, 0);
    // Set only when a tip was actually shown: without a tips controller the method has returned
    // above. From now on the loading type chosen in Init decides what appears.
    alreadyShowKORVEXLogo = true;
  } else if (loadingType == LoadingTipsController::LoadingType::SpriteAnimation) {
    loadingTipsController->ShowLoadingSpriteAnimation();
  } else {
    loadingTipsController->ShowLoadingTips(LoadingTipsController::ImgaeType::RANDOM, ms, sc, -1);
  }
}

Task<> GameManager::HideLoadingTips() {
  TipsObjectEnable(false);
  co_await Delay(100);
  SetPostProcessWeight(1.0f);
}

Task<> GameManager::WaitLoadTimer() {
  // Asked only when all the loading work is done; without a controller the wait is zero.
  float seconds = loadingTipsController ? loadingTipsController->checkLoadWait() : 0.0f;
  co_await Delay(seconds * 1000.0);
}

void GameManager::SetPostProcessWeight(float weight) {
  // One weight for every volume found. Earlier values are not remembered, so the callers pass 0 to
  // switch the effects off and 1 to switch them on.
  for (PostProcessVolume* v : FindObjectsOfType<PostProcessVolume>(true)) v->weight = weight;
}

Task<> GameManager::ManagerMasterSceneInitAsync() {
  Debug::Log("MasterSceneの初期化");
  // This manager goes first: it collects the new scene's tracking objects and hangs them on the
  // rig before the other managers and the scene's own SceneInit run.
  MasterSceneInit();
  Require(GameInstance::InputManager(), "InputManager")->MasterSceneInit();
  AudioManager* audio = Require(GameInstance::AudioManager(), "AudioManager");
  co_await audio->MasterSceneInit();
  co_await audio->SCSceneInit();
  Require(GameInstance::LocalizeManager(), "LocalizeManager")->MasterSceneInit();
  Require(GameInstance::UIRaycastManager(), "UIRaycastManager")->MasterSceneInit();
  // Searched only after the old master scene is unloaded, so the old manager cannot be found in
  // place of the new one.
  currentMasterSceneManager = FindObjectOfType<BaseMasterSceneManager>();
  if (!currentMasterSceneManager) {
    Debug::LogError(
        "FindObjectOfType<BaseMasterSceneManager>() = Null \nMasterSceneのManagerクラスにBaseMasterSceneManagerの追加をお願いします！");
    // A master scene cannot run without its manager, so the change fails and is recovered.
    // SCSceneInit, by contrast, only logs a missing child manager and lets the change go on.
    throw std::runtime_error("the master scene has no BaseMasterSceneManager");
  }
  // Held by this routine, so it runs on even if the manager's own object is deactivated.
  co_await currentMasterSceneManager->SceneInit();
}

Task<> GameManager::SCSceneInit() {
  currentSCSceneManager = FindObjectOfType<BaseSCSceneManager>();
  if (!currentSCSceneManager) {
    Debug::LogError(
        "FindObjectOfType<BaseSCSceneManager>() = Null \nSCSceneのManagerクラスにBaseSCSceneManagerの追加をお願いします！");
    // The handle is empty now, so the later SceneStart for the child scene is skipped.
    co_return;
  }
  co_await currentSCSceneManager->SceneInit();
}

void GameManager::MasterSceneInit() {
  auto collect = [](const char* tag, std::vector<Ref<GameObject>>& into) {
    for (GameObject* go : GameObject::FindGameObjectsWithTag(tag)) into.emplace_back(go);
  };
  // The lists are only emptied here; the previous scene's objects were destroyed by
  // DestroyTrackingObjects in step 7.
  playerTrackingObjectArray.clear();
  headTrackingObjectArray.clear();
  rightHandTrackingObjectArray.clear();
  leftHandTrackingObjectArray.clear();
  collect("TrackingObject/Player", playerTrackingObjectArray);
  collect("TrackingObject/Head", headTrackingObjectArray);
  bool rightHanded = Require(GameInstance::InputManager(), "InputManager")->dominantHand == InputManager::DominantHand::Right;
  collect("TrackingObject/RightHand", rightHandTrackingObjectArray);
  // Each hand's list joins objects tied to that side with those tied to its role. For a
  // right-handed player DominantHand objects go to the right hand and NonDominantHand ones to the
  // left; for a left-handed player they swap.
  collect(rightHanded ? "TrackingObject/DominantHand" : "TrackingObject/NonDominantHand", rightHandTrackingObjectArray);
  collect("TrackingObject/LeftHand", leftHandTrackingObjectArray);
  collect(rightHanded ? "TrackingObject/NonDominantHand" : "TrackingObject/DominantHand", leftHandTrackingObjectArray);
  SetTrackingObjectParent();
}

void GameManager::SetTrackingObjectParent() {
  InputManager* input = Require(GameInstance::InputManager(), "InputManager");
  auto parentAll = [](std::vector<Ref<GameObject>>& list, Transform* anchor, const char* what) {
    // An empty list is settled before the anchor is tested, so a scene without such objects
    // reports no error for a missing anchor.
    if (list.empty()) return;
    if (!anchor) {
      Debug::LogError(std::string("GameManager: no anchor for the tracking objects of ") + what);
      return;
    }
    for (auto& o : list)
      if (o) o->transform()->SetParent(anchor, false);
  };
  // Player objects hang on the rig's root, the other three lists on the anchors kept by
  // InputManager.
  parentAll(playerTrackingObjectArray, PlayerObject ? PlayerObject->transform() : nullptr, "the player");
  parentAll(headTrackingObjectArray, input->cameraTransform.get(), "the head");
  parentAll(rightHandTrackingObjectArray, input->rightHandTrandform.get(), "the right hand");
  parentAll(leftHandTrackingObjectArray, input->leftHandTrandform.get(), "the left hand");
}

void GameManager::DestroyTrackingObjects() {
  // These objects were moved under the rig, which stays loaded, so unloading their scene would not
  // remove them. Clearing the lists makes a second call harmless.
  for (auto* list : {&playerTrackingObjectArray, &headTrackingObjectArray, &rightHandTrackingObjectArray,
                     &leftHandTrackingObjectArray}) {
    for (auto& o : *list)
      Object::Destroy(o);
    list->clear();
  }
}

void GameManager::ResetCameraSettings() {
  if (Camera* cam = Camera::main()) {
    // The rig's camera outlives the scenes, so a far plane or clear mode set for one scene would
    // otherwise carry over into the next.
    cam->farClipPlane = DefaultFarClipPlane;
    cam->clearFlags = DefaultClearFlags;
  }
  if (PlayerObject)
    if (auto* sw = PlayerObject->GetComponentInChildren<BaseCameraSwitch>(true)) sw->ResetToSingleCamera();
}

void GameManager::DestoryHQObjecs() {
  // Destroyed at once instead of later, so the scenery grid set up in the next step does not pick
  // up objects on their way out.
  for (auto& go : Util::GetObjectsFindWithTag("QualityLevel/High")) Object::DestroyImmediate(go);
}

void GameManager::DestoryLowObjecs() {
  for (auto& go : Util::GetObjectsFindWithTag("QualityLevel/Low")) Object::DestroyImmediate(go);
}

// ---- Test scenes ---------------------------------------------------------------------

void GameManager::TestSceneLoad(int buildIndex) {
  // Shares IsLoading with MasterSceneLoad, so a test load and an ordinary change cannot overlap.
  if (IsLoading) {
    engine::presses::Ignored("a scene is still loading");
    return;
  }
  engine::presses::Taken();
  IsLoading = true;
  StartRoutine(TestSceneLoadRoutine(buildIndex));
}

Task<> GameManager::TestSceneLoadRoutine(int buildIndex) {
  std::string failure;
  try {
    co_await TestSceneLoadSteps(buildIndex);
  } catch (const std::exception& e) {
    failure = e.what();
    if (failure.empty()) failure = "unknown failure";
  }
  // Scene ids double as build indices, so the index can stand as the recovery's target. Unless
  // that scene is the title, a failed test load ends with a change to the title.
  if (!failure.empty())
    co_await RecoverFromFailedLoad("TestSceneLoad", failure, static_cast<ISMS_SceneType>(buildIndex));
}

Task<> GameManager::TestSceneLoadSteps(int buildIndex) {
  co_await ScreenFadeOutInLoading(0.6f);
  co_await *SceneManager::UnloadSceneAsync(buildIndex);
  co_await *SceneManager::UnloadUnusedAssets();
  co_await *SceneManager::LoadSceneAsync(buildIndex);
  SceneManager::SetActiveScene(SceneManager::GetSceneAt(1));
  // Tested first because ManagerMasterSceneInitAsync throws when there is no master scene manager,
  // and a test scene may do without one.
  if (FindObjectOfType<BaseMasterSceneManager>()) co_await ManagerMasterSceneInitAsync();
  // Called directly instead of through HideLoadingTips, since this path never lowered the
  // post-process weight.
  TipsObjectEnable(false);
  co_await Delay(1000);
  co_await ScreenFadeIn(0.6f);
  IsLoading = false;
}

ENGINE_REGISTER_COMPONENT(GameManager)
