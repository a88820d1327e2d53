#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/InputManager.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "flight/effects/AnimatorUpdateController.h"
#include "flight/effects/BroomEnergyEffectManager.h"
#include "flight/effects/BroomTrailController.h"
#include "flight/effects/DashEffectManager.h"
#include "flight/effects/RacerEffectSource.h"
#include "flight/effects/RingComboSource.h"
#include "flight/move/MagicBroomMove.h"
#include "flight/respawn/PlayerStatus.h"
#include "flight/status/FlightStatusManager.h"
#include "support/EngineFixture.h"
#include "support/core/IdleManagers.h"

using namespace engine;

namespace {

// Supplies a racer speed that the test can set freely; the trail reads it through
// RacerEffectSource.
class FakeRacer : public Component, public RacerEffectSource {
 public:
  int slot = 1;
  float speed = 0;
  int RacerSlot() const override { return slot; }
  float CurrentMoveSpeed() const override { return speed; }
};

class FakeRings : public Component, public RingComboSource {
 public:
  int combo = 0;
  int CurrentRingCombo() const override { return combo; }
};

class FlightEffectsTest : public testing_support::EngineFixture {
 protected:
  // The save manager is initialised and registered before the effects exist, since the equipped
  // accessories that choose the comet look come from it.
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject* core = GameObject::Create("Core");
    save = core->AddComponent<SaveDataManager>();
    save->Init();
    GameInstance::SetForTest(save);
    gm = testing_support::IdleGameManager();
    gm->currentMasterSceneType = ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP;
    gm->currentChildSceneType = SC_SceneType::SC_SinglePlayer_Map_01;
    input = testing_support::IdleInputManager();
  }
  void TearDown() override {
    GameInstance::Clear();
    EngineFixture::TearDown();
  }

  // Entry 0 of the set is the broom and the later entries are accessories, so a 15 counts as the
  // comet only after the first place. An ASSERT in a helper leaves just the helper, and the test
  // itself would go on.
  void Equip(std::vector<uint8_t> set) { ASSERT_TRUE(save->SetBroomAndAccessorySet__DEBUGMODE(set)); }

  // A stopped particle system on its own object.
  ParticleSystem* Particles(const char* name, Transform* parent = nullptr) {
    auto* ps = GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    return ps;
  }

  // The player object with its flight parts; the flight model does not run.
  MagicBroomMove* MakePlayer() {
    // Sets status and body as well as returning the flight model, so it has to run before
    // MakeDash, which passes body on. With the model disabled and gravity off, speeds and
    // velocities stay as the test sets them.
    GameObject* p = GameObject::Create("Player");
    p->SetTag("Player");
    p->SetActive(false);
    status = p->AddComponent<PlayerStatus>();
    body = p->AddComponent<Rigidbody>();
    body->useGravity = false;
    auto* move = p->AddComponent<MagicBroomMove>();
    move->SetEnabled(false);
    p->SetActive(true);
    return move;
  }

  SaveDataManager* save = nullptr;
  GameManager* gm = nullptr;
  InputManager* input = nullptr;
  PlayerStatus* status = nullptr;
  Rigidbody* body = nullptr;
};

// ---- partners' animators ----------------------------------------------------------------

TEST_F(FlightEffectsTest, FourAnimatorsOnThreeSlotsStepWithTheLastThreeFrameTimes) {
  // Animator i belongs to slot i % 3, so animators 0 and 3 share slot 0 while 1 and 2 have a slot
  // each. A slot comes up every third frame and has to make up for the time it skipped.
  std::vector<Ref<Animator>> animators;
  for (int i = 0; i < 4; ++i) animators.emplace_back(GameObject::Create("Partner")->AddComponent<Animator>());
  AnimatorUpdateController controller(animators, 3);
  // The controller switches the animators off, or the engine would advance them every frame on top
  // of the controller's own steps.
  for (auto& a : animators) EXPECT_FALSE(a->enabled());

  const double frames[] = {0.01, 0.02, 0.03, 0.04, 0.05};
  std::vector<std::vector<double>> seen;
  for (double dt : frames) {
    // The tick comes first so that Update sees this frame's time and can store it before stepping
    // a slot.
    Engine::Tick(dt);
    controller.Update();
    std::vector<double> t;
    for (auto& a : animators) t.push_back(a->playbackTime());
    seen.push_back(t);
  }
  // Frame 1 (slot 1): animator 1 with 0.01; frame 2 (slot 2): animator 2 with 0.01 + 0.02;
  // frame 3 (slot 0): animators 0 and 3 with 0.01 + 0.02 + 0.03; frame 4 (slot 1): animator 1
  // again with 0.02 + 0.03 + 0.04; frame 5 (slot 2): animator 2 with 0.03 + 0.04 + 0.05.
  const double k = 1.1;
  // Steps are stretched by 1.1, so frame 1 moves animator 1 by 0.011 s. Its second turn, in frame
  // 4, adds 0.09 · 1.1 = 0.099 and brings it to 0.11.
  EXPECT_NEAR(seen[0][1], 0.01 * k, 1e-6);
  EXPECT_DOUBLE_EQ(seen[0][0], 0.0);
  EXPECT_NEAR(seen[1][2], 0.03 * k, 1e-6);
  EXPECT_NEAR(seen[2][0], 0.06 * k, 1e-6);
  EXPECT_NEAR(seen[2][3], 0.06 * k, 1e-6);
  EXPECT_DOUBLE_EQ(seen[2][1], seen[0][1]);
  EXPECT_NEAR(seen[3][1], 0.01 * k + 0.09 * k, 1e-6);
  EXPECT_NEAR(seen[4][2], 0.03 * k + 0.12 * k, 1e-6);
  EXPECT_DOUBLE_EQ(seen[4][0], seen[2][0]) << "switched off, nothing else steps them";

  // Dispose empties the array, and an Update after it must be harmless: animator 1 keeps the time
  // it had.
  controller.Dispose();
  EXPECT_TRUE(controller.animatorArray.empty());
  Engine::Tick(0.05);
  controller.Update();
  EXPECT_DOUBLE_EQ(animators[1]->playbackTime(), seen[4][1]);
}

TEST_F(FlightEffectsTest, TheHeaviestMapUsesFourSlots) {
  EXPECT_EQ(AnimatorUpdateController::FrameTargetFor(SC_SceneType::SC_SinglePlayer_Map_14), 4);
  EXPECT_EQ(AnimatorUpdateController::FrameTargetFor(SC_SceneType::SC_SinglePlayer_Map_13), 3);
  gm->currentChildSceneType = SC_SceneType::SC_SinglePlayer_Map_14;
  // Without an explicit slot count the controller takes it from the current child scene, and its
  // time cache gets one entry per slot. An empty animator list is accepted.
  AnimatorUpdateController controller({});
  EXPECT_EQ(controller.frameTarget, 4);
  EXPECT_EQ(controller.timeCache.size(), 4u);
}

// ---- trails ------------------------------------------------------------------------------

class TrailTest : public FlightEffectsTest {
 protected:
  // The order of the children matters: the main system is child 0 and the comet child 1, which is
  // how a later test fetches the comet. Three line colours make 0 to 2 the known colour ids.
  BroomTrailController* MakeTrail() {
    GameObject* go = GameObject::Create("BroomTrail");
    go->SetActive(false);
    auto* trail = go->AddComponent<BroomTrailController>();
    trail->mainParticleSystem = Particles("Main", go->transform());
    Particles("Comet", go->transform());
    trail->lineRenderer = GameObject::Create("Line", go->transform())->AddComponent<TrailRenderer>();
    trail->dashEffectObject = GameObject::Create("Dash", go->transform());
    trail->dashEffectObject->SetActive(false);
    trail->lineColorArray = {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}, Color{0, 0, 1, 1}};
    go->SetActive(true);
    return trail;
  }
};

TEST_F(TrailTest, ARacerAtTwiceItsNormalSpeedEmitsSeventyPerSecond) {
  auto* trail = MakeTrail();
  auto* racer = GameObject::Create("CPU1")->AddComponent<FakeRacer>();
  racer->speed = 20;
  // The first argument is the normal speed against which the current one is measured, and the last
  // picks the colour: id 1 is green.
  trail->Init(10, racer, 1);
  EXPECT_EQ(trail->mainParticleSystem->main.startColor.color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(trail->lineRenderer->startColor(), (Color{0, 1, 0, 1}));
  EXPECT_EQ(trail->lineRenderer->endColor(), (Color{1, 1, 1, 0}));

  // The emission is refreshed about every 0.3 s and not each frame: 20 frames are 0.278 s, 22
  // frames 0.306 s.
  for (int i = 0; i < 20; ++i) {  // 0.28 s: not refreshed yet
    RunFrames(1);
    trail->RaceSceneUpdate();
  }
  EXPECT_FLOAT_EQ(trail->mainParticleSystem->emission.rateOverTime.constant, 10.0f) << "the default rate";
  for (int i = 0; i < 2; ++i) {
    RunFrames(1);
    trail->RaceSceneUpdate();
  }
  // The speed of 20 over the normal 10 gives a magnitude of 2, and at 35 particles per unit that
  // is a rate of 70.
  EXPECT_FLOAT_EQ(trail->magnitude, 2.0f);
  EXPECT_FLOAT_EQ(trail->mainParticleSystem->emission.rateOverTime.constant, 70.0f);
}

TEST_F(TrailTest, ABodyGivesTheSpeedAndAnUnreadyTrailStaysInert) {
  auto* trail = MakeTrail();
  // Before Init there is no speed source, so updates must do nothing, even after a second that is
  // longer than the refresh interval.
  trail->RaceSceneUpdate();
  RunSeconds(1);
  for (int i = 0; i < 30; ++i) trail->RaceSceneUpdate();
  EXPECT_FLOAT_EQ(trail->emitRate, 0.0f);

  auto* partnerBody = GameObject::Create("Partner")->AddComponent<Rigidbody>();
  partnerBody->velocity = {0, 0, 5};
  // A Rigidbody serves as the source in place of a racer. Its velocity of length 5 is half the
  // normal 10, which gives 35 · 0.5 = 17.5. UpdateParticleEmission is called directly and so does
  // not wait for the interval.
  trail->Init(10, partnerBody, 0);
  EXPECT_FALSE(trail->isCPU);
  trail->UpdateParticleEmission();
  EXPECT_FLOAT_EQ(trail->emitRate, 17.5f);

  trail->Init(0, partnerBody, 0);
  trail->UpdateParticleEmission();
  EXPECT_FLOAT_EQ(trail->emitRate, 0.0f) << "no normal speed: nothing emitted, no division by zero";
}

TEST_F(TrailTest, AnUnknownColourIdLeavesTheTrailWhite) {
  auto* trail = MakeTrail();
  // Id 7 lies beyond the three colours, so the trail falls back to white and logs it. A missing
  // speed source and an unknown colour do not stop Init from completing.
  trail->Init(10, static_cast<Component*>(nullptr), 7);
  EXPECT_EQ(trail->mainParticleSystem->main.startColor.color, Color::white());
  EXPECT_TRUE(log.ContainsSubstring("no line colour for id 7"));
  EXPECT_TRUE(trail->isInit);
}

TEST_F(TrailTest, ClearAndDashFlare) {
  auto* trail = MakeTrail();
  GameObject* go = trail->gameObject();
  // A trail needs movement to lay down points, so the object advances one unit per frame before
  // the line is cleared.
  for (int i = 0; i < 5; ++i) {
    go->transform()->SetPosition({0, 0, static_cast<float>(i)});
    RunFrames(1);
  }
  EXPECT_GT(trail->lineRenderer->positionCount(), 0);
  trail->ClearTailLine();
  EXPECT_EQ(trail->lineRenderer->positionCount(), 0);

  // The argument is the time the flare stays on: still visible after 0.9 s, gone after 1.1 s.
  trail->EnableDashEffect(1.0f);
  EXPECT_TRUE(trail->dashEffectObject->activeSelf());
  RunSeconds(0.9);
  EXPECT_TRUE(trail->dashEffectObject->activeSelf());
  RunSeconds(0.2);
  EXPECT_FALSE(trail->dashEffectObject->activeSelf());
}

TEST_F(TrailTest, TheCometAccessoryTurnsEveryTrailIntoACometTrail) {
  // The accessory is equipped before the trail is created, because the trail checks it during its
  // first frame.
  Equip({3, 0, 15, 0, 0, 0});
  auto* trail = MakeTrail();
  RunFrames(1);
  EXPECT_TRUE(trail->isBacker);
  EXPECT_TRUE(log.Contains("I am equipped with the comet"));
  auto* racer = GameObject::Create("CPU2")->AddComponent<FakeRacer>();
  // Colour id 2 would give blue on a plain trail. Here the line and the main system turn white and
  // the comet gets its two-colour gradient, even though this trail belongs to a racer and not the
  // player.
  trail->Init(10, racer, 2);
  auto* comet = trail->transform()->GetChild(1)->gameObject()->GetComponent<ParticleSystem>();
  EXPECT_EQ(comet->main.startColor.mode, MinMaxGradient::Mode::TwoColors);
  EXPECT_EQ(comet->main.startColor.colorMin, BroomEnergyEffectManager::CometColorMin());
  EXPECT_EQ(comet->main.startColor.colorMax, BroomEnergyEffectManager::CometColorMax());
  EXPECT_EQ(trail->lineRenderer->startColor(), Color::white());
  EXPECT_EQ(trail->mainParticleSystem->main.startColor.color, Color::white());
}

TEST_F(TrailTest, BroomFifteenIsNotTheCometAccessory) {
  Equip({15, 1, 2, 0, 0, 0});
  auto* trail = MakeTrail();
  RunFrames(1);
  EXPECT_FALSE(trail->isBacker);
  EXPECT_FALSE(BroomEnergyEffectManager::CheckCometAccessory());
}

// ---- broom energy ----------------------------------------------------------------------

class EnergyTest : public FlightEffectsTest {
 protected:
  // The star system sits on the manager's own object and the energy system on its child. The tests
  // create the player first, so that the frame run here already finds it.
  BroomEnergyEffectManager* MakeEnergy() {
    GameObject* go = GameObject::Create("BroomEnergy");
    go->SetActive(false);
    stars = go->AddComponent<ParticleSystem>();
    energy = GameObject::Create("Energy", go->transform())->AddComponent<ParticleSystem>();
    auto* e = go->AddComponent<BroomEnergyEffectManager>();
    go->SetActive(true);
    RunFrames(1);
    return e;
  }
  ParticleSystem* stars = nullptr;
  ParticleSystem* energy = nullptr;
};

// Size is speed · 0.0045 and spin is the speed itself, so 100 gives 0.45 and 100. Both stay at
// zero until isRaceStart is set.
TEST_F(EnergyTest, SizeAndSpinFollowTheSpeedOnceTheRaceRuns) {
  MagicBroomMove* move = MakePlayer();
  auto* e = MakeEnergy();
  EXPECT_FLOAT_EQ(stars->emission.rateOverTime.constant, 0.0f);
  move->speedPerHour = 100;
  RunFrames(1);
  EXPECT_FLOAT_EQ(energy->main.startSize.constant, 0.0f) << "nothing before the race starts";
  move->isRaceStart = true;
  RunFrames(1);
  EXPECT_FLOAT_EQ(energy->main.startSize.constant, 100 * 0.0045f);
  EXPECT_FLOAT_EQ(energy->rotationOverLifetime.z.constant, 100);
  EXPECT_EQ(energy->main.startColor.color, e->defaultColor);

  move->speedPerHour = 50;
  // This trigger is the brake. At a speed of 50 the size becomes that of 150, which is 0.675, and
  // the brake colour replaces the default one.
  input->nonDominantTriggerPress = true;
  RunFrames(1);
  EXPECT_FLOAT_EQ(energy->main.startSize.constant, 150 * 0.0045f);
  EXPECT_EQ(energy->main.startColor.color, e->brakeColor);
}

TEST_F(EnergyTest, TheTutorialUsesTheMoveVectorAndTheCometItsGradient) {
  gm->currentChildSceneType = SC_SceneType::SC_Tutorial_02;
  Equip({2, 15, 0, 0, 0, 0});
  MagicBroomMove* move = MakePlayer();
  // The tutorial takes the length of the move vector in place of speedPerHour: (3, 0, 4) has
  // length 5, so the size is 0.0225. No race start is needed.
  move->moveVector = {3, 0, 4};
  auto* e = MakeEnergy();
  EXPECT_TRUE(e->isTutorial);
  EXPECT_TRUE(e->isBacker);
  RunFrames(1);
  EXPECT_FLOAT_EQ(energy->main.startSize.constant, 5 * 0.0045f);
  EXPECT_EQ(energy->main.startColor.mode, MinMaxGradient::Mode::TwoColors);
  EXPECT_EQ(energy->main.startColor.colorMin, BroomEnergyEffectManager::CometColorMin());
  input->nonDominantTriggerPress = true;
  RunFrames(1);
  EXPECT_EQ(energy->main.startColor.color, e->brakeColor) << "braking is red, comet or not";
}

TEST_F(EnergyTest, OnlineTheEnergyAlwaysRuns) {
  // isRaceStart is left false, so the spin of 80 shows that an online scene does not wait for it.
  gm->currentMasterSceneType = ISMS_SceneType::MS_NetTestInGame_en_US;
  MagicBroomMove* move = MakePlayer();
  move->speedPerHour = 80;
  auto* e = MakeEnergy();
  EXPECT_TRUE(e->isMulti);
  RunFrames(1);
  EXPECT_FLOAT_EQ(energy->rotationOverLifetime.z.constant, 80);
  // BackerMode turns the comet gradient on by a direct call, without the accessory being equipped.
  e->BackerMode();
  RunFrames(1);
  EXPECT_EQ(energy->main.startColor.colorMax, BroomEnergyEffectManager::CometColorMax());
}

// ---- speed particles -------------------------------------------------------------------

class DashTest : public FlightEffectsTest {
 protected:
  // Needs MakePlayer first, because body becomes the effect's speed source. The mode has to be set
  // before the object is switched on, as start-up prepares either the level particles or the wind
  // by it.
  DashEffectManager* MakeDash(DashEffectManager::USE_EFFECT mode) {
    GameObject* go = GameObject::Create("DashEffect");
    go->SetActive(false);
    auto* d = go->AddComponent<DashEffectManager>();
    d->useEffect = mode;
    d->lowParticle = Particles("Low", go->transform());
    d->midParticle = Particles("Mid", go->transform());
    d->highParticle = Particles("High", go->transform());
    d->player = body;
    GameObject* wind = GameObject::Create("Wind");
    Particles("WindParticles", wind->transform());
    d->windEffectTemplate = wind;
    d->ps_Kira = Particles("Kira");
    go->SetActive(true);
    RunFrames(1);
    return d;
  }
  // The player status mirrors the flight model's displayed speed.
  MagicBroomMove* move = nullptr;
};

TEST_F(DashTest, LevelsFollowTheDisplayedSpeed) {
  move = MakePlayer();
  auto* d = MakeDash(DashEffectManager::USE_EFFECT::BTH_DASH_EFFECT);
  // The rows run in order on one object, so each also tests the change from the row before. 100
  // gives low, 600 mid and 1200 high, while 4 and 0 give nothing. A forced stop silences even 600,
  // and the last rows show that the levels come back afterwards.
  struct Row {
    float speed;
    bool forced;
    bool low, mid, high;
  } rows[] = {{600, false, false, true, false}, {1200, false, false, false, true}, {100, false, true, false, false},
              {4, false, false, false, false},  {0, false, false, false, false},    {600, true, false, false, false},
              {1200, false, false, false, true}, {600, false, false, true, false}};
  for (const Row& r : rows) {
    move->speedPerHour = r.speed;
    status->isForcedStop = r.forced;
    RunFrames(1);
    EXPECT_EQ(d->isPlaying_Low, r.low) << r.speed;
    EXPECT_EQ(d->isPlaying_Mid, r.mid) << r.speed;
    EXPECT_EQ(d->isPlaying_High, r.high) << r.speed;
    EXPECT_EQ(d->midParticle->isEmitting(), r.mid) << r.speed;
    EXPECT_EQ(d->highParticle->isEmitting(), r.high) << r.speed;
  }
}

TEST_F(DashTest, TheEffectFollowsTheHeadAndLooksAlongTheFlight) {
  move = MakePlayer();
  GameObject* head = GameObject::Create("Head");
  head->SetTag("MainCamera");
  head->AddComponent<Camera>();
  head->transform()->SetPosition({1, 2, 3});
  auto* d = MakeDash(DashEffectManager::USE_EFFECT::BTH_DASH_EFFECT);
  // The position comes from the tagged camera but the direction from the body's velocity, so the
  // effect points along +x whichever way the head is turned.
  body->velocity = {5, 0, 0};
  RunFrames(1);
  EXPECT_EQ(d->transform()->position(), (Vector3{1, 2, 3}));
  EXPECT_NEAR(d->transform()->forward().x, 1, 1e-5);
}

TEST_F(DashTest, ALevelStopsGentlyOnlyWithManyLiveParticles) {
  move = MakePlayer();
  auto* d = MakeDash(DashEffectManager::USE_EFFECT::BTH_DASH_EFFECT);
  // Emit adds live particles by hand, which lets both sides of the limits be tested without
  // waiting for emission.
  d->highParticle->Emit(25);
  d->midParticle->Emit(5);
  d->HighStop();
  d->MidStop();
  EXPECT_EQ(d->highParticle->particleCount(), 25) << "more than 20 alive: they finish";
  EXPECT_EQ(d->midParticle->particleCount(), 0) << "10 or fewer: cleared";
  // Starting high after mid has to stop mid, so that the levels do not overlap; "stop" then ends
  // high as well.
  d->ChangeParticle("mid");
  d->ChangeParticle("high");
  EXPECT_TRUE(d->isPlaying_High);
  EXPECT_FALSE(d->isPlaying_Mid) << "a playing high stops mid";
  d->ChangeParticle("stop");
  EXPECT_FALSE(d->isPlaying_High);
}

TEST_F(DashTest, WindScalesWithSpeedUpTo500) {
  move = MakePlayer();
  auto* d = MakeDash(DashEffectManager::USE_EFFECT::Qyx_WIND_EFFECT);
  ParticleSystem* wind = d->windParticles();
  ASSERT_NE(wind, nullptr);
  EXPECT_TRUE(wind->isPlaying());
  struct Row {
    float speed, used;
  } rows[] = {{200, 200}, {500, 500}, {800, 500}};
  for (const Row& r : rows) {
    move->speedPerHour = r.speed;
    RunFrames(1);
    EXPECT_FLOAT_EQ(wind->emission.rateOverTime.constant, r.used * 0.5f) << r.speed;
    EXPECT_FLOAT_EQ(wind->trails.widthOverTrail.constantMax, r.used * 0.003f) << r.speed;
    EXPECT_FLOAT_EQ(wind->main.startSpeed.constant, r.used * 2.0f) << r.speed;
    EXPECT_FLOAT_EQ(wind->shape.position.z, -r.used * 0.03f) << r.speed;
  }
  // The wind object turns to face the direction of flight, here straight back along -z.
  body->velocity = {0, 0, -3};
  RunFrames(1);
  EXPECT_NEAR(d->windEffectTemplate->transform()->forward().z, -1, 1e-5);
}

TEST_F(DashTest, SparklesShowAboveEightTenthsOfTheMaximumCombo) {
  move = MakePlayer();
  // The status manager and the ring source are created before the effect, which looks them up on
  // its own. A maximum of 10 puts the threshold at 8.
  GameObject::Create(FlightStatusManager::kObjectName)->AddComponent<FlightStatusManager>()->maxRingCombo = 10;
  auto* rings = GameObject::Create("LeyRingManager")->AddComponent<FakeRings>();
  auto* d = MakeDash(DashEffectManager::USE_EFFECT::Qyx_WIND_EFFECT);
  EXPECT_FLOAT_EQ(d->ps_Kira->emission.rateOverTime.constant, 0.0f);
  rings->combo = 9;
  RunFrames(1);
  EXPECT_FLOAT_EQ(d->ps_Kira->emission.rateOverTime.constant, 40.0f);
  EXPECT_FLOAT_EQ(d->ps_Kira->main.startSpeed.constant, -10.0f);
  // The comparison is strict: 9 shows the sparkles, exactly 8 does not, and both settings return
  // to zero.
  rings->combo = 8;
  RunFrames(1);
  EXPECT_FLOAT_EQ(d->ps_Kira->emission.rateOverTime.constant, 0.0f);
  EXPECT_FLOAT_EQ(d->ps_Kira->main.startSpeed.constant, 0.0f);
}

TEST_F(DashTest, NothingMovesWhileASceneLoads) {
  move = MakePlayer();
  // Set before the effect is created, so that its very first frame already falls into the loading
  // time.
  gm->IsLoading = true;
  auto* d = MakeDash(DashEffectManager::USE_EFFECT::Qyx_WIND_EFFECT);
  move->speedPerHour = 300;
  RunFrames(2);
  EXPECT_FALSE(d->isLoadingEnd);
  EXPECT_FLOAT_EQ(d->windParticles()->main.startSpeed.constant, 5.0f) << "the particle default";
  gm->IsLoading = false;
  // One frame after loading ends the speed takes effect: 300 · 2 = 600, in place of the untouched
  // default of 5.
  RunFrames(1);
  EXPECT_TRUE(d->isLoadingEnd);
  EXPECT_FLOAT_EQ(d->windParticles()->main.startSpeed.constant, 600.0f);
}

}  // namespace
