/*
 * Shows and hides a racer's effect objects and registers the manager with the flight status
 * manager. Start hides everything, then looks at the parent object: under the player the effects
 * move onto the broom model, under another racer the manager keeps that racer as the source of its
 * slot number. After a delay EnterSlot writes this manager into the slot table. BuffUpdate handles
 * the lasting looks, while the one-off looks go through ShowFor, which hides them again by a
 * timer.
 */
#include "flight/effects/BuffEffectManager.h"

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/types/EnumExtensions.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "flight/status/FlightStatusManager.h"

namespace {

// False when there is no game manager, so callers treat that case as not being in the scene they
// ask about.
bool MasterIs(ISMS_SceneType ja) {
  GameManager* gm = GameInstance::GameManager();
  return gm && EnumExtensions::Equals(gm->currentMasterSceneType, ja, true);
}

void SetShown(const engine::Ref<engine::GameObject>& effect, bool shown) {
  if (effect) effect->SetActive(shown);
}

}  // namespace

// Returns pointers to the members themselves, so the list reflects whatever they refer to at the
// time. A new effect field has to be added here to be hidden by AllEffectDeactive.
std::array<engine::Ref<engine::GameObject>*, 9> BuffEffectManager::AllEffects() {
  return {&initialDashEffect_Player, &initialCurseEffect_Player, &initialLongDashEffect_Player,
          &constantDashEffect_Player, &constantCurseEffect_Player, &constantDashEffect_NPC,
          &constantCurseEffect_NPC,   &playerCurceMagicEffect,     &playerItemGetEffect};
}

void BuffEffectManager::Start() {
  // In the tutorial master scene the lookup is left out, so flightStatusManager_ stays empty and
  // EnterSlot returns at its first test.
  if (!MasterIs(ISMS_SceneType::MS_Tutorial_ja_JP))
    if (engine::GameObject* go = engine::GameObject::Find(FlightStatusManager::kObjectName))
      flightStatusManager_ = go->GetComponent<FlightStatusManager>();

  AllEffectDeactive();
  BuffUpdate(FlightBuffStatus::None);

  engine::Transform* parent = transform()->parent();
  parentIsPlayer_ = parent && parent->gameObject()->CompareTag("Player");
  if (parentIsPlayer_) {
    if (engine::GameObject* broom = engine::GameObject::FindWithTag("Broom/BroomModelParent")) {
      // The two NPC effects are not in this list and keep their place in the hierarchy. If no
      // broom model is found, the player's effects stay where they are too.
      for (auto* effect : {&initialDashEffect_Player, &initialCurseEffect_Player, &initialLongDashEffect_Player,
                           &constantDashEffect_Player, &constantCurseEffect_Player, &playerCurceMagicEffect,
                           &playerItemGetEffect})
        if (*effect) (*effect)->transform()->SetParent(broom->transform());
    }
  } else if (parent) {
    racer_ = InterfaceOn<RacerEffectSource>(parent->gameObject());
  }

  // The parent's slot number is read when the delay ends, not now.
  engine::Tweens::DelayedCall(kEnterDelaySeconds, [this] { EnterSlot(); })->SetLink(this);
}

void BuffEffectManager::EnterSlot() {
  if (!flightStatusManager_) return;
  GameManager* gm = GameInstance::GameManager();
  if (!parentIsPlayer_) {
    if (!racer_) return;
    int slot = racer_->RacerSlot();
    // Slot 0 is the player's, so other racers may take 1 up to RacerCount - 1. Outside the
    // single-player gameplay scene they enter nowhere and enteredSlot_ stays -1.
    if (slot > 0 && slot < FlightStatusManager::RacerCount &&
        MasterIs(ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP)) {
      // From here on BuffUpdate switches the NPC pair of effects and the guarded one-off looks do
      // nothing.
      isNPC = true;
      flightStatusManager_->buffEffectManagers[static_cast<size_t>(slot)] = this;
      enteredSlot_ = slot;
    }
    return;
  }
  // The tutorial's gameplay child scene is tested separately, because it keeps the player out of
  // the table even under another master scene.
  const bool tutorialRace = gm && gm->currentChildSceneType == SC_SceneType::SC_Tutorial_00_GamePlay;
  if (!MasterIs(ISMS_SceneType::MS_Tutorial_ja_JP) && !tutorialRace) {
    flightStatusManager_->buffEffectManagers[0] = this;
    enteredSlot_ = 0;
  }
}

// The two lasting looks exclude each other: a status that shows one also hides the other, and None
// hides both.
void BuffEffectManager::BuffUpdate(FlightBuffStatus status) {
  const auto& dash = isNPC ? constantDashEffect_NPC : constantDashEffect_Player;
  const auto& curse = isNPC ? constantCurseEffect_NPC : constantCurseEffect_Player;
  switch (status) {
    case FlightBuffStatus::Debuff:
      SetShown(dash, false);
      SetShown(curse, true);
      break;
    case FlightBuffStatus::Buff:
      SetShown(dash, true);
      SetShown(curse, false);
      break;
    case FlightBuffStatus::None:
      SetShown(dash, false);
      SetShown(curse, false);
      break;
  }
}

void BuffEffectManager::ShowFor(const engine::Ref<engine::GameObject>& effect, float seconds) {
  if (!effect) return;
  effect->SetActive(true);
  // The timer captures a copy of the reference, not the parameter, which belongs to the caller and
  // could be gone when the timer fires.
  engine::Ref<engine::GameObject> target = effect;
  engine::Tweens::DelayedCall(seconds, [target] { SetShown(target, false); })->SetLink(this);
}

// The computer-controlled racers' managers show none of the one-off looks.
void BuffEffectManager::InitialDashEffectActive() {
  if (!isNPC) ShowFor(initialDashEffect_Player, 1.0f);
}
void BuffEffectManager::InitialLongDashEffectActive() {
  if (!isNPC) ShowFor(initialLongDashEffect_Player, 2.0f);
}
void BuffEffectManager::initialCurseEffectActive() {
  if (!isNPC) ShowFor(initialCurseEffect_Player, 1.0f);
}
void BuffEffectManager::PlayerCurseMagicEffectActive() { ShowFor(playerCurceMagicEffect, 1.0f); }
void BuffEffectManager::PlayerItemGetEffectActive() { ShowFor(playerItemGetEffect, 1.0f); }

void BuffEffectManager::AllEffectDeactive() {
  for (auto* effect : AllEffects()) SetShown(*effect, false);
}

void BuffEffectManager::Fields(engine::Archive& ar) {
  ar("isNPC", isNPC);
  ar("initialDashEffect_Player", initialDashEffect_Player);
  ar("initialCurseEffect_Player", initialCurseEffect_Player);
  ar("initialLongDashEffect_Player", initialLongDashEffect_Player);
  ar("constantDashEffect_Player", constantDashEffect_Player);
  ar("constantCurseEffect_Player", constantCurseEffect_Player);
  ar("constantDashEffect_NPC", constantDashEffect_NPC);
  ar("constantCurseEffect_NPC", constantCurseEffect_NPC);
  ar("playerCurceMagicEffect", playerCurceMagicEffect);
  ar("playerItemGetEffect", playerItemGetEffect);
}

ENGINE_REGISTER_COMPONENT(BuffEffectManager)
