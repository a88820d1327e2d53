#pragma once
// The buff and debuff looks of one racer slot: constant dash and curse effects while the
// slot is buffed or debuffed, and the one-off looks of the player's magic and item pick-ups.
// The manager enters itself in the flight status's slot table 2 s after it starts.
#include <array>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "flight/effects/RacerEffectSource.h"
#include "flight/magic/BuffEffectTarget.h"
#include "flight/move/FlightLookup.h"
#include "flight/status/BuffStatusReceiver.h"

class FlightStatusManager;

class BuffEffectManager : public engine::Component, public BuffStatusReceiver, public BuffEffectTarget {
 public:
  static constexpr float kEnterDelaySeconds = 2.0f;

  bool isNPC = false;
  engine::Ref<engine::GameObject> initialDashEffect_Player;
  engine::Ref<engine::GameObject> initialCurseEffect_Player;
  engine::Ref<engine::GameObject> initialLongDashEffect_Player;
  engine::Ref<engine::GameObject> constantDashEffect_Player;
  engine::Ref<engine::GameObject> constantCurseEffect_Player;
  engine::Ref<engine::GameObject> constantDashEffect_NPC;
  engine::Ref<engine::GameObject> constantCurseEffect_NPC;
  engine::Ref<engine::GameObject> playerCurceMagicEffect;
  engine::Ref<engine::GameObject> playerItemGetEffect;

  void BuffUpdate(FlightBuffStatus status) override;
  void InitialDashEffectActive() override;
  void InitialLongDashEffectActive() override;
  void initialCurseEffectActive() override;
  void PlayerCurseMagicEffectActive() override;
  void PlayerItemGetEffectActive();
  void AllEffectDeactive();

  // The slot it entered itself in, -1 before (or when it entered nowhere).
  int enteredSlot() const { return enteredSlot_; }

  void Start() override;
  void Fields(engine::Archive& ar) override;

 private:
  void ShowFor(const engine::Ref<engine::GameObject>& effect, float seconds);
  void EnterSlot();
  std::array<engine::Ref<engine::GameObject>*, 9> AllEffects();

  engine::Ref<FlightStatusManager> flightStatusManager_;
  InterfaceRef<RacerEffectSource> racer_;
  bool parentIsPlayer_ = false;
  int enteredSlot_ = -1;
};
