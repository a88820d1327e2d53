/*
 * Turns the base flight values, the timed conditions and the ring-combo bonus into the
 * coefficients of each racer slot. Start fixes the base values and the combining rule;
 * AddCondition feeds a slot's stack, and Update counts the stacks down. A new or expired condition
 * leads to ConditionCheck, which writes the coefficients and then has BufffEfectUpdate derive the
 * visible state and pass it to the effect owner. That state feeds back into the next combination,
 * so the order of these steps matters.
 */
#include "flight/status/FlightStatusManager.h"

#include "core/masterdata/MasterData.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/BroomSettingStatusManager.h"
#include "core/types/EnumExtensions.h"
#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "flight/status/BuffStatusReceiver.h"
#include "flight/status/ComboCountDisplay.h"
#include "flight/status/RaceEndSource.h"

ENGINE_REGISTER_COMPONENT(FlightStatusManager)

namespace {
constexpr float kTutorialBaseSpeed = 30.0f;
}

// The designers' settings alone pass through the archive; base values and slot states are set up
// by Start.
void FlightStatusManager::Fields(engine::Archive& ar) {
  ar("StackType", StackType);
  ar("maxBonusSpeed", maxBonusSpeed);
  ar("maxRingCombo", maxRingCombo);
  ar("leyRIngComboUIManager", leyRIngComboUIManager);
}

bool FlightStatusManager::DifficultyHard() const {
  SaveDataManager* save = GameInstance::SaveDataManager();
  // Without a save manager the answer is false, so the rules for the other difficulties apply.
  return save && save->IsDifficultyHard();
}

void FlightStatusManager::ResetSlots() {
  for (int i = 0; i < RacerCount; ++i) {
    // This holds for the player's slot too; its coefficients get the base values at the first
    // Update. The effect owners are left alone, so one that has already entered itself stays.
    conditionCoefMaxSpeed[i] = 1;
    conditionCoefAcceleration[i] = 1;
    conditionCoefHandling[i] = 1;
    isInvincible[i] = false;
    flightStatusConditions[i] = FlightStatusConditionStack();
    buffStatuses[i] = BuffStatus::None;
  }
}

void FlightStatusManager::Start() {
  BroomSettingStatusManager* broomSet = GameInstance::BroomSettingStatusManager();
  // Stays at zero when there is neither a broom manager nor a broom 1 in the master data.
  std::array<float, 3> set{0, 0, 0};
  if (broomSet) {
    set = broomSet->GetSpeedParameter();
  } else if (const BroomStatus* first = MasterData::Instance().FindBroom(1)) {
    // A scene started without the instance scene (a test scene): fly on broom 1.
    engine::Debug::LogWarning("FlightStatusManager: no BroomSettingStatusManager; broom 1's values are used");
    set = {first->defaultSpeed, first->defaultAcceleration, first->defaultControll};
  }
  baseMaxSpeed = set[0];
  baseAcceleration = set[1];
  baseHandling = set[2];

  GameManager* gm = GameInstance::GameManager();
  // Runs after the normal lookup because it overrides it: the speed becomes fixed, while
  // acceleration and handling come from the first broom of the manager's list or, failing that, of
  // the master data. With neither, the values found above remain.
  if (gm && gm->currentChildSceneType == SC_SceneType::SC_Tutorial_00_GamePlay) {
    baseMaxSpeed = kTutorialBaseSpeed;
    const BroomStatus* first = nullptr;
    if (broomSet && !broomSet->broomStatusArray.empty()) first = broomSet->broomStatusArray.front();
    if (!first && !MasterData::Instance().brooms.empty()) first = &MasterData::Instance().brooms.front();
    if (first) {
      baseAcceleration = first->defaultAcceleration;
      baseHandling = first->defaultControll;
    }
  }

  ResetSlots();

  if (gm && EnumExtensions::Equals(gm->currentMasterSceneType, ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP, true)) {
    if (engine::GameObject* go = engine::GameObject::Find("PF_SingleRaceSceneManager")) {
      for (engine::Component* c : go->GetComponents<engine::Component>()) {
        // Takes the first component that also implements RaceEndSource. It is kept as a plain
        // component reference, so Update has to cast it again.
        if (dynamic_cast<RaceEndSource*>(c)) {
          singleRaceSceneManager_ = c;
          break;
        }
      }
    }
    // Set even when no race end source was found; Update then finds a null pointer and skips the
    // check.
    isSingleRace = true;
  }

  if (SaveDataManager* save = GameInstance::SaveDataManager()) {
    // A nonzero difficulty overrides the designers' StackType, so only the newest condition counts
    // there.
    if (static_cast<int>(save->GetDifficulty()) != 0) StackType = Stack::LAST;
  }
}

void FlightStatusManager::Update() {
  for (int i = 0; i < RacerCount; ++i) {
    auto& stack = flightStatusConditions[i];
    if (stack.Count() == 0) {
      // A bonus change shows at once while no condition is active.
      if (i == 0) {
        conditionCoefMaxSpeed[0] = baseMaxSpeed + ringComboSpeedBonus;
        conditionCoefAcceleration[0] = baseAcceleration;
        conditionCoefHandling[0] = baseHandling;
      } else {
        conditionCoefMaxSpeed[i] = 1;
        conditionCoefAcceleration[i] = 1;
        conditionCoefHandling[i] = 1;
      }
      continue;
    }
    // Recombines only when an entry has expired; until then the coefficients keep their last
    // combined values. If the last entry expires, the same frame brings the slot back to neutral
    // and its state to None.
    if (stack.DecrementDuration(StackType)) {
      stack.ConditionCheck(StackType, BuffStatus::None, DifficultyHard());
      ConditionCheck(i);
    }
  }
  if (isSingleRace) {
    auto* race = dynamic_cast<RaceEndSource*>(singleRaceSceneManager_.get());
    if (race && race->IsRaceEnd()) {
      // Comes after the slot loop so that it overrides a state sent there in the same frame. It
      // repeats each frame while the race counts as ended and touches the effects only, not the
      // coefficients or buffStatuses.
      if (auto* effects = dynamic_cast<BuffStatusReceiver*>(buffEffectManagers[0].get())) {
        effects->BuffUpdate(BuffStatus::None);
      }
    }
  }
}

void FlightStatusManager::AddCondition(int RacerID, float MaxSpeed, float Acceleration, float Handling,
                                       float Duration, bool Invincible) {
  if (RacerID < 0 || RacerID >= RacerCount) {
    engine::Debug::LogError("FlightStatusManager.AddCondition: no racer slot " + std::to_string(RacerID));
    return;
  }
  flightStatusCondition_.maxSpeedConditonValue = MaxSpeed;
  flightStatusCondition_.accelerationConditionValue = Acceleration;
  flightStatusCondition_.handlingConditionValue = Handling;
  flightStatusCondition_.duration = Duration;
  auto& stack = flightStatusConditions[RacerID];

  // The order of the branches decides. This one comes first so that invincibility cannot block it;
  // the flag itself falls later, in BufffEfectUpdate, when the state turns out not to be Buff.
  if (RacerID == 0 && MaxSpeed < 1.0f && DifficultyHard()) {
    // On Hard a debuff wipes the player's conditions, an invincibility buff included.
    stack.Clear();
    stack.Add(flightStatusCondition_);
  } else if (Invincible && !isInvincible[RacerID]) {
    // A first invincible condition replaces whatever was running. The flag lasts beyond this call
    // only if the combined speed ends above neutral: a factor of 1.2 keeps it, a factor of 1 loses
    // it in the ConditionCheck below.
    isInvincible[RacerID] = true;
    stack.Clear();
    stack.Add(flightStatusCondition_);
  } else if (!isInvincible[RacerID]) {
    stack.Add(flightStatusCondition_);
  } else if (MaxSpeed > 1.0f) {
    stack.Add(flightStatusCondition_);  // an invincible slot still takes buffs
  }
  // Also runs when an invincible slot has refused the condition; the slot is then recombined from
  // what it already had.
  ConditionCheck(RacerID);
}

void FlightStatusManager::ConditionCheck(int RacerID) {
  if (RacerID < 0 || RacerID >= RacerCount) return;
  auto& stack = flightStatusConditions[RacerID];
  // Hands over the state from before this change, which DOMINANCE compares with the newest entry;
  // BufffEfectUpdate must therefore replace it only afterwards.
  stack.ConditionCheck(StackType, buffStatuses[RacerID], DifficultyHard());
  conditionCoefMaxSpeed[RacerID] = stack.totalMaxSpeed;
  conditionCoefAcceleration[RacerID] = stack.totalAcc;
  conditionCoefHandling[RacerID] = stack.totalHandling;
  if (RacerID == 0) {
    // The bonus is added after the multiplication, so conditions do not scale it: factor 1.2, base
    // 30 and bonus 5 give 1.2 * 30 + 5 = 41.
    conditionCoefMaxSpeed[0] = stack.totalMaxSpeed * baseMaxSpeed + ringComboSpeedBonus;
    conditionCoefAcceleration[0] = stack.totalAcc * baseAcceleration;
    conditionCoefHandling[0] = stack.totalHandling * baseHandling;
  }
  BufffEfectUpdate(RacerID);
}

void FlightStatusManager::BufffEfectUpdate(int RacerID) {
  if (RacerID < 0 || RacerID >= RacerCount) return;
  BuffStatus state = BuffStatus::None;
  const float speed = conditionCoefMaxSpeed[RacerID];
  if (RacerID == 0) {
    // The player's speed is an absolute value, so it is compared with the base plus the bonus.
    // With base 30 and bonus 5 neutral is 35: 41 is a Buff, and a factor of 0.5 gives 20, a
    // Debuff.
    const float neutral = baseMaxSpeed + ringComboSpeedBonus;
    // Without conditions the state stays None, even if the bonus has changed since the coefficient
    // was written.
    if (flightStatusConditions[0].Count() > 0) {
      if (speed > neutral) state = BuffStatus::Buff;
      else if (speed < neutral) state = BuffStatus::Debuff;
    }
  } else {
    if (speed > 1.0f) state = BuffStatus::Buff;
    else if (speed < 1.0f) state = BuffStatus::Debuff;
  }
  // Invincibility ends together with the Buff state; apart from the reset at start, this is where
  // the flag is cleared.
  if (state != BuffStatus::Buff) isInvincible[RacerID] = false;
  buffStatuses[RacerID] = state;
  // An effect manager enters itself about 2 s after the scene starts; until then only the
  // coefficients change.
  if (auto* effects = dynamic_cast<BuffStatusReceiver*>(buffEffectManagers[RacerID].get())) effects->BuffUpdate(state);
}

void FlightStatusManager::ComboBonusUpdate(int cnt) {
  if (cnt < maxRingCombo) {
    // maxRingCombo is a float, so the division keeps its fraction: 4 of 10 rings with a maximum of
    // 5 give 0.4 * 5 = 2. From maxRingCombo on, the full bonus applies. The player's speed takes
    // it up in the next Update if no condition is active, otherwise at the next recombination.
    ringComboSpeedBonus = maxRingCombo > 0 ? cnt / maxRingCombo * maxBonusSpeed : 0.0f;
  } else {
    ringComboSpeedBonus = maxBonusSpeed;
  }
  if (auto* display = dynamic_cast<ComboCountDisplay*>(leyRIngComboUIManager.get())) display->CountUpdate(cnt);
}
