/*
 * Checks how buff effects are attached, registered and timed for the player and for computer
 * racers, and how the special dash switches itself off. The fixture provides a scene type, a
 * flight status manager and a tagged broom, which the effect manager finds without being handed a
 * pointer. An effect manager works out its role from the object it hangs under, enters itself in
 * the status manager's slot after two seconds, and from then on is driven through that slot.
 * Components are wired on inactive objects and then switched on, so their start-up code sees
 * complete fields.
 */
#include <gtest/gtest.h>

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/GameObject.h"
#include "flight/effects/BuffEffectManager.h"
#include "flight/effects/RacerEffectSource.h"
#include "flight/effects/SpecialDashColliderService.h"
#include "flight/status/FlightStatusManager.h"
#include "support/EngineFixture.h"
#include "support/core/IdleManagers.h"

using namespace engine;

namespace {

// Marks its object as a racer. The slot of 2 is the index at which the status manager must later
// hold this racer's effects.
class SlotRacer : public Component, public RacerEffectSource {
 public:
  int slot = 2;
  int RacerSlot() const override { return slot; }
  float CurrentMoveSpeed() const override { return 0; }
};

class BuffEffectsTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The tests overwrite the child scene before they create an effect manager, since the tutorial
    // decision depends on it.
    gm = testing_support::IdleGameManager();
    gm->currentMasterSceneType = ISMS_SceneType::MS_SinglePlayer_Gameplay_en_US;
    gm->currentChildSceneType = SC_SceneType::SC_SinglePlayer_Map_02;
    status = GameObject::Create(FlightStatusManager::kObjectName)->AddComponent<FlightStatusManager>();
    broom = GameObject::Create("BroomModel");
    broom->SetTag("Broom/BroomModelParent");
  }
  // GameInstance is cleared before the base fixture tears the engine down, so that it keeps no
  // pointer to a destroyed manager.
  void TearDown() override {
    GameInstance::Clear();
    EngineFixture::TearDown();
  }

  // An effect manager under `owner` with all nine effect objects.
  BuffEffectManager* MakeEffects(GameObject* owner) {
    // The parent decides the role: a parent tagged Player leads to slot 0, one with a
    // RacerEffectSource to that racer's slot and NPC behaviour. The effects are created switched
    // on, so finding them off later means the manager hid them.
    GameObject* go = GameObject::Create("PF_BuffEffectManager", owner->transform());
    go->SetActive(false);
    auto* m = go->AddComponent<BuffEffectManager>();
    for (auto* slot : {&m->initialDashEffect_Player, &m->initialCurseEffect_Player, &m->initialLongDashEffect_Player,
                       &m->constantDashEffect_Player, &m->constantCurseEffect_Player, &m->constantDashEffect_NPC,
                       &m->constantCurseEffect_NPC, &m->playerCurceMagicEffect, &m->playerItemGetEffect})
      *slot = GameObject::Create("Effect", go->transform());
    go->SetActive(true);
    return m;
  }

  GameManager* gm = nullptr;
  FlightStatusManager* status = nullptr;
  GameObject* broom = nullptr;
};

TEST_F(BuffEffectsTest, ThePlayersManagerEntersSlotZeroAfterTwoSecondsOnTheBroom) {
  GameObject* player = GameObject::Create("Player");
  player->SetTag("Player");
  auto* m = MakeEffects(player);
  // The first frame hides the looks and moves the player's ones under the broom model, so they
  // travel with the broom. The NPC looks keep their old parent.
  RunFrames(1);
  EXPECT_FALSE(m->constantDashEffect_Player->activeSelf());
  EXPECT_EQ(m->constantDashEffect_Player->transform()->parent(), broom->transform());
  EXPECT_EQ(m->playerItemGetEffect->transform()->parent(), broom->transform());
  EXPECT_NE(m->constantDashEffect_NPC->transform()->parent(), broom->transform()) << "the racers' looks stay";

  // Together with the first frame this is just over 1.9 s, still short of the two-second delay;
  // another 0.2 s passes it.
  RunSeconds(1.9);
  EXPECT_FALSE(status->buffEffectManagers[0]);
  RunSeconds(0.2);
  EXPECT_EQ(status->buffEffectManagers[0].get(), m);
  EXPECT_EQ(m->enteredSlot(), 0);

  // The flight status now reaches it.
  status->AddCondition(0, 2.0f, 1, 1, 5, false);
  EXPECT_TRUE(m->constantDashEffect_Player->activeSelf());
  EXPECT_FALSE(m->constantCurseEffect_Player->activeSelf());
}

TEST_F(BuffEffectsTest, TheFirstTutorialRaceEntersNoSlot) {
  gm->currentChildSceneType = SC_SceneType::SC_Tutorial_00_GamePlay;
  GameObject* player = GameObject::Create("Player");
  player->SetTag("Player");
  auto* m = MakeEffects(player);
  // 2.5 s is well past the usual delay, so an empty slot means the entry is left out and not
  // merely late. enteredSlot stays at -1, the value for no slot.
  RunSeconds(2.5);
  EXPECT_FALSE(status->buffEffectManagers[0]);
  EXPECT_EQ(m->enteredSlot(), -1);
}

TEST_F(BuffEffectsTest, ARacersManagerEntersItsSlotAsAnNPC) {
  GameObject* racer = GameObject::Create("CPU2");
  racer->AddComponent<SlotRacer>();
  auto* m = MakeEffects(racer);
  RunSeconds(2.1);
  EXPECT_TRUE(m->isNPC);
  EXPECT_EQ(status->buffEffectManagers[2].get(), m);

  // Each update replaces the previous look: Debuff shows the curse, Buff swaps it for the dash,
  // and None clears what is left. A racer uses the NPC pair, so the player's curse look stays off.
  m->BuffUpdate(FlightBuffStatus::Debuff);
  EXPECT_TRUE(m->constantCurseEffect_NPC->activeSelf());
  EXPECT_FALSE(m->constantCurseEffect_Player->activeSelf());
  m->BuffUpdate(FlightBuffStatus::Buff);
  EXPECT_TRUE(m->constantDashEffect_NPC->activeSelf());
  EXPECT_FALSE(m->constantCurseEffect_NPC->activeSelf());
  m->BuffUpdate(FlightBuffStatus::None);
  EXPECT_FALSE(m->constantDashEffect_NPC->activeSelf());

  m->InitialDashEffectActive();
  m->initialCurseEffectActive();
  EXPECT_FALSE(m->initialDashEffect_Player->activeSelf()) << "a racer shows no one-off looks";
  EXPECT_FALSE(m->initialCurseEffect_Player->activeSelf());
}

TEST_F(BuffEffectsTest, OneOffLooksHideAfterTheirTimes) {
  GameObject* player = GameObject::Create("Player");
  player->SetTag("Player");
  auto* m = MakeEffects(player);
  // One frame lets the manager hide its effects first; an effect switched on before that would be
  // hidden again at once.
  RunFrames(1);
  m->InitialDashEffectActive();
  m->InitialLongDashEffectActive();
  m->PlayerItemGetEffectActive();
  EXPECT_TRUE(m->initialDashEffect_Player->activeSelf());
  // The three looks start together. After 1.1 s the dash and item looks are over while the long
  // dash still shows, and by 2.1 s it has ended too.
  RunSeconds(1.1);
  EXPECT_FALSE(m->initialDashEffect_Player->activeSelf());
  EXPECT_FALSE(m->playerItemGetEffect->activeSelf());
  EXPECT_TRUE(m->initialLongDashEffect_Player->activeSelf());
  RunSeconds(1.0);
  EXPECT_FALSE(m->initialLongDashEffect_Player->activeSelf());

  // One timed and one constant look are on, so AllEffectDeactive has to reach both kinds.
  m->PlayerCurseMagicEffectActive();
  m->BuffUpdate(FlightBuffStatus::Buff);
  m->AllEffectDeactive();
  EXPECT_FALSE(m->playerCurceMagicEffect->activeSelf());
  EXPECT_FALSE(m->constantDashEffect_Player->activeSelf());
}

TEST_F(BuffEffectsTest, TheSpecialDashEndsItselfAfterItsRowsDuration) {
  BuffStatus row;
  row.duration = 1.0f;
  GameObject* go = GameObject::Create("SpecialDash");
  go->SetActive(false);
  auto* sp = go->AddComponent<SpecialDashColliderService>();
  // The service keeps a pointer to this row, which lives on the test's stack and so has to last as
  // long as the service uses it.
  sp->spDashData = &row;
  // The look is not a child of the dash object, so switching the dash off would leave it showing
  // unless the service hides it explicitly.
  sp->effectObject = GameObject::Create("DashLook");
  sp->effectObject->SetActive(false);
  go->SetActive(true);
  EXPECT_TRUE(log.Contains("SPECIAL DASH COLLIDER ENABLED"));
  EXPECT_TRUE(sp->effectObject->activeSelf());
  RunSeconds(0.9);
  // effectTime still reads the full 1.0 after 0.9 s: it holds the duration and is not counted
  // down. The end comes between 0.9 and 1.1 s.
  EXPECT_FLOAT_EQ(sp->effectTime, 1.0f);
  EXPECT_TRUE(go->activeSelf());
  RunSeconds(0.2);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_FALSE(sp->effectObject->activeSelf());
}

TEST_F(BuffEffectsTest, AnUnknownSpecialDashRowKeepsTheDefaultTime) {
  GameObject* go = GameObject::Create("SpecialDash");
  go->SetActive(false);
  auto* sp = go->AddComponent<SpecialDashColliderService>();
  // No row is assigned, so the service has to look this id up. The search fails, the miss is
  // logged and the time stays at 5 seconds.
  sp->spDashDataID = 9999;
  go->SetActive(true);
  RunFrames(1);
  EXPECT_FLOAT_EQ(sp->effectTime, 5.0f);
  EXPECT_TRUE(log.ContainsSubstring("no Buff row 9999"));
}

}  // namespace
