/*
 * Prepares the tutorial in stages that build on each other. SceneInit readies the broom and player
 * and finds the dialog; SceneStart then finds the shooting and monitoring managers and gives the
 * monitor that dialog. Update drives the wind, but only after the progress manager has put itself
 * into tutorialProgressManager, which its ClassInit does in SC_Tutorial_00 alone. LateUpdate needs
 * only the input manager and a broom, so the broom follows the hand in every stage.
 */
#include "story/tutorial/TutorialManager.h"

#include <algorithm>

#include "core/audio/AudioManager.h"
#include "core/audio/clips/MS_Tutorial_AC_Enum.h"
#include "core/masterdata/RuntimeStatusUpdateFromSpreadSheetsService.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/InputManager.h"
#include "engine/render/Camera.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "flight/magic/DealMagicEffectManager.h"
#include "flight/move/MagicBroomMove.h"
#include "flight/respawn/PlayerStatus.h"
#include "flight/rig/PlayerHandStateChanger.h"
#include "race/racers/RaceBroomChanger.h"
#include "story/tutorial/TutorialBulletFireManager.h"
#include "story/tutorial/TutorialData.h"
#include "story/tutorial/TutorialPlayerMonitoringManager.h"
#include "story/tutorial/TutorialProgressManager.h"

ENGINE_REGISTER_COMPONENT(TutorialManager)

namespace {

constexpr int kWindClip = static_cast<int>(MS_Tutorial_AC_Enum::SE_1PRace_FlyingWind_Mid);

// Without a game manager the answer is None, which matches no scene tested here and has no next
// scene.
SC_SceneType CurrentChildScene() {
  GameManager* gm = GameInstance::GameManager();
  return gm ? gm->currentChildSceneType : SC_SceneType::None;
}

template <class T>
T* ComponentOnObject(const char* name) {
  engine::GameObject* go = engine::GameObject::Find(name);
  return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

void TutorialManager::Awake() {
  // The step table joins the debug refresh service, if a scene carries one.
  if (auto* service = engine::FindObjectOfType<RuntimeStatusUpdateFromSpreadSheetsService>(true)) {
    // The table is one shared instance, so the search keeps a second Awake from listing it twice.
    MasterDataTable* table = &TutorialData::Instance();
    auto& list = service->tutorialDataArray;
    if (std::find(list.begin(), list.end(), table) == list.end()) list.push_back(table);
  }
}

engine::Task<> TutorialManager::SceneInit() {
  if (auto* effects = engine::FindObjectOfType<DealMagicEffectManager>()) effects->gameObject()->SetActive(false);
  Init();
  // The dialog has to be found here, since SceneStart passes it on to the monitor.
  if (auto* dialog = ComponentOnObject<MasterSceneDialogManager>("TutorialDialogManager")) {
    tutorialDM = engine::Ref<MasterSceneDialogManager>(dialog);
    dialog->Init();
  } else {
    engine::Debug::LogError("TutorialManager: no \"TutorialDialogManager\" in the scene");
  }
  co_return;
}

void TutorialManager::Init() {
  AudioManager* audio = GameInstance::AudioManager();
  if (CurrentChildScene() == SC_SceneType::SC_Tutorial_00 && audio) {
    // The ambience is started once and silenced at once; from then on SetWind only changes its
    // volume.
    audio->PlayAmbient(AudioContainerType::MasterScene, kWindClip, kWindVolume);
    SetWind(0.0f);
  }
  if (auto* changer = ComponentOnObject<RaceBroomChanger>("PF_RaceBroom")) {
    raceBC = engine::Ref<RaceBroomChanger>(changer);
    changer->Init(false, 0.0f, 0.0f, 0.0f);
  } else {
    engine::Debug::LogError("TutorialManager: no \"PF_RaceBroom\" in the scene");
  }
  InitPlayer();
  // The player is placed a second later, not now. The lambda holds a bare this, so SetLink ties
  // the call to this component's life.
  engine::Tweens::DelayedCall(kPositionDelay, [this] { InitPositionFlyer(); }, true)->SetLink(this);
  isInit = true;
}

void TutorialManager::InitPlayer() {
  inputManager = engine::Ref<InputManager>(GameInstance::InputManager());
  engine::GameObject* p = engine::GameObject::FindWithTag("Player");
  if (!p) {
    engine::Debug::LogError("TutorialManager: no object tagged \"Player\"");
    return;
  }
  player = engine::Ref<engine::GameObject>(p);
  magicBroomMove = engine::Ref<MagicBroomMove>(p->GetComponent<MagicBroomMove>());
  playerStatus = engine::Ref<PlayerStatus>(p->GetComponent<PlayerStatus>());
  // The player is held until the progress manager enters a proceed-2 step, where NextStep clears
  // this flag.
  if (PlayerStatus* status = playerStatus.get()) status->isForcedStop = true;
  if (engine::GameObject* translucent = engine::GameObject::FindWithTag("Broom/TranslucentBroom")) {
    translucentBroom = engine::Ref<engine::GameObject>(translucent);
    translucent->SetActive(false);
  }
}

void TutorialManager::InitPositionFlyer() {
  engine::GameObject* p = player.get();
  engine::GameObject* start = engine::GameObject::Find("PF_PlayerStartPosition");
  engine::Camera* head = engine::Camera::main();
  if (!p || !start) {
    engine::Debug::LogError("TutorialManager: no player or \"PF_PlayerStartPosition\" to place");
    return;
  }
  // The turn comes before the offset is measured, because turning the rig swings the head around
  // the rig's origin and would make an earlier offset wrong.
  p->transform()->SetRotation(start->transform()->rotation());
  engine::Vector3 offset{};
  if (head) {
    // Example: if the head is 0.3 to the right of the rig along x and the start is at x = 5, the
    // rig goes to 4.7 and the head ends at 5. Clearing y keeps the rig at the start point's own
    // height. Without a main camera the offset is zero and the rig's origin is placed there.
    offset = head->transform()->position() - p->transform()->position();
    offset.y = 0.0f;
  }
  // The head, not the rig's origin, stands over the start point.
  p->transform()->SetPosition(start->transform()->position() - offset);
}

void TutorialManager::SceneStart() {
  tutorialBFM = engine::Ref<TutorialBulletFireManager>(
      ComponentOnObject<TutorialBulletFireManager>(TutorialBulletFireManager::kObjectName));
  tutorialPMM = engine::Ref<TutorialPlayerMonitoringManager>(
      ComponentOnObject<TutorialPlayerMonitoringManager>(TutorialPlayerMonitoringManager::kObjectName));
  // The gameplay part of the first tutorial has no lessons, so the dialog, shooting and monitoring
  // objects are switched off and none of them is initialised.
  if (CurrentChildScene() == SC_SceneType::SC_Tutorial_00_GamePlay) {
    if (MasterSceneDialogManager* dialog = tutorialDM.get()) dialog->gameObject()->SetActive(false);
    if (TutorialBulletFireManager* fire = tutorialBFM.get()) fire->gameObject()->SetActive(false);
    if (TutorialPlayerMonitoringManager* monitor = tutorialPMM.get()) monitor->gameObject()->SetActive(false);
    return;
  }
  if (TutorialBulletFireManager* fire = tutorialBFM.get()) fire->Init();
  if (TutorialPlayerMonitoringManager* monitor = tutorialPMM.get()) monitor->Init(tutorialDM.get(), tutorialBFM.get());
  else engine::Debug::LogError("TutorialManager: no \"TutorialPlayerMonitoringManager\" in the scene");
}

void TutorialManager::Dispose() {
  if (auto* hands = ComponentOnObject<PlayerHandStateChanger>("PlayerHandManager")) hands->ResetGripHandModel();
}

void TutorialManager::SkipTutorial() {
  // The progress manager's own scene order is used, so skipping leads to the same scene as
  // finishing. A scene without a successor gives None and nothing is loaded.
  const SC_SceneType next = TutorialProgressManager::NextSceneOf(CurrentChildScene());
  if (next == SC_SceneType::None) return;
  if (GameManager* gm = GameInstance::GameManager())
    gm->MasterSceneLoad(ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP, next, true);
}

void TutorialManager::SetWind(float volume) {
  windVolume = volume;
  if (AudioManager* audio = GameInstance::AudioManager())
    audio->SetAmibientVolume(AudioContainerType::MasterScene, kWindClip, volume);
}

void TutorialManager::Update() {
  if (!isInit) return;
  TutorialProgressManager* progress = tutorialProgressManager.get();
  // This is null outside SC_Tutorial_00 and until ClassInit has run there.
  if (!progress) return;
  const int* id = progress->CurrentProceedID();
  if (!id) return;
  // This is a latch: once a step with an id above 1 has been seen, the wind stays enabled, even on
  // a later choice step with id -1 or after going back.
  if (*id > 1) isFlyingSE = true;
  if (!isFlyingSE || CurrentChildScene() != SC_SceneType::SC_Tutorial_00) return;
  const InputManager* input = inputManager.get();
  const MagicBroomMove* move = magicBroomMove.get();
  if (input && input->nonDominantTriggerPress) {
    // While the brake is held, the stored speed falls by 1 per second, so a speed of 0.8 fades to
    // silence in 0.8 seconds. It may go below zero, hence the floor on the volume. The next frame
    // with real speed overwrites it.
    playerSpeed -= engine::Time::deltaTime();
    SetWind(std::max(playerSpeed, 0.0f));
  } else if (move && move->speedCoef > 0.0f) {
    // When the brake is free and the broom has no speed, neither branch runs and the last volume
    // stays.
    playerSpeed = move->speedCoef;
    SetWind(playerSpeed);
  }
}

void TutorialManager::LateUpdate() {
  // The practice broom is held: it follows the broom hand, so tilting the hand tilts it.
  if (!heldBroom)
    if (engine::GameObject* found = engine::GameObject::FindWithTag("Broom/DummyBroom")) heldBroom = engine::Ref<engine::GameObject>(found);
  engine::GameObject* broom = heldBroom.get();
  const InputManager* input = inputManager.get();
  if (!broom || !input) return;
  // World position and rotation are copied, so the broom needn't be a child of the hand.
  if (engine::Transform* hand = input->nonDominantTrandform.get()) {
    broom->transform()->SetPosition(hand->position());
    broom->transform()->SetRotation(hand->rotation());
  }
}
