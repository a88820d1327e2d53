/*
 * Checks that the game's static state belongs to the current engine World and not to the process.
 * A WorldScope selects the world, so the same static names reach different values inside a and b.
 * The test changes values in a, finds the defaults in b, then returns to a and resets it.
 */
#include <gtest/gtest.h>

#include "core/sceneflow/BaseTitleScreenManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "flight/scenery/LODManager.h"
#include "flight/vr/VRManager.h"
#include "online/NetworkRoomManager.h"
#include "race/scene/SingleRaceSceneManager.h"
#include "support/EngineFixture.h"

namespace {

class WorldStaticsTest : public testing_support::EngineFixture {};

// Clients side by side in one process each keep the game's statics of their own.
TEST_F(WorldStaticsTest, EachWorldHasItsOwnGameStaticsAndAResetTakesThemBack) {
  engine::World a("a"), b("b");
  {
    engine::WorldScope in(a);
    GameManager::alreadyShowKORVEXLogo = true;
    BaseTitleScreenManager::ReturnTitle = true;
    SingleRaceSceneManager::isFromLumethCupPartnerSelect = true;
    LODManager::usePlayerLoop = false;
    // Adding the wrapper registers its handlers in world a, which accounts for the single
    // JoinedRoom handler found there later and the zero in b.
    engine::GameObject::Create("Wrapper")->AddComponent<NetworkRoomManager>();
    EXPECT_NE(NetworkRoomManager::instance(), nullptr);
  }
  {
    engine::WorldScope in(b);
    EXPECT_FALSE(GameManager::alreadyShowKORVEXLogo);
    EXPECT_FALSE(BaseTitleScreenManager::ReturnTitle);
    EXPECT_FALSE(SingleRaceSceneManager::isFromLumethCupPartnerSelect);
    EXPECT_TRUE(LODManager::usePlayerLoop);
    EXPECT_EQ(NetworkRoomManager::instance(), nullptr);
    EXPECT_EQ(NetworkRoomManager::JoinedRoom().HandlerCount(), 0u);
    EXPECT_EQ(GameInstance::GameManager().get(), nullptr);
  }
  engine::WorldScope in(a);
  EXPECT_TRUE(GameManager::alreadyShowKORVEXLogo);
  EXPECT_EQ(NetworkRoomManager::JoinedRoom().HandlerCount(), 1u);
  // The reset runs while a is current. Both kinds of default have to come back, false for the logo
  // flag and true for usePlayerLoop.
  engine::Engine::Reset();
  EXPECT_FALSE(GameManager::alreadyShowKORVEXLogo);
  EXPECT_TRUE(LODManager::usePlayerLoop);
  EXPECT_EQ(NetworkRoomManager::instance(), nullptr);
}

}  // namespace
