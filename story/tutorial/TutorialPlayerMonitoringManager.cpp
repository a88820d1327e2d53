/*
 * Decides, once per call, whether the action behind a proceed id has happened. ProceedIDCheck
 * picks a detector: some read a button, a direction or a flag and answer at once, while ids 1, 2,
 * 3 and 13 hand their condition to HoldTimer, which needs to see it true over many frames. Init
 * must run first to find the player, broom and headset. The height measured for id 1 is what ids 2
 * and 4 compare against, so that step has to come before them.
 */
#include "story/tutorial/TutorialPlayerMonitoringManager.h"

#include <algorithm>
#include <cmath>

#include "core/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "core/audio/clips/MS_Tutorial_AC_Enum.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/state/InputManager.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "flight/magic/PlayerMagicManager.h"
#include "flight/move/MagicBroomMove.h"
#include "flight/respawn/PlayerStatus.h"
#include "story/tutorial/TutorialBulletFireManager.h"
#include "story/tutorial/TutorialGhostManager.h"

ENGINE_REGISTER_COMPONENT(TutorialPlayerMonitoringManager)

namespace {
constexpr float kEffectVolume = 0.5f;
const InputManager* Input() { return GameInstance::InputManager(); }
}  // namespace

void TutorialPlayerMonitoringManager::Fields(engine::Archive& ar) {
  ar("broomOutThreshold", broomOutThreshold);
  ar("ghostManager", ghostManager);
  ar("checkTime", checkTime);
}

void TutorialPlayerMonitoringManager::Init(MasterSceneDialogManager* dialogManager,
                                           TutorialBulletFireManager* bulletFireManager) {
  engine::GameObject* playerObject = engine::GameObject::FindWithTag("Player");
  if (playerObject) player = engine::Ref<engine::Transform>(playerObject->transform());
  if (engine::GameObject* broom = engine::GameObject::FindWithTag("Broom/DummyBroom"))
    dummyBroom = engine::Ref<engine::Transform>(broom->transform());
  if (const InputManager* input = Input()) HMD = input->cameraTransform;
  tutorialDialogManager = engine::Ref<MasterSceneDialogManager>(dialogManager);
  tutorialBFM = engine::Ref<TutorialBulletFireManager>(bulletFireManager);
  // Without a player these references stay null, and the detectors that use them report that
  // nothing has happened.
  if (playerObject) {
    playerStatus = engine::Ref<PlayerStatus>(playerObject->GetComponent<PlayerStatus>());
    magicBroomMove = engine::Ref<MagicBroomMove>(playerObject->GetComponent<MagicBroomMove>());
    playerMagicManager = engine::Ref<PlayerMagicManager>(playerObject->GetComponent<PlayerMagicManager>());
  } else {
    engine::Debug::LogError("TutorialPlayerMonitoringManager: no object tagged \"Player\"");
  }
  if (MagicBroomMove* move = magicBroomMove.get()) move->isTutorial = true;
  isInit = true;
}

// Asking has side effects: it advances the hold timer, clears the item flag and may play sounds. A
// second call in the same frame would count the frame twice. Choice steps (-1) and unknown ids
// give false, which lets the caller go on to RetryCheck.
bool TutorialPlayerMonitoringManager::ProceedIDCheck(int id) {
  switch (id) {
    case 0: return DitectTrigger();
    case 1: return DitectBroomInit();
    case 2: return DitectAccel();
    case 3: return DitectBrake();
    case 4: return DitectHeadInit();
    case 5: return DitectBroomDir() == DIRECTION::UP;
    case 6: return DitectBroomDir() == DIRECTION::DOWN;
    case 7: return DitectBroomDir() == DIRECTION::RIGHT;
    case 8: return DitectBroomDir() == DIRECTION::LEFT;
    case 9: return DitectSwingCane();
    case 10: return DitectUseItem();
    case 11: return DitectAttackSkill();
    case 12: return DitectDefeatGhost();
    case 13: return DitectBrake2();
    default: return false;
  }
}

int TutorialPlayerMonitoringManager::RetryCheck(int id) const {
  const InputManager* input = Input();
  if (id != -1 || !input) return 0;
  if (input->dominantTriggerDown) return 1;
  if (input->nonDominantTriggerDown) return 2;
  return 0;
}

float TutorialPlayerMonitoringManager::HeadHeight() const {
  const engine::Transform* head = HMD.get();
  return head ? head->localPosition().y : 0.0f;
}

int TutorialPlayerMonitoringManager::HoldHapticPower(float elapsed, float check) {
  // Written as a negated test so that NaN is caught as well as zero and negative times; all of
  // them give full strength instead of a division.
  if (!(check > 0.0f)) return 255;
  // The success frame and a long frame both carry the ratio past 1; the controllers take
  // no more than full strength.
  const float power = std::clamp(elapsed / check * 255.0f, 0.0f, 255.0f);
  // The fraction is cut off: 0.5 s of a 2 s hold gives 63.75, sent as 63.
  return static_cast<int>(power);
}

void TutorialPlayerMonitoringManager::StopCountingVoice() const {
  AudioManager* audio = GameInstance::AudioManager();
  if (!audio) return;
  if (engine::AudioSource* source =
          audio->GetSE_AS(AudioContainerType::MasterScene, static_cast<int>(MS_Tutorial_AC_Enum::VOD_Tutorial_321)))
    source->Stop();
}

bool TutorialPlayerMonitoringManager::HoldTimer(bool holding) {
  // One frame without the condition loses the whole hold. The counting voice is stopped only if
  // this hold had started it, so other uses of the clip are left alone.
  if (!holding) {
    if (isPlayVoice) StopCountingVoice();
    isPlayVoice = false;
    elapsedTime = 0.0f;
    return false;
  }
  // The vibration is set again on every held frame with a duration of just 0.01, so it dies out by
  // itself when the hold ends and needs no stop call.
  elapsedTime += engine::Time::deltaTime();
  if (InputManager* input = GameInstance::InputManager())
    input->ControllerHapticTimeSet(BaseInputGetter::HapticHand::Both, HoldHapticPower(elapsedTime, checkTime), 0.01f);
  // The flag makes the voice start on the first held frame only, not on each one.
  if (!isPlayVoice) {
    isPlayVoice = true;
    if (AudioManager* audio = GameInstance::AudioManager())
      audio->PlaySE_2D(AudioContainerType::MasterScene, MS_Tutorial_AC_Enum::VOD_Tutorial_321, kEffectVolume);
  }
  // Reaching checkTime exactly is not enough; the time must pass it. Both values are reset here,
  // so if the player keeps holding and the step does not change, a new count begins with its
  // voice.
  if (elapsedTime > checkTime) {
    isPlayVoice = false;
    elapsedTime = 0.0f;
    return true;
  }
  return false;
}

bool TutorialPlayerMonitoringManager::DitectTrigger() const {
  const InputManager* input = Input();
  return input && input->dominantTriggerDown;
}

bool TutorialPlayerMonitoringManager::DitectBroomInit() {
  const InputManager* input = Input();
  // The rest runs only on the frame the hold succeeds, so the head is measured once, at the end of
  // the hold.
  if (!HoldTimer(input && input->dominantTriggerPress)) return false;
  if (engine::Transform* broom = dummyBroom.get()) broom->gameObject()->SetActive(true);
  HeadHightSet();
  return true;
}

void TutorialPlayerMonitoringManager::HeadHightSet() {
  baseHeadHight = HeadHeight();
  // Example: a head measured at 1.60 gives a crouch line of 1.52, so 1.50 counts as crouched and
  // 1.55 does not.
  startHeadHight = baseHeadHight - kCrouchDepth;
  SaveDataManager* save = GameInstance::SaveDataManager();
  if (!save) return;
  save->SetStartHeadHight(startHeadHight);
  // The broom mover gets the value as the save manager returns it, so flight and later sessions
  // work from the same stored height.
  if (MagicBroomMove* move = magicBroomMove.get()) move->startHeadHight = save->GetStartHeadHight();
}

bool TutorialPlayerMonitoringManager::DitectAccel() {
  const InputManager* input = Input();
  // Letting the head rise to the line or touching the brake breaks the hold and restarts the
  // count.
  return HoldTimer(input && HeadHeight() < startHeadHight && !input->nonDominantTriggerPress);
}

bool TutorialPlayerMonitoringManager::DitectBrake() {
  const InputManager* input = Input();
  return HoldTimer(input && input->nonDominantTriggerPress);
}

bool TutorialPlayerMonitoringManager::DitectHeadInit() const {
  const InputManager* input = Input();
  // The same crouch as for id 2, but with the grip pressed and no hold: a single frame is enough.
  return input && HeadHeight() < startHeadHight && input->nonDominantGripPress && !input->nonDominantTriggerPress;
}

TutorialPlayerMonitoringManager::DIRECTION TutorialPlayerMonitoringManager::BroomDirection(
    engine::Quaternion playerRotation, engine::Vector3 broomForward, float threshold) {
  const engine::Vector3 playerForward = playerRotation * engine::Vector3::forward();
  // The comparison is between unit vectors, so the default threshold of 0.7 means a cone of about
  // 45 degrees around the player's facing.
  if (engine::Vector3::Dot(playerForward, broomForward) > threshold) return DIRECTION::CENTER;
  // The cross product is the axis that turns the player's facing towards the broom. Bringing it
  // into the player's own axes makes x the tilt and y the turn, whichever way the player faces.
  const engine::Vector3 c = engine::Quaternion::Inverse(playerRotation) * engine::Vector3::Cross(playerForward, broomForward);
  // For a player facing +z, a broom along +y gives c = (-1, 0, 0), so UP; one along +x gives (0,
  // 1, 0), so RIGHT. Equal tilt and turn count as tilt, and a broom pointing exactly backwards
  // gives zero on both and so DOWN.
  if (std::fabs(c.x) >= std::fabs(c.y)) return c.x >= 0.0f ? DIRECTION::DOWN : DIRECTION::UP;
  return c.y >= 0.0f ? DIRECTION::RIGHT : DIRECTION::LEFT;
}

TutorialPlayerMonitoringManager::DIRECTION TutorialPlayerMonitoringManager::DitectBroomDir() const {
  const engine::Transform* p = player.get();
  const engine::Transform* broom = dummyBroom.get();
  // CENTER matches none of the four direction steps, so a missing object never completes one.
  if (!p || !broom) return DIRECTION::CENTER;
  return BroomDirection(p->rotation(), broom->forward(), broomOutThreshold);
}

bool TutorialPlayerMonitoringManager::DitectSwingCane() {
  PlayerMagicManager* magic = playerMagicManager.get();
  if (!magic || !magic->GetSwingCaneFlag()) return false;
  if (AudioManager* audio = GameInstance::AudioManager())
    audio->PlaySE_2D(AudioContainerType::MasterScene, MS_Tutorial_AC_Enum::SE_1PRace_ItemUsing, kEffectVolume);
  return true;
}

bool TutorialPlayerMonitoringManager::DitectUseItem() {
  // Read and clear: one use completes one step. A use reported earlier stays set until an id 10
  // step asks for it.
  const bool used = isUseItem;
  isUseItem = false;
  return used;
}

bool TutorialPlayerMonitoringManager::DitectAttackSkill() const {
  const TutorialBulletFireManager* fire = tutorialBFM.get();
  return fire && fire->GetBulletFireFlag();
}

bool TutorialPlayerMonitoringManager::DitectDefeatGhost() const {
  const TutorialGhostManager* ghost = ghostManager.get();
  return ghost && ghost->isDefeatedGhost;
}

bool TutorialPlayerMonitoringManager::DitectBrake2() {
  const InputManager* input = Input();
  // Here the hold is an open grip, unlike id 3, which wants the trigger pressed.
  return HoldTimer(input && !input->nonDominantGripPress);
}
