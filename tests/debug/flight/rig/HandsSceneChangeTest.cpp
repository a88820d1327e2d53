/*
 * Starts the game, notes how the rig's hand models hang on the hand anchors, saves the left hand
 * as dominant and reloads the title to see them change sides. The hands and the input manager are
 * fetched once and used on both sides of the change, so they have to survive it. The camera switch
 * is examined last, on the same rig.
 */
#include <gtest/gtest.h>

#include "core/save/SaveDataManager.h"
#include "core/state/InputManager.h"
#include "core/util/SceneObjectExtensions.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "flight/camera/CameraSwitch.h"
#include "flight/rig/PlayerHandStateChanger.h"
#include "support/debug/GameFixture.h"

using namespace engine;

namespace {

class HandsSceneChangeTest : public testing_support::GameFixture {};

TEST_F(HandsSceneChangeTest, TheRigsHandsFollowTheSavedHandThroughASceneChange) {
  StartGame();
  ASSERT_TRUE(RunUntilLoaded());
  auto* hands = FindObjectOfType<PlayerHandStateChanger>(true);
  ASSERT_NE(hands, nullptr);
  GameManager* manager = gm();
  EXPECT_EQ(manager->playerHandStateChanger.get(), hands);
  InputManager* input = GameInstance::InputManager();
  ASSERT_TRUE(input->rightHandTrandform);
  // This test has saved no hand yet, and the wand follows the right anchor.
  EXPECT_EQ(hands->playerHand_GripWand->transform()->parent(), input->rightHandTrandform.get());
  // The title shows the wand hand and the open non-dominant hand.
  EXPECT_TRUE(hands->playerHand_GripWand->activeSelf());
  EXPECT_TRUE(hands->playerHand_Normal_nonDominant->activeSelf());
  EXPECT_FALSE(hands->playerHand_Normal_Dominant->activeSelf());

  // Only the save is written; the scene change has to carry the value to the input manager and the
  // hands.
  GameInstance::SaveDataManager()->SetDominantHand(InputManager::DominantHand::Left);
  // The title is already loaded, but asking for it again still runs a whole change.
  gm()->MasterSceneLoad(ISMS_SceneType::MS_TitleScreen_en_US, SC_SceneType::None, true);
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_EQ(input->dominantHand, InputManager::DominantHand::Left);
  EXPECT_EQ(hands->dominant, InputManager::DominantHand::Left);
  EXPECT_EQ(hands->playerHand_GripWand->transform()->parent(), input->leftHandTrandform.get());
  EXPECT_EQ(hands->playerHand_Normal_nonDominant->transform()->parent(), input->rightHandTrandform.get());
  EXPECT_TRUE(hands->playerHand_GripWand->activeSelf());
  EXPECT_FALSE(log.ContainsSubstring("を修正")) << "no model was lost";

  // The rig's camera switch is back in the single-camera mode.
  auto* cameraSwitch = gm()->PlayerObject->GetComponentInChildren<CameraSwitch>(true);
  ASSERT_NE(cameraSwitch, nullptr);
  EXPECT_EQ(cameraSwitch->mainCameara.get(), Camera::main());
  // Every layer but 18 is drawn by the main camera.
  EXPECT_EQ(cameraSwitch->mainCameara->cullingMask, ~(1 << 18));
  ASSERT_TRUE(cameraSwitch->uiCameara);
  EXPECT_FALSE(cameraSwitch->uiCameara->enabled());
  EXPECT_NE(SceneObjectExtensions::FindDeep(gm()->PlayerObject.get(), "RightHandChildren", true), nullptr);
}

}  // namespace
