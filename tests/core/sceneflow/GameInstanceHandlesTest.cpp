/*
 * Checks that references to long-lived objects do not outlive them. One test takes a handle to a
 * registered manager and destroys the object beneath it, after which the stored handle and a
 * freshly fetched one both read as empty. The other dirties the hub, two static flags and a data
 * table, then expects a single engine reset to restore them all.
 */
#include <gtest/gtest.h>

#include "core/masterdata/MasterData.h"
#include "core/sceneflow/BaseTitleScreenManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/GameObject.h"
#include "support/EngineFixture.h"

namespace {

class GameInstanceHandlesTest : public testing_support::EngineFixture {};

TEST_F(GameInstanceHandlesTest, AHandedOutManagerReadsAsGoneOnceItsObjectIs) {
  auto* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  GameInstance::SetForTest(gm);
  GameInstance::Handle<GameManager> kept = GameInstance::GameManager();
  ASSERT_TRUE(kept);
  GameManager* now = GameInstance::GameManager();
  EXPECT_EQ(now, gm);

  // Nothing unregisters the manager first, so the handle itself has to notice the destruction.
  // From here on `gm` must not be dereferenced.
  engine::Object::DestroyImmediate(gm->gameObject());
  EXPECT_FALSE(kept);
  EXPECT_EQ(static_cast<GameManager*>(GameInstance::GameManager()), nullptr);
  EXPECT_THROW(GameInstance::GameManager()->IsLoading = true, engine::MissingReferenceError);
}

// The game's statics register with the engine's reset; no fixture clears them by hand.
TEST_F(GameInstanceHandlesTest, AnEngineResetClearsTheHubTheFlagsAndChangedTables) {
  auto* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  GameInstance::SetForTest(gm);
  GameManager::alreadyShowKORVEXLogo = true;
  BaseTitleScreenManager::ReturnTitle = true;
  MasterData& md = MasterData::Instance();
  ASSERT_FALSE(md.stageClearJudge.clear_timeArray.empty());
  // Saved by value, so the comparison after the reset does not depend on the table that is changed
  // next.
  const float shipped = md.stageClearJudge.clear_timeArray[0];
  md.stageClearJudge.clear_timeArray[0] = shipped + 123;

  engine::Engine::Reset();
  EXPECT_FALSE(GameInstance::GameManager());
  EXPECT_EQ(GameInstance::UIRaycastManager(), nullptr);
  EXPECT_FALSE(GameManager::alreadyShowKORVEXLogo);
  EXPECT_FALSE(BaseTitleScreenManager::ReturnTitle);
  // The table is fetched again because `md` was taken before the reset.
  EXPECT_EQ(MasterData::Instance().stageClearJudge.clear_timeArray[0], shipped);
}

}  // namespace
