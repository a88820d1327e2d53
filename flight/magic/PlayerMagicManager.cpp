/*
 * Watches the dominant hand for a wand swing and spends the held item on it. A frame step tests
 * the swing against the stored hand pose, then updates that pose, then casts through the
 * DealMagicEffectManager and clears the item. The order matters, since a pose stored first would
 * leave no movement to measure. After a cast, items stay locked until the interval has passed and
 * the grip is open.
 */
#include "flight/magic/PlayerMagicManager.h"

#include <string>

#include "core/masterdata/ItemLot.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/InputManager.h"
#include "core/types/EnumExtensions.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "flight/magic/DealMagicEffectManager.h"
#include "flight/magic/MagicGageManager.h"
#include "flight/move/FlightSound.h"
#include "flight/move/MagicBroomMove.h"

ENGINE_REGISTER_COMPONENT(PlayerMagicManager)

using namespace engine;
using ITEM = ItemLot::ITEM;

void PlayerMagicManager::Fields(Archive& ar) {
  ar("swingSpeedThreshold", swingSpeedThreshold);
  ar("swingAngleThreshold", swingAngleThreshold);
}

void PlayerMagicManager::Start() {
  GameManager* gm = GameInstance::GameManager();
  isTutorial = gm && EnumExtensions::Equals(gm->currentMasterSceneType, ISMS_SceneType::MS_Tutorial_ja_JP, true);
  magicGageManager = GetComponent<MagicGageManager>();
  magicBroomMove = GetComponent<MagicBroomMove>();
  wandEffectManager = InterfaceOnObject<WandSwingEffect>("PF_Wand");
  if (Transform* t = transform()->Find("PF_BuffEffectManager"))
    buffEffectManager = InterfaceOn<BuffEffectTarget>(t->gameObject());
  if (!isTutorial) inGameAnimationManager = InterfaceOnObject<PartnerAnimator>("PF_InGameAnimationManager");
  if (GameObject* dm = GameObject::Find(DealMagicEffectManager::kObjectName))
    dealMagicEffectManager = dm->GetComponent<DealMagicEffectManager>();
}

// Update calls this last in its condition, after the item and lock checks, because the call itself
// vibrates the hand and may start the wand effect.
bool PlayerMagicManager::GetSwingCaneFlag() {
  InputManager* input = GameInstance::InputManager();
  if (!input) return false;
  const float dt = Time::deltaTime();
  const float moved = (preHandLocalPosiiton - input->dominantLocalPosition).sqrMagnitude();
  // moved is a squared distance: at a threshold of 0.001 a move of 0.05 (0.0025) passes and one of
  // 0.03 (0.0009) does not. The factor dt cancels while time runs, but at dt 0 both sides are 0
  // and no swing is seen.
  const bool swung = moved * dt > swingSpeedThreshold * dt && swingAngle > swingAngleThreshold;
  if (!input->dominantGripPress) {
    if (swung) Debug::Log("Gripを握らないと発動しないよー(ToT)");
    return false;
  }
  input->ControllerHapticTimeSet(BaseInputGetter::HapticHand::Dominant, kSwingTestVibration, 0.05f);
  if (swung && wandEffectManager) wandEffectManager->SwingEffectActive();
  return swung;
}

void PlayerMagicManager::Update() {
  InputManager* input = GameInstance::InputManager();
  if (!input) return;
  const float dt = Time::deltaTime();

  // 1. Debug: tune the thresholds with the face buttons.
  if (Application::IsDebugBuild()) {
    if (input->rightHandButtonOneDown) swingSpeedThreshold += 0.001f;
    if (input->rightHandButtonTwoDown) swingSpeedThreshold -= 0.001f;
    if (input->leftHandButtonOneDown) swingAngleThreshold += 0.2f;
    if (input->leftHandButtonTwoDown) swingAngleThreshold -= 0.2f;
  }

  // 2. The swing.
  if (input->dominantGripPress && !input->dominantGripDowm && isIhaveItem && isPossibleToUseItems && !isSwing &&
      GetSwingCaneFlag()) {
    isSwing = true;
    FlightSound::PlayMasterSceneSE(hasItemID == static_cast<int>(ITEM::CURSE_OF_WITCH) ? "SE_Race_UsingDebuff"
                                                                                       : "SE_1PRace_ItemUsing",
                                   0.5f);
    input->ControllerHapticOneShot(BaseInputGetter::HapticHand::Dominant, BaseInputGetter::ShotHapticPreset::Max,
                                   0.05f);
    if (wandEffectManager) wandEffectManager->SwingEffectActive();
  }

  // 3. The wand hand's pose.
  if (input->dominantGripDowm) {
    // Measured once per grip, on the press frame, against the rotation stored earlier; storing the
    // new one must come after it or the angle would be 0. The swing test skips the press frame, so
    // it uses this value from the next frame on.
    swingAngle = Quaternion::Angle(input->dominantRotation, preHandLocalQuaternion);
    if (isTutorial) {
      preHandLocalPosiiton = input->dominantLocalPosition;
      preHandLocalQuaternion = input->dominantRotation;
    }
  }
  // In a race the stored pose follows each held frame, so the test sees movement per frame; in the
  // tutorial it stays where the grip began, so distance is measured from there.
  if (!isTutorial && input->dominantGripPress) {
    preHandLocalPosiiton = input->dominantLocalPosition;
    preHandLocalQuaternion = input->dominantRotation;
  }

  // 4. The cast.
  if (isSwing && isIhaveItem) {
    isPossibleToUseItems = false;
    const int item = hasItemID;
    if (dealMagicEffectManager) dealMagicEffectManager->UseMagic(item, 0);
    if (item == static_cast<int>(ITEM::MUSHROOM_DASH) || item == static_cast<int>(ITEM::LONG_DASH)) {
      FlightSound::PlayMasterSceneSE("SE_1PRace_SpeedUp", 0.5f);
      // Comes after UseMagic's own USE_MAGIC request to partner 0, so SPEED_UP is the later of the
      // two.
      if (inGameAnimationManager) inGameAnimationManager->PartnerAnimate(0, PartnerAnimator::SPEED_UP);
    } else if (item == static_cast<int>(ITEM::CURSE_OF_WITCH)) {
      if (buffEffectManager) buffEffectManager->PlayerCurseMagicEffectActive();
      if (inGameAnimationManager) inGameAnimationManager->PartnerAnimate(0, PartnerAnimator::USE_MAGIC);
      FlightSound::PlayMasterSceneSE("SE_1PRace_SpeedDown", 0.5f);
    }
    isIhaveItem = false;
    hasItemID = 0;
    if (isTutorial)
      if (auto monitor = InterfaceOnObject<ItemUseMonitor>("TutorialPlayerMonitoringManager")) monitor->SetUseItem();
    isSwing = false;
  }

  // 5. Re-arm once the grip is let go after the interval.
  isGripNeutral = !input->dominantGripPress;
  if (!isPossibleToUseItems) {
    // Keeps counting while the grip is held, so after a long hold the release re-arms at once.
    elapsedTimeSinceUsingItems += dt;
    if (elapsedTimeSinceUsingItems >= INTERVAL_TO_IS_POSSIBLE_TO_USE_ITEMS && isGripNeutral) {
      isPossibleToUseItems = true;
      elapsedTimeSinceUsingItems = 0.0f;
    }
  }

  // 6.
  if (hasItemID != loggedItemID_) {
    // Catches the reset to 0 by the cast above as well as a new item, once per change.
    loggedItemID_ = hasItemID;
    if (Debug::Enabled()) Debug::Log("<color=red>PL_ItemID: " + std::to_string(hasItemID) + "</color>");
  }
}
