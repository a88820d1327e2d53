/*
 * Plays a race opening as a one-way sequence of flags. Init finds the scene's objects, saves the
 * grid poses and sets isInit; StartCPUMove sets the carts going and later lets the player move.
 * Update copies the cart poses onto the racers and watches distance and time. The distance or time
 * check, SkipDirection and the debug key all lead to HandOver, a routine that restores the grid
 * behind a dark screen, sets up the partners and switches the rig off.
 */
#include "race/opening/VirtualCameraController.h"

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/Application.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/events/EventList.h"
#include "engine/input/Keyboard.h"
#include "flight/respawn/PlayerStatus.h"
#include "race/racers/SingleRacePartner.h"
#include "race/scene/SingleRaceSceneManager.h"

ENGINE_REGISTER_COMPONENT(VirtualCameraController)

namespace {
// The scene's data starts the opening, releases the racers and may cut it short.
using Call = std::function<void(VirtualCameraController&, const engine::EventArgument&)>;
const auto kInitCall = engine::EventOperationOf<VirtualCameraController>(
    "VirtualCameraController", "Init", Call([](VirtualCameraController& c, const engine::EventArgument&) { c.Init(); }));
const auto kStartCall = engine::EventOperationOf<VirtualCameraController>(
    "VirtualCameraController", "StartCPUMove",
    Call([](VirtualCameraController& c, const engine::EventArgument&) { c.StartCPUMove(); }));
const auto kSkipCall = engine::EventOperationOf<VirtualCameraController>(
    "VirtualCameraController", "SkipDirection",
    Call([](VirtualCameraController& c, const engine::EventArgument&) { c.SkipDirection(); }));
}  // namespace

void VirtualCameraController::Fields(engine::Archive& ar) {
  ar("fadeTime", fadeTime);
  ar("startFadeDistance", startFadeDistance);
  ar("forceSkipDirectionTime", forceSkipDirectionTime);
  ar("timeLagToPlayerMove", timeLagToPlayerMove);
  ar("moveSpeed_CPU1", moveSpeed_CPU1);
  ar("moveSpeed_CPU2", moveSpeed_CPU2);
  ar("moveSpeed_CPU3", moveSpeed_CPU3);
  ar("playerDirectionPoint", playerDirectionPoint);
}

namespace {
constexpr const char* kLog = "VirtualCameraController: ";
// Our stage scenes name the racers and partners one by one rather than under a parent.
constexpr const char* kCpuNames[] = {"PF_SingleRaceCPU_1", "PF_SingleRaceCPU_2", "PF_SingleRaceCPU_3"};
constexpr const char* kPartnerNames[] = {"PF_SingleRacePartner(player)", "PF_SingleRacePartner(cpu1)",
                                         "PF_SingleRacePartner(cpu2)", "PF_SingleRacePartner(cpu3)"};

engine::GameObject* ChildOf(engine::GameObject* parent, size_t i) {
  if (!parent || i >= parent->transform()->children().size()) return nullptr;
  return parent->transform()->children()[i]->gameObject();
}
// Without a GameManager the fade becomes a plain wait of the same length, 1.0 s giving 1000 ms, so
// HandOver keeps its timing.
engine::Task<> Fade(bool out, float seconds) {
  if (GameManager* gm = GameInstance::GameManager()) {
    if (out) co_await gm->ScreenFadeOut(seconds);
    else co_await gm->ScreenFadeIn(seconds);
  } else {
    co_await engine::Delay(static_cast<int>(seconds * 1000));
  }
}
// IDs count from 1: ID 1 picks list[0], while 0 or an ID beyond the size gives an empty PrefabRef.
engine::PrefabRef At(const std::vector<engine::PrefabRef>& list, int oneBased) {
  return oneBased >= 1 && oneBased <= static_cast<int>(list.size()) ? list[static_cast<size_t>(oneBased) - 1]
                                                                    : engine::PrefabRef{};
}
}  // namespace

// i runs from 0 to 2 and is not checked here; Cpu(0) is cpu1.
engine::GameObject* VirtualCameraController::Cpu(int i) const {
  const engine::Ref<engine::GameObject>* r[] = {&cpu1, &cpu2, &cpu3};
  return r[i]->get();
}

engine::GameObject* VirtualCameraController::PartnerObject(int i) const { return partners_[static_cast<size_t>(i)].get(); }

void VirtualCameraController::Init() {
  player = engine::GameObject::FindWithTag("Player");
  cpuMaster = engine::GameObject::Find("SingleRaceCPU");
  for (int i = 0; i < 3; ++i) {
    // With a parent object the racers are its first three children in order; otherwise each is
    // found by its own name.
    engine::GameObject* c = cpuMaster ? ChildOf(cpuMaster.get(), static_cast<size_t>(i)) : engine::GameObject::Find(kCpuNames[i]);
    (i == 0 ? cpu1 : i == 1 ? cpu2 : cpu3) = c;
  }
  playerStatus = player ? player->GetComponent<PlayerStatus>() : nullptr;
  singleRaceSM = engine::FindObjectOfType<SingleRaceSceneManager>(true);
  bool complete = player && playerStatus && cpu1 && cpu2 && cpu3;
  for (size_t i = 0; i < 3; ++i) {
    // Child 0 of the rig is skipped: racer 1 uses child 1, and its cart is the first child of that
    // path.
    engine::GameObject* path = ChildOf(gameObject(), i + 1);
    smoothPaths[i] = path ? path->GetComponent<engine::SmoothPath>() : nullptr;
    engine::GameObject* cart = ChildOf(path, 0);
    dollyCarts[i] = cart ? cart->GetComponent<engine::DollyCart>() : nullptr;
    complete = complete && smoothPaths[i] && dollyCarts[i];
  }
  playerStartPositionObject = engine::GameObject::FindWithTag("SinglePlay/PlayerStartPosition");
  if (!playerStartPositionObject) playerStartPositionObject = engine::GameObject::Find("PF_PlayerStartPosition");
  partnerMaster = engine::GameObject::Find("Partner");
  for (size_t i = 0; i < 4; ++i) {
    partners_[i] = partnerMaster ? ChildOf(partnerMaster.get(), i) : engine::GameObject::Find(kPartnerNames[i]);
    complete = complete && partners_[i] && partners_[i]->GetComponent<SingleRacePartner>();
  }
  // Up to here Init has only looked things up. Returning now keeps isInit false, so StartCPUMove,
  // SkipDirection and Update do nothing and isRunning() does not hold up the race. The scene
  // manager is not required, since HandOver checks for it.
  if (!complete || !playerStartPositionObject || !playerDirectionPoint) {
    engine::Debug::LogError(std::string(kLog) + "Init: the scene lacks the player, a racer, a path with its cart, a "
                            "partner, the start position or the viewing point; the opening does not run");
    return;
  }
  player->transform()->SetPositionAndRotation(playerDirectionPoint->transform()->position(),
                                              playerDirectionPoint->transform()->rotation());
  playerStatus->isForcedStop = true;
  // The carts' own speeds replace the loaded moveSpeed values, then the carts are halted until
  // StartCPUMove gives the speeds back. Running Init again in between would save the zeros.
  float* speeds[] = {&moveSpeed_CPU1, &moveSpeed_CPU2, &moveSpeed_CPU3};
  for (int i = 0; i < 3; ++i) {
    // The grid poses must be saved before isInit lets Update move the racers onto their carts.
    defaultCPUPoints[static_cast<size_t>(i)] = Cpu(i)->transform()->position();
    defaultCPURotations[static_cast<size_t>(i)] = Cpu(i)->transform()->rotation();
    *speeds[i] = dollyCarts[static_cast<size_t>(i)]->speed;
    dollyCarts[static_cast<size_t>(i)]->speed = 0;
  }
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* p = PartnerObject(i);
    defaultPartnerPoints[static_cast<size_t>(i)] = p->transform()->position();
    defaultPartnerRotations[static_cast<size_t>(i)] = p->transform()->rotation();
    partner = p->GetComponent<SingleRacePartner>();
    partner->StartMove();
  }
  singleRaceUI = engine::GameObject::Find("PF_InGame_UI_Race_Top");
  if (!singleRaceUI) singleRaceUI = engine::GameObject::Find("PF_SingleRaceUITop");
  if (engine::GameObject* hud = singleRaceUI.get()) hud->SetActive(false);
  // Squared once so that Update can compare without a square root: 200 becomes 40000.
  sqrFadeDistance = startFadeDistance * startFadeDistance;
  // Developers cut the opening short with S.
  if (engine::Application::IsDebugBuild()) debugKey_ = engine::Keyboard::Claim(engine::KeyCode::S);
  isInit = true;
}

void VirtualCameraController::StartCPUMove() {
  if (!isInit) return;
  isStartDirection = true;
  const float speeds[] = {moveSpeed_CPU1, moveSpeed_CPU2, moveSpeed_CPU3};
  for (size_t i = 0; i < 3; ++i)
    if (engine::DollyCart* c = dollyCarts[i].get()) c->speed = speeds[i];
  // The lambda holds a bare this, so the call has to be tied to the component by SetLink.
  engine::Tweens::DelayedCall(timeLagToPlayerMove, [this] { PlayerCanMove(); }, true)->SetLink(this);
}

void VirtualCameraController::PlayerCanMove() {
  if (PlayerStatus* s = playerStatus.get()) s->isForcedStop = false;
}

void VirtualCameraController::SkipDirection() {
  if (!isInit || isReachForegroundStartPoint) return;
  // Set before the routine starts, so that a second skip, the S key or the checks in Update cannot
  // start another hand-over.
  isReachForegroundStartPoint = true;
  StartRoutine(HandOver());
}

void VirtualCameraController::Update() {
  if (!isInit) return;
  // The racers sit on their carts from Init on, even while the carts stand still. This must end
  // before HandOver restores the grid poses, or the next Update would overwrite them.
  if (!isFinishFadeOut) {
    for (int i = 0; i < 3; ++i)
      if (engine::DollyCart* c = dollyCarts[static_cast<size_t>(i)].get(); c && Cpu(i))
        Cpu(i)->transform()->SetPositionAndRotation(c->transform()->position(), c->transform()->rotation());
  }
  if (engine::Application::IsDebugBuild() && !isReachForegroundStartPoint &&
      engine::Keyboard::GetKeyDown(engine::KeyCode::S)) {
    isReachForegroundStartPoint = true;
    StartRoutine(HandOver());
  }
  if (!isStartDirection) return;
  elapsedTime += engine::Time::deltaTime();
  if (isReachForegroundStartPoint || !player || !playerStartPositionObject) return;
  const float sqr = (player->transform()->position() - playerStartPositionObject->transform()->position()).sqrMagnitude();
  // With the defaults the limit is 5 + 3 = 8 s after StartCPUMove. A player 150 units away gives
  // 22500, below 40000, and triggers the hand-over; one exactly 200 away does not.
  if (elapsedTime > forceSkipDirectionTime + timeLagToPlayerMove || sqr < sqrFadeDistance) {
    elapsedTime = 0;
    isReachForegroundStartPoint = true;
    StartRoutine(HandOver());
  }
}

void VirtualCameraController::ShowSingleRaceUI() {
  if (engine::GameObject* hud = singleRaceUI.get()) hud->SetActive(true);
}

// Everyone is moved between the two fades, out of sight. With a fadeTime of 1 the routine takes
// about 3 s: fade out, one second of darkness, fade in.
engine::Task<> VirtualCameraController::HandOver() {
  co_await Fade(true, fadeTime);
  if (PlayerStatus* s = playerStatus.get()) s->isForcedStop = true;
  co_await engine::Delay(1000);
  // From here to the second fade nothing is awaited, so no Update runs between releasing the
  // racers from their carts and placing them on the grid.
  isFinishFadeOut = true;
  ShowSingleRaceUI();
  if (player && playerStartPositionObject)
    player->transform()->SetPositionAndRotation(playerStartPositionObject->transform()->position(),
                                                playerStartPositionObject->transform()->rotation());
  for (int i = 0; i < 3; ++i)
    if (engine::GameObject* c = Cpu(i))
      c->transform()->SetPositionAndRotation(defaultCPUPoints[static_cast<size_t>(i)], defaultCPURotations[static_cast<size_t>(i)]);
  SingleRaceSceneManager* sm = singleRaceSM.get();
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* p = PartnerObject(i);
    if (!p) continue;
    p->transform()->SetPositionAndRotation(defaultPartnerPoints[static_cast<size_t>(i)], defaultPartnerRotations[static_cast<size_t>(i)]);
    partner = p->GetComponent<SingleRacePartner>();
    // The pose is restored even without a scene manager, but the partner's Init needs the
    // manager's ID and prefab arrays.
    if (!partner || !sm) continue;
    if (i == 0) {
      partner->Init(engine::GameObject::FindWithTag("Player"), At(sm->characterModelArray, sm->playerPartnerID), {},
                    sm->playerPartnerID, false);
    } else {
      // Partner i belongs to racer i, whose data sits one lower: i = 2 reads entry 1 and goes with
      // Cpu(1), which is cpu2. An array that is too short gives ID 0, which At turns into an empty
      // PrefabRef.
      const size_t n = static_cast<size_t>(i - 1);
      const int key = n < sm->npcPartnerIDArray.size() ? sm->npcPartnerIDArray[n] : 0;
      const int broom = n < sm->npcPartnerBroomIDArray.size() ? sm->npcPartnerBroomIDArray[n] : 0;
      partner->Init(Cpu(i - 1), At(sm->characterModelArray, key), At(sm->broomTemplateArray, broom), key, false);
    }
  }
  co_await Fade(false, fadeTime);
  // Ends isRunning(), so it is set only once the screen has faded in again.
  isFinishedStartDirecting = true;
  debugKey_.Release();
  if (sm) sm->isFinishedDirection = true;
  engine::Debug::Log(std::string(kLog) + "the opening has ended");
  // Comes last because the routine belongs to the object it switches off.
  gameObject()->SetActive(false);
}
