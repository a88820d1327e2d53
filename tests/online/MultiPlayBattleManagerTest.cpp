// The free-flight room's battle manager's set-up of a hunt's kill board (no caller in play).
#include <gtest/gtest.h>

#include "battle/ghosts/SinglePlayHuntUI.h"
#include "engine/GameObject.h"
#include "online/freeflight/MultiPlayBattleManager.h"
#include "support/EngineFixture.h"

namespace {

class MultiPlayBattleManagerTest : public testing_support::EngineFixture {};

TEST_F(MultiPlayBattleManagerTest, AKillBoardInTheSceneIsSetUpToFollowThePlayer) {
  auto* manager = engine::GameObject::Create("Battle")->AddComponent<MultiPlayBattleManager>();
  // With no board in the scene, the call can do no more than log its miss. The same manager is
  // used again below, so a failed first try must not stop a later one.
  manager->InitHuntUIManger();
  EXPECT_TRUE(log.ContainsSubstring("the scene has no kill board"));

  engine::GameObject* player = engine::GameObject::Create("Player");
  player->SetTag("Player");
  player->transform()->SetPosition({1, 2, 3});
  auto* board = engine::GameObject::Create("HuntUI")->AddComponent<SinglePlayHuntUI>();
  manager->InitHuntUIManger();
  EXPECT_TRUE(board->isInit);
  // Pointers are compared, so the board has to hold this very player object and not merely some
  // target.
  EXPECT_EQ(board->targetObjectParent.get(), player);
  EXPECT_TRUE(board->targetObject) << "the board's target point";
}

}  // namespace
