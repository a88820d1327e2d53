/*
 * Drives one particle system from the broom's speed and the brake trigger. Start finds the
 * player's movement component and the input manager, notes which kind of scene is running and
 * switches to the comet colours if the saved equipment calls for them. Update then derives a
 * single value v from that state each frame and sets size, spin and colour from it. Without the
 * child particle system Update does nothing.
 */
#include "flight/effects/BroomEnergyEffectManager.h"

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/InputManager.h"
#include "core/types/EnumExtensions.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "flight/move/MagicBroomMove.h"

namespace {
bool IsTutorialChild(SC_SceneType child) {
  int v = static_cast<int>(child);
  return v >= static_cast<int>(SC_SceneType::SC_Tutorial_00) && v <= static_cast<int>(SC_SceneType::SC_Tutorial_04);
}
}  // namespace

bool BroomEnergyEffectManager::CheckCometAccessory() {
  SaveDataManager* save = GameInstance::SaveDataManager();
  // Without a save manager the accessory counts as not equipped.
  if (!save) return false;
  auto set = save->GetBroomAndAccessorySet__DEBUGMODE();
  // Entry 0 is the broom; brooms have ids of their own, among them a 15.
  for (size_t i = 1; i < set.size(); ++i)
    if (set[i] == kCometAccessoryID) return true;
  return false;
}

void BroomEnergyEffectManager::Start() {
  if (engine::GameObject* player = engine::GameObject::FindWithTag("Player"))
    magicBroomMove_ = player->GetComponent<MagicBroomMove>();
  inputManager_ = GameInstance::InputManager();
  if (GameManager* gm = GameInstance::GameManager()) {
    // At most one of the two flags is set here; with neither, the effect stays at zero until the
    // move component reports the race start.
    if (IsTutorialChild(gm->currentChildSceneType)) isTutorial = true;
    else if (EnumExtensions::Equals(gm->currentMasterSceneType, ISMS_SceneType::MS_NetTestInGame_ja_JP, true)) isMulti = true;
  }
  stars_ = GetComponent<engine::ParticleSystem>();
  if (transform()->childCount() > 0)
    energy_ = transform()->GetChild(0)->gameObject()->GetComponent<engine::ParticleSystem>();
  if (CheckCometAccessory()) {
    engine::Debug::Log("I am equipped with the comet");
    BackerMode();
  }
  if (stars_) stars_->emission.rateOverTime = 0.0f;
}

void BroomEnergyEffectManager::BackerMode() {
  isBacker = true;
  bakerGradColor = engine::MinMaxGradient(CometColorMin(), CometColorMax());
}

void BroomEnergyEffectManager::Update() {
  if (!energy_) return;
  MagicBroomMove* move = magicBroomMove_.get();
  const float speedPerHour = move ? move->speedPerHour : 0.0f;
  const bool braking = inputManager_ && inputManager_->nonDominantTriggerPress;
  float v = 0.0f;
  // The tutorial measures by the length of the move vector, the other scenes by speedPerHour.
  // Braking replaces either with the gap between kBrakeSpeed and the speed.
  if (isTutorial) v = braking ? kBrakeSpeed - speedPerHour : (move ? move->GetMoveVector().magnitude() : 0.0f);
  else if (isMulti || (move && move->isRaceStart)) v = braking ? kBrakeSpeed - speedPerHour : speedPerHour;

  // A speed of 100 without braking gives size 0.45; braking at 80 gives v = 120 and size 0.54.
  energy_->main.startSize = v * kSizePerSpeed;
  energy_->rotationOverLifetime.z = v;
  // Braking outranks the comet colours. The colour is chosen anew on each pass, so releasing the
  // trigger brings the former one back.
  if (braking) energy_->main.startColor = brakeColor;
  else if (isBacker) energy_->main.startColor = bakerGradColor;
  else energy_->main.startColor = defaultColor;
}

void BroomEnergyEffectManager::Fields(engine::Archive& ar) {
  ar("defaultColor", defaultColor);
  ar("brakeColor", brakeColor);
}

ENGINE_REGISTER_COMPONENT(BroomEnergyEffectManager)
