/*
 * Directs an opening of fixed camera shots: it waits out each hold time, fades the screen around
 * the cut and finally puts the camera rig at the player's start. Init finds the scene objects and
 * InitVirtualCamera sets the counters; until both succeed, Update does nothing. Update then starts
 * one coroutine per shot, ChangeCameraFade between shots and GetToStartPosition after the last,
 * while isReadyToFade keeps a second one from starting. The blend list makes the cuts itself, on a
 * clock written from here, which keeps them in line with the fades.
 */
#include "race/opening/FixedPointCamera.h"

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/events/EventList.h"
#include "race/scene/SingleRaceSceneManager.h"

ENGINE_REGISTER_COMPONENT(FixedPointCamera)

namespace {
// The scene's data starts the opening.
const auto kInitCall = engine::EventOperationOf<FixedPointCamera>(
    "FixedPointCamera", "Init", [](FixedPointCamera& c, const engine::EventArgument&) { c.Init(); });
}  // namespace

void FixedPointCamera::Fields(engine::Archive& ar) { ar("fadeTime", fadeTime); }

namespace {
constexpr const char* kLog = "FixedPointCamera: ";

// Without a game manager a plain wait of the same length replaces the fade, so the shot timing
// holds; 1.0 s becomes 1000 ms.
engine::Task<> FadeOut(float seconds) {
  if (GameManager* gm = GameInstance::GameManager()) co_await gm->ScreenFadeOut(seconds);
  else co_await engine::Delay(static_cast<int>(seconds * 1000));
}
engine::Task<> FadeIn(float seconds) {
  if (GameManager* gm = GameInstance::GameManager()) co_await gm->ScreenFadeIn(seconds);
  else co_await engine::Delay(static_cast<int>(seconds * 1000));
}
}  // namespace

void FixedPointCamera::Init() {
  engine::GameObject* hmd = engine::GameObject::Find("HMD_Player");
  if (!hmd)
    if (GameManager* gm = GameInstance::GameManager()) hmd = gm->PlayerObject.get();
  cameraRig = hmd && !hmd->transform()->children().empty() ? hmd->transform()->children().front() : nullptr;
  if (engine::GameObject* m = engine::GameObject::Find("SingleRaceSceneManager"))
    singleRaceSM = m->GetComponent<SingleRaceSceneManager>();
  if (!singleRaceSM) singleRaceSM = engine::FindObjectOfType<SingleRaceSceneManager>(true);
  engine::Transform* first = transform()->children().empty() ? nullptr : transform()->children().front();
  blendListCamera = first ? first->gameObject()->GetComponent<engine::BlendListCamera>() : nullptr;
  engine::GameObject* player = engine::GameObject::FindWithTag("Player");
  playerStartTransform = player ? player->transform()->Find("DummyPlayer") : nullptr;
  // Returning before isInit_ is set keeps isRunning() false, so the pre-race sequence is not held
  // up. A missing race manager does not stop the opening; the last step checks for it.
  if (!cameraRig || !blendListCamera || !playerStartTransform) {
    engine::Debug::LogError(std::string(kLog) + "Init: the scene lacks the camera rig, the blend list or "
                            "\"DummyPlayer\"; the opening does not run");
    return;
  }
  cameraBrain = cameraRig->gameObject()->GetComponent<engine::VirtualCameraBrain>();
  if (!cameraBrain) cameraBrain = cameraRig->gameObject()->AddComponent<engine::VirtualCameraBrain>();
  InitVirtualCamera();
}

void FixedPointCamera::InitVirtualCamera() {
  changeCameraArray = blendListCamera->instructions;
  cameraCount = static_cast<int>(changeCameraArray.size());
  nowCameraNum = 0;
  nowCameraHoldTime = cameraCount > 0 ? changeCameraArray[0].hold : 0.0f;
  elapsedTime = 0.0f;
  isReadyToFade = cameraCount > 0;
  isInit_ = cameraCount > 0;
  // The list's shots and this director's fades keep one clock from here: the scene was loaded
  // (and the list enabled) a while before the race scene started.
  listClock_ = 0.0f;
  blendListCamera->elapsed = 0.0f;
  if (isInit_) LogShot();
}

void FixedPointCamera::LogShot() const {
  engine::Debug::Log(engine::Format("{0}shot {1} of {2}", kLog, nowCameraNum + 1, cameraCount));
}

void FixedPointCamera::Update() {
  if (!isInit_) return;
  elapsedTime += engine::Time::deltaTime();
  // The list runs on unscaled time; held to this director's game time, its cuts stay under the
  // fades while the game is paused (a headset taken off during the shots).
  listClock_ += engine::Time::deltaTime();
  if (engine::BlendListCamera* list = blendListCamera.get()) list->elapsed = listClock_;
  // The fade-out starts fadeTime before the hold ends, so the screen is covered at the cut: a 5 s
  // hold with a 1 s fade starts it just after 4 s.
  if (!isReadyToFade || elapsedTime <= nowCameraHoldTime - fadeTime) return;
  isReadyToFade = false;
  // With three shots, indexes 0 and 1 lead to a camera change and index 2 to the hand-over.
  StartRoutine(nowCameraNum >= cameraCount - 1 ? GetToStartPosition() : ChangeCameraFade());
}

engine::Task<> FixedPointCamera::ChangeCameraFade() {
  co_await FadeOut(fadeTime);
  // Reset after the fade-out, so the new shot's hold counts from about the cut and includes its
  // own fade-in.
  elapsedTime = 0.0f;
  ++nowCameraNum;
  // The last shot keeps the previous shot's hold time.
  if (nowCameraNum < cameraCount - 1) nowCameraHoldTime = changeCameraArray[static_cast<size_t>(nowCameraNum)].hold;
  LogShot();
  co_await FadeIn(fadeTime);
  // Set only now, so a hold shorter than the fades cannot start the next fade on top of this one.
  isReadyToFade = true;
}

engine::Task<> FixedPointCamera::GetToStartPosition() {
  co_await FadeOut(fadeTime);
  // Switched off before the rig is moved, so that the brain cannot pull the rig back to a shot.
  if (engine::VirtualCameraBrain* brain = cameraBrain.get()) brain->SetEnabled(false);
  if (engine::Transform* rig = cameraRig.get(); rig && playerStartTransform)
    rig->SetPositionAndRotation(playerStartTransform->position(), playerStartTransform->rotation());
  co_await FadeIn(fadeTime);
  // Set after the fade-in, so that the race goes on with the picture visible.
  if (SingleRaceSceneManager* m = singleRaceSM.get()) m->isFinishedDirection = true;
  engine::Debug::Log(std::string(kLog) + "the opening has ended");
  // Makes isRunning() false, which lets CountDownStep of the pre-race manager go on.
  isInit_ = false;
  if (engine::VirtualCameraBrain* brain = cameraBrain.get()) engine::Object::Destroy(brain);
  gameObject()->SetActive(false);
}
