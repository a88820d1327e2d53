/*
 * SetUp builds and links the objects but does not start the scene, so a test can still change a
 * setting such as the difficulty first. StartMagicScene then starts it, plugs in the effect owners
 * and runs Init, after which UseMagic and Row can be used. The fakes produce no effects: they
 * record calls in vectors, in call order, for tests to compare.
 */
#pragma once
// The flight scene with what the magic effects reach: the save (for the difficulty), the
// equipped broom set (for the debuff-guard accessory), the deal manager, and stand-ins for the
// race's voices, partner gestures, the slots' effect owners and the brooms' trails.
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/save/SaveDataManager.h"
#include "core/state/BroomSettingStatusManager.h"
#include "flight/magic/BuffEffectTarget.h"
#include "flight/magic/DealMagicEffectManager.h"
#include "flight/magic/PartnerAnimator.h"
#include "flight/move/BroomTrailEffect.h"
#include "flight/move/FlightSceneFixture.h"
#include "flight/status/BuffStatusReceiver.h"

namespace flight_test {

class FakeEffects : public engine::Component, public BuffEffectTarget, public BuffStatusReceiver {
 public:
  std::vector<std::string> calls;
  void InitialDashEffectActive() override { calls.push_back("dash"); }
  void InitialLongDashEffectActive() override { calls.push_back("longDash"); }
  void initialCurseEffectActive() override { calls.push_back("curse"); }
  // Has compares whole strings, so this entry is not mistaken for "curse".
  void PlayerCurseMagicEffectActive() override { calls.push_back("curseCast"); }
  // Left out of the record, so calls holds one-off looks only and can be compared with an exact
  // list.
  void BuffUpdate(FlightBuffStatus) override {}
};

class FakeTrail : public engine::Component, public BroomTrailEffect {
 public:
  std::vector<float> dashes;
  int clears = 0;
  void EnableDashEffect(float duration) override { dashes.push_back(duration); }
  void ClearTailLine() override { ++clears; }
};

class FakeAnimator : public engine::Component, public PartnerAnimator {
 public:
  // Partner first, then animation, so back() gives the latest gesture.
  std::vector<std::pair<int, int>> gestures;
  void PartnerAnimate(int partner, int anim) override { gestures.emplace_back(partner, anim); }
};

class MagicFixture : public FlightSceneFixture {
 protected:
  void SetUp() override {
    FlightSceneFixture::SetUp();
    save = core->AddComponent<SaveDataManager>();
    save->Init();
    GameInstance::SetForTest(save);
    broomSet = core->AddComponent<BroomSettingStatusManager>();
    GameInstance::SetForTest(broomSet);

    voice = engine::GameObject::Create("PF_InGameVoiceManager")->AddComponent<FakeVoice>();
    animator = engine::GameObject::Create("PF_InGameAnimationManager")->AddComponent<FakeAnimator>();
    deal = engine::GameObject::Create(DealMagicEffectManager::kObjectName)->AddComponent<DealMagicEffectManager>();
    // Entries are pushed in slot order, so the index equals the slot, with the player's partner at
    // 0.
    for (int r = 0; r < 4; ++r) {
      effects[r] = engine::GameObject::Create("Effects" + std::to_string(r))->AddComponent<FakeEffects>();
      partnerTrails[r] = engine::GameObject::Create("PartnerTrail" + std::to_string(r))->AddComponent<FakeTrail>();
      deal->partnerBroomEffectArray.push_back(partnerTrails[r]);
    }
    // Racers only: entry 0 belongs to slot 1, entry 2 to slot 3.
    for (int r = 0; r < 3; ++r) {
      racerTrails[r] = engine::GameObject::Create("RacerTrail" + std::to_string(r))->AddComponent<FakeTrail>();
      deal->playerBroomEffectArray.push_back(racerTrails[r]);
    }
  }
  void TearDown() override {
    FlightSceneFixture::TearDown();
  }

  // Starts the scene, enters the effect owners and sets the deal manager up.
  void StartMagicScene() {
    StartScene();
    for (int r = 0; r < 4; ++r) fsm->buffEffectManagers[r] = effects[r];
    // Comes after the links above and before any UseMagic, which otherwise logs that Init is
    // missing.
    deal->Init(false);
  }
  void SetDifficulty(SaveDataManager::Difficulty d) { save->SetDifficulty(d); }

  // Throws for a kind without a row, such as NONE or NORMAL_DASH, and for every kind before Init
  // has run.
  const BuffStatus& Row(ItemLot::ITEM item) const { return *deal->buffDictionary.at(static_cast<int>(item)); }

  // SetUp refills these pointers. A test that calls TearDown and SetUp itself must read them
  // again, because copies taken earlier belong to the previous scene.
  SaveDataManager* save = nullptr;
  BroomSettingStatusManager* broomSet = nullptr;
  FakeVoice* voice = nullptr;
  FakeAnimator* animator = nullptr;
  DealMagicEffectManager* deal = nullptr;
  FakeEffects* effects[4] = {};
  FakeTrail* partnerTrails[4] = {};
  FakeTrail* racerTrails[3] = {};
};

}  // namespace flight_test
