#pragma once
// The speed, acceleration and handling coefficients of the four racer slots (0 the player,
// 1 to 3 the computer-controlled racers) with their timed conditions. For the player the
// combined conditions multiply the equipped broom set's base values and the ring-combo
// bonus is added; for the racers the coefficients are plain factors around 1. Sits on the
// scene object "PF_FlightStatusManager" of every gameplay scene that flies.
//
// Conditions count down by scaled frame time, so they stop while the time scale is 0.
#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "flight/status/FlightStatusCondition.h"
#include "flight/status/FlightStatusConditionStack.h"

class FlightStatusManager : public engine::Component {
 public:
  using Stack = FlightStatusStack;
  using BuffStatus = FlightBuffStatus;

  static constexpr int RacerCount = 4;
  static constexpr const char* kObjectName = "PF_FlightStatusManager";

  // The player's base values, from the equipped broom set at start.
  float baseMaxSpeed = 0;
  float baseAcceleration = 0;
  float baseHandling = 0;

  std::array<float, RacerCount> conditionCoefMaxSpeed{1, 1, 1, 1};
  std::array<float, RacerCount> conditionCoefAcceleration{1, 1, 1, 1};
  std::array<float, RacerCount> conditionCoefHandling{1, 1, 1, 1};
  std::array<bool, RacerCount> isInvincible{};  // the slot ignores debuffs
  std::array<FlightStatusConditionStack, RacerCount> flightStatusConditions;
  std::array<BuffStatus, RacerCount> buffStatuses{};
  // The effect owner of each slot (a BuffEffectManager, which is a BuffStatusReceiver); the
  // effect managers enter themselves about 2 s after the scene starts.
  std::array<engine::Ref<engine::Component>, RacerCount> buffEffectManagers;

  // Designers' settings.
  Stack StackType = Stack::STACK;
  float maxBonusSpeed = 5;
  float maxRingCombo = 10;
  // The ring-combo counter (a component that is a ComboCountDisplay).
  engine::Ref<engine::Component> leyRIngComboUIManager;

  float ringComboSpeedBonus = 0;

  void Fields(engine::Archive& ar) override;
  void Start() override;
  void Update() override;

  // Adds a timed condition to a slot (factors and seconds) and recombines the slot.
  void AddCondition(int RacerID, float MaxSpeed, float Acceleration, float Handling, float Duration,
                    bool Invincible);
  // Recombines a slot's stack and writes its coefficients and visible state.
  void ConditionCheck(int RacerID);
  // Derives the slot's visible state from its speed coefficient and hands it to the slot's
  // effect manager.
  void BufffEfectUpdate(int RacerID);
  // Sets the ring-combo bonus from the combo count and updates the combo counter.
  void ComboBonusUpdate(int cnt);

  // Set at start in the single-player stage scene.
  bool isSingleRace = false;

 private:
  bool DifficultyHard() const;
  void ResetSlots();

  FlightStatusCondition flightStatusCondition_;  // refilled for every condition added
  engine::Ref<engine::Component> singleRaceSceneManager_;
};
