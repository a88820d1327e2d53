// Course objects that send the player back to respawn on contact.
#include "race/course/SingleRacePlayer2ObjectCollision.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "flight/move/MagicBroomMove.h"
#include "flight/respawn/DecelerationDetection.h"
#include "support/EngineFixture.h"

namespace {

// Calls the trigger callback of a course obstacle by hand and reads the manual-respawn flag on the
// player's respawn component to see whether the contact counted. The obstacle works through two
// references, the flight model and the respawn component. The tests assign them directly, leave
// them empty, or run a frame so that they are filled from the scene.
class SingleRacePlayer2ObjectCollisionTest : public testing_support::EngineFixture {};

TEST_F(SingleRacePlayer2ObjectCollisionTest, OnlyThePlayersColliderDuringTheRaceAndOutsideAWarpRequestsARespawn) {
  struct Case {
    const char* what;
    const char* tag;
    bool warp;
    bool raceStart;
    bool respawn;
  };
  // Each row after the first changes one condition of the first, so a failing row names the
  // condition that broke.
  const Case cases[] = {
      {"player during the race", "SinglePlay/PlayerCollision", false, true, true},
      {"player during a warp", "SinglePlay/PlayerCollision", true, true, false},
      {"player before the start", "SinglePlay/PlayerCollision", false, false, false},
      {"another collider", "Player", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Reset();
    engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("SC_SinglePlayer_Map_01"));
    auto* player = engine::GameObject::Create("Player");
    auto* move = player->AddComponent<MagicBroomMove>();
    auto* detection = player->AddComponent<DecelerationDetection>();
    // The respawn component is ready and racing in every row, so a refused respawn comes from the
    // collider's tag or the flight model's flags.
    detection->isInit = true;
    detection->isRaceStart = true;
    move->isWarp = c.warp;
    move->isRaceStart = c.raceStart;
    auto* body = engine::GameObject::Create("PlayerCollision", player->transform());
    body->SetTag(c.tag);
    auto* collider = body->AddComponent<engine::SphereCollider>();

    auto* rock = engine::GameObject::Create("Rock")->AddComponent<SingleRacePlayer2ObjectCollision>();
    rock->magicBM = move;
    rock->decelerationD = detection;
    // No frame has run here, so both references must be assigned before this call.
    rock->OnTriggerEnter(*collider);
    EXPECT_EQ(detection->isManualRespawn, c.respawn);
  }
}

TEST_F(SingleRacePlayer2ObjectCollisionTest, WithoutTheFlightModelNothingHappens) {
  auto* body = engine::GameObject::Create("PlayerCollision");
  body->SetTag("SinglePlay/PlayerCollision");
  auto* collider = body->AddComponent<engine::SphereCollider>();
  auto* rock = engine::GameObject::Create("Rock")->AddComponent<SingleRacePlayer2ObjectCollision>();
  rock->OnTriggerEnter(*collider);
  // There is no state to compare: reaching this point shows that a contact with the right tag and
  // no references returns normally.
  SUCCEED();
}

}  // namespace

namespace {

TEST_F(SingleRacePlayer2ObjectCollisionTest, ReferencesTheSceneLeavesOpenComeFromThePlayerObject) {
  auto* player = engine::GameObject::Create("PF_FlightPlayer");
  player->SetTag("Player");
  auto* move = player->AddComponent<MagicBroomMove>();
  auto* detection = player->AddComponent<DecelerationDetection>();
  auto* rock = engine::GameObject::Create("Rock")->AddComponent<SingleRacePlayer2ObjectCollision>();
  // The frame gives the obstacle its chance to look up the references left empty above.
  RunFrames(1);
  EXPECT_EQ(rock->magicBM.get(), move);
  EXPECT_EQ(rock->decelerationD.get(), detection);
}

}  // namespace
