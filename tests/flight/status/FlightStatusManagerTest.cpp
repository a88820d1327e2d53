/*
 * Runs the flight status manager through engine frames, backed by a save manager and a broom set
 * built for each test. Conditions are added per racer slot, combined under the stacking rule and
 * counted down by the frame loop. Slot 0, the player, has its factors multiplied by the broom's
 * base values and gains the ring bonus, while the other slots hold bare factors. The difficulty
 * and the scene ids must be in place before the manager's first frame, since its start step takes
 * the rule and the base values from them.
 */
#include "flight/status/FlightStatusManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameManager.h"
#include "flight/status/BuffStatusReceiver.h"
#include "flight/status/RaceEndSource.h"
#include "core/sceneflow/GameInstance.h"
#include "core/state/BroomSettingStatusManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"
#include "support/core/IdleManagers.h"

namespace {

namespace fs = std::filesystem;
using Buff = FlightStatusManager::BuffStatus;

class FlightStatusTest : public testing_support::EngineFixture {
 protected:
  static constexpr float kBase = 40.0f;

  // The data folder is set before a test creates its save manager. The process id keeps parallel
  // test runs apart, and the folder is emptied first in case an earlier process had the same id.
  // The broom's numbers are overwritten so that the expected values don't depend on the broom's
  // own data.
  void SetUp() override {
    EngineFixture::SetUp();
    dir_ = fs::temp_directory_path() / ("flightstatus_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    engine::Application::SetPersistentDataPath(dir_);
    broom_ = BroomStatus("1");
    broom_.defaultSpeed = kBase;
    broom_.defaultAcceleration = 2.0f;
    broom_.defaultControll = 0.1f;
  }
  // The time scale and the registered managers are static state, so they are reset here, or a
  // paused test could stall the next one. The folder goes last, after the engine objects are torn
  // down.
  void TearDown() override {
    engine::Time::SetTimeScale(1.0f);
    GameInstance::Clear();
    EngineFixture::TearDown();
    fs::remove_all(dir_);
  }

  // Builds the managers in dependency order and returns the flight status after its start step has
  // run. The rule passed in survives just on difficulties up to Normal; above that, the start step
  // replaces it with LAST.
  FlightStatusManager* Make(SaveDataManager::Difficulty difficulty,
                            FlightStatusManager::Stack rule = FlightStatusManager::Stack::STACK) {
    save_ = engine::GameObject::Create("SaveDataManager")->AddComponent<SaveDataManager>();
    save_->Init();
    save_->SetDifficulty(difficulty);
    auto* setGo = engine::GameObject::Create("BroomSettingStatusManager");
    // Kept inactive while its fields are filled, so that activation finds the broom array and the
    // save manager already set.
    setGo->SetActive(false);
    auto* set = setGo->AddComponent<BroomSettingStatusManager>();
    // The array holds the address of the fixture's broom, which outlives the component because the
    // engine is torn down before the fixture's members.
    set->broomStatusArray = {&broom_};
    set->savedData = save_;
    setGo->SetActive(true);
    GameInstance::SetForTest(save_);
    GameInstance::SetForTest(set);
    auto* fs = engine::GameObject::Create(FlightStatusManager::kObjectName)->AddComponent<FlightStatusManager>();
    fs->StackType = rule;
    RunFrames(1);  // Start
    return fs;
  }

  fs::path dir_;
  BroomStatus broom_;
  SaveDataManager* save_ = nullptr;
};

}  // namespace

TEST_F(FlightStatusTest, StartTakesTheBroomSetAndNeutralSlots) {
  auto* f = Make(SaveDataManager::Difficulty::Normal);
  EXPECT_FLOAT_EQ(f->baseMaxSpeed, kBase);
  EXPECT_FLOAT_EQ(f->baseAcceleration, 2.0f);
  EXPECT_FLOAT_EQ(f->baseHandling, 0.1f);
  EXPECT_EQ(f->StackType, FlightStatusManager::Stack::STACK);
  // The player's slot starts at the base speed itself, the others at a factor of 1.
  EXPECT_FLOAT_EQ(f->conditionCoefMaxSpeed[0], kBase);
  for (int i = 1; i < 4; ++i) {
    EXPECT_FLOAT_EQ(f->conditionCoefMaxSpeed[i], 1.0f);
    EXPECT_EQ(f->buffStatuses[i], Buff::None);
  }
  // Any difficulty above Normal plays by the LAST rule.
  auto* hard = Make(SaveDataManager::Difficulty::Hard);
  EXPECT_EQ(hard->StackType, FlightStatusManager::Stack::LAST);
}

TEST_F(FlightStatusTest, StackedBuffAndDebuffOnThePlayer) {
  auto* f = Make(SaveDataManager::Difficulty::Normal);
  f->ComboBonusUpdate(5);  // +2.5
  f->AddCondition(0, 1.5f, 2.0f, 1.0f, 3.0f, false);
  f->AddCondition(0, 0.5f, 1.0f, 0.5f, 3.0f, false);
  // The bonus is added after the multiplication and isn't scaled by the debuff: 0.75 * 40 + 2.5 =
  // 32.5.
  EXPECT_FLOAT_EQ(f->conditionCoefMaxSpeed[0], 0.75f * kBase + 2.5f);
  // The factors 2.0 and 1.0 combine to 1 / 2, which halves the base of 2.0 to 1.0.
  EXPECT_FLOAT_EQ(f->conditionCoefAcceleration[0], 0.5f * 2.0f);  // reaches full speed in half the time
  EXPECT_FLOAT_EQ(f->conditionCoefHandling[0], 0.5f * 0.1f);
  EXPECT_EQ(f->buffStatuses[0], Buff::Debuff);

  // Both expire in the same frame; then the base (with the bonus) comes back.
  RunSeconds(3.1);
  EXPECT_EQ(f->flightStatusConditions[0].Count(), 0);
  // The ring bonus has no duration, so it outlasts the conditions: 40 + 2.5 = 42.5.
  EXPECT_FLOAT_EQ(f->conditionCoefMaxSpeed[0], kBase + 2.5f);
  EXPECT_FLOAT_EQ(f->conditionCoefAcceleration[0], 2.0f);
  EXPECT_EQ(f->buffStatuses[0], Buff::None);
}

TEST_F(FlightStatusTest, ConditionsRunOnScaledTimeAndStopWhilePaused) {
  auto* f = Make(SaveDataManager::Difficulty::Normal);
  f->AddCondition(2, 1.5f, 1.0f, 1.0f, 1.0f, false);
  // Slot 2 isn't the player, so the bare factor shows without the base speed.
  EXPECT_FLOAT_EQ(f->conditionCoefMaxSpeed[2], 1.5f);
  EXPECT_EQ(f->buffStatuses[2], Buff::Buff);
  RunSeconds(0.5);
  engine::Time::SetTimeScale(0.0f);
  RunSeconds(5.0);  // paused: nothing runs out
  EXPECT_EQ(f->flightStatusConditions[2].Count(), 1);
  EXPECT_FLOAT_EQ(f->conditionCoefMaxSpeed[2], 1.5f);
  engine::Time::SetTimeScale(0.5f);
  RunSeconds(0.9);  // 0.45 s of game time: 0.05 s remain
  EXPECT_EQ(f->flightStatusConditions[2].Count(), 1);
  // At half scale this is 0.1 s of game time, more than the 0.05 s left.
  RunSeconds(0.2);
  EXPECT_EQ(f->flightStatusConditions[2].Count(), 0);
  EXPECT_FLOAT_EQ(f->conditionCoefMaxSpeed[2], 1.0f);
  EXPECT_EQ(f->buffStatuses[2], Buff::None);
}

TEST_F(FlightStatusTest, LastRuleCountsOnlyTheNewest) {
  auto* f = Make(SaveDataManager::Difficulty::VeryHard);
  ASSERT_EQ(f->StackType, FlightStatusManager::Stack::LAST);
  // This buff lasts 5 s and the next condition 1 s, so if it were merely hidden, the speed would
  // be back at 1.5 after 1.1 s.
  f->AddCondition(1, 1.5f, 1.0f, 1.0f, 5.0f, false);
  f->AddCondition(1, 0.6f, 1.0f, 1.0f, 1.0f, false);
  EXPECT_FLOAT_EQ(f->conditionCoefMaxSpeed[1], 0.6f);
  EXPECT_EQ(f->flightStatusConditions[1].Count(), 1);
  RunSeconds(1.1);
  EXPECT_FLOAT_EQ(f->conditionCoefMaxSpeed[1], 1.0f);  // the older buff went with it
}

TEST_F(FlightStatusTest, HardDebuffClearsThePlayersConditionsVeryHardDoesNot) {
  for (auto difficulty : {SaveDataManager::Difficulty::Hard, SaveDataManager::Difficulty::VeryHard}) {
    auto* f = Make(difficulty, FlightStatusManager::Stack::STACK);
    // The start step has set LAST for both difficulties; STACK is put back so that the difference
    // comes from the difficulty and not from the rule.
    f->StackType = FlightStatusManager::Stack::STACK;
    f->AddCondition(0, 1.3f, 1.0f, 1.0f, 5.0f, true);  // an invincibility buff
    ASSERT_TRUE(f->isInvincible[0]);
    f->AddCondition(0, 0.5f, 1.0f, 1.0f, 5.0f, false);
    if (difficulty == SaveDataManager::Difficulty::Hard) {
      // Both branches end with one entry, so the speed tells which one survived: 0.5 * 40 = 20 for
      // the debuff here, 1.3 * 40 = 52 for the buff below.
      EXPECT_EQ(f->flightStatusConditions[0].Count(), 1);
      EXPECT_FLOAT_EQ(f->conditionCoefMaxSpeed[0], 0.5f * kBase);
      EXPECT_FALSE(f->isInvincible[0]);  // a Debuff state ends it
    } else {
      EXPECT_EQ(f->flightStatusConditions[0].Count(), 1);  // the debuff was dropped
      EXPECT_FLOAT_EQ(f->conditionCoefMaxSpeed[0], 1.3f * kBase);
      EXPECT_TRUE(f->isInvincible[0]);
    }
  }
}

TEST_F(FlightStatusTest, AnInvincibleRacerTakesOnlyBuffs) {
  auto* f = Make(SaveDataManager::Difficulty::Normal);
  f->AddCondition(3, 0.7f, 1.0f, 1.0f, 5.0f, false);
  f->AddCondition(3, 1.2f, 1.0f, 1.0f, 5.0f, true);  // clears the stack first
  EXPECT_TRUE(f->isInvincible[3]);
  // Without the clearing there would be two entries and a speed of 0.7 * 1.2 = 0.84.
  EXPECT_EQ(f->flightStatusConditions[3].Count(), 1);
  f->AddCondition(3, 0.5f, 1.0f, 1.0f, 5.0f, false);  // ignored
  // The speed factor decides what counts as a buff; an acceleration of 2.0 doesn't make this one.
  f->AddCondition(3, 1.0f, 2.0f, 1.0f, 5.0f, false);  // neutral: ignored too
  EXPECT_EQ(f->flightStatusConditions[3].Count(), 1);
  f->AddCondition(3, 1.5f, 1.0f, 1.0f, 5.0f, false);  // a further buff is accepted
  EXPECT_EQ(f->flightStatusConditions[3].Count(), 2);
  EXPECT_FLOAT_EQ(f->conditionCoefMaxSpeed[3], 1.8f);
  // No time passed between the two accepted buffs, so both run out here.
  RunSeconds(5.1);
  EXPECT_FALSE(f->isInvincible[3]);  // the state left Buff
}

TEST_F(FlightStatusTest, DominanceWithADebuffAndABuffArrivingSecond) {
  auto* f = Make(SaveDataManager::Difficulty::Normal, FlightStatusManager::Stack::DOMINANCE);
  f->AddCondition(1, 0.5f, 1.0f, 1.0f, 5.0f, false);
  EXPECT_EQ(f->buffStatuses[1], Buff::Debuff);
  // The stored Debuff state steers this result: the stack drops its oldest entry and the buff
  // stands alone. With no state active, the first entry, 0.5, would stay in charge and both would
  // be kept.
  f->AddCondition(1, 1.5f, 1.0f, 1.0f, 5.0f, false);
  EXPECT_EQ(f->flightStatusConditions[1].Count(), 1);
  EXPECT_FLOAT_EQ(f->conditionCoefMaxSpeed[1], 1.5f);
  EXPECT_EQ(f->buffStatuses[1], Buff::Buff);
}

// Each ring is worth 0.5 up to a cap of 5.0, so 12 rings give 5.0 and not 6.0. The count replaces
// the previous one: 9 after 5 gives 4.5, not 7.0.
TEST_F(FlightStatusTest, RingComboBonus) {
  auto* f = Make(SaveDataManager::Difficulty::Normal);
  struct Case {
    int count;
    float bonus;
  } cases[] = {{0, 0.0f}, {5, 2.5f}, {9, 4.5f}, {10, 5.0f}, {12, 5.0f}};
  for (const auto& c : cases) {
    f->ComboBonusUpdate(c.count);
    EXPECT_FLOAT_EQ(f->ringComboSpeedBonus, c.bonus) << c.count;
    RunFrames(1);  // no condition: the bonus shows at once
    EXPECT_FLOAT_EQ(f->conditionCoefMaxSpeed[0], kBase + c.bonus) << c.count;
  }
}

namespace {

// The player's effect manager as the flight status sees it.
class RecordingEffects : public engine::Component, public BuffStatusReceiver {
 public:
  // Keeps repeated states too, so a test can tell one report from a report on every frame.
  void BuffUpdate(FlightBuffStatus s) override { states.push_back(s); }
  std::vector<FlightBuffStatus> states;
};

// The race scene's manager as far as the flight status asks it.
class FakeRace : public engine::Component, public RaceEndSource {
 public:
  bool IsRaceEnd() const override { return ended; }
  bool ended = false;
};

}  // namespace

TEST_F(FlightStatusTest, EffectManagersHearTheStateAndTheRaceEnd) {
  GameManager* gm = testing_support::IdleGameManager();  // only its scene ids are read here
  // Set before the flight status starts, because that is when it works out whether this is a
  // single race.
  gm->currentMasterSceneType = ISMS_SceneType::MS_SinglePlayer_Gameplay_en_US;
  auto* race = engine::GameObject::Create("PF_SingleRaceSceneManager")->AddComponent<FakeRace>();

  auto* f = Make(SaveDataManager::Difficulty::Normal);
  EXPECT_TRUE(f->isSingleRace);
  // Before the effect managers enter, only the coefficients change.
  f->AddCondition(0, 1.5f, 1.0f, 1.0f, 10.0f, false);
  EXPECT_EQ(f->buffStatuses[0], Buff::Buff);

  auto* player = engine::GameObject::Create("PlayerEffects")->AddComponent<RecordingEffects>();
  auto* cpu = engine::GameObject::Create("CpuEffects")->AddComponent<RecordingEffects>();
  f->buffEffectManagers[0] = player;
  f->buffEffectManagers[1] = cpu;
  f->AddCondition(1, 0.5f, 1.0f, 1.0f, 10.0f, false);
  // The report comes from within the adding call; no frame has run since.
  EXPECT_EQ(cpu->states, (std::vector<FlightBuffStatus>{Buff::Debuff}));
  RunFrames(2);
  // The player's buff began before its effect manager was assigned, and that state isn't reported
  // afterwards.
  EXPECT_TRUE(player->states.empty());

  race->ended = true;
  RunFrames(2);
  // The buff lasts 10 s and is still running, so these reports come from the race end and not from
  // its expiry.
  EXPECT_EQ(player->states, (std::vector<FlightBuffStatus>{Buff::None, Buff::None}));  // every frame

  // A destroyed effect manager reads as gone; nothing is called on it.
  engine::Object::Destroy(cpu->gameObject());
  RunFrames(1);
  // The new buff changes slot 1's state, which would be reported if the effect manager still
  // existed.
  f->AddCondition(1, 1.5f, 1.0f, 1.0f, 1.0f, false);
  EXPECT_FALSE(f->buffEffectManagers[1]);
}

TEST_F(FlightStatusTest, TheTutorialRaceFliesAtThirtyWithTheFirstBroomsHandling) {
  GameManager* gm = testing_support::IdleGameManager();
  // The tutorial scene replaces just the top speed, 30 instead of the broom's 40; acceleration and
  // handling still come from the broom.
  gm->currentChildSceneType = SC_SceneType::SC_Tutorial_00_GamePlay;
  auto* f = Make(SaveDataManager::Difficulty::Normal);
  EXPECT_FLOAT_EQ(f->baseMaxSpeed, 30.0f);
  EXPECT_FLOAT_EQ(f->baseAcceleration, broom_.defaultAcceleration);
  EXPECT_FLOAT_EQ(f->baseHandling, broom_.defaultControll);
  EXPECT_FALSE(f->isSingleRace);
}
