/*
 * Drives the mascot's parts in the loaded room by calling their methods directly and reading back
 * texts, tweens, animator flags, materials and scales. The fixture replaces the local time with a
 * clock that the tests set by hand and enters the room with the room tutorial cleared and some
 * magic stones added. The other animations run on engine time, so those tests advance frames or
 * seconds before they look at a result. The expected texts are built from the save data and the
 * broom table instead of being written out, so they follow changes in those values.
 */
#include <gtest/gtest.h>

#include "tests/debug/room/myroom/RoomFixture.h"
#include "room/quib/BroomStatusQuibPart.h"
#include "room/quib/PlayerInfoQuibPart.h"
#include "room/quib/QuibDecoLing.h"
#include "room/quib/QuibLightController.h"
#include "room/quib/SiderealMenuQuibPart.h"

using namespace engine;

namespace {

class QuibPartsTest : public room_testing::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    // Set before the room is entered, so the part's first reading already comes from the fixture.
    // The lambda reads the member at each call, so a test moves the time just by assigning to
    // `clock`.
    LocalTime::SetProvider([this] { return clock; });
    EnterRoom([](SaveDataManager& s) {
      s.ClearMyRoomTutorial(SaveDataManager::MyRoomTutorial::MyRoom);
      s.AddMagicStone(12);
    });
    RunFrames(2);
  }
  // Two seconds before ten, so two steps are enough to carry over into the minute and the hour and
  // to show the leading zero of 09 giving way to 10.
  LocalClock clock{9, 59, 58};
};

TEST_F(QuibPartsTest, TheClockIsWrittenOnlyWhenTheSecondChanges) {
  auto* info = FindObjectOfType<PlayerInfoQuibPart>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetQuibPartType(), QuibPartType::PlayerInfo);
  EXPECT_EQ(info->timeText.richText->text(), "09:59:58");
  EXPECT_EQ(info->timeText.text->text(), "09:59:58");
  // Taken as a baseline, because entering the room has already written the clock at least once.
  const int writes = info->clockWrites();
  RunFrames(30);
  EXPECT_EQ(info->clockWrites(), writes);
  clock = {9, 59, 59};
  RunFrames(1);
  clock = {10, 0, 0};
  RunFrames(40);
  // Some 40 frames have passed since the baseline was confirmed, but the second changed only
  // twice, to 59 and then to 00, so exactly two writes are added.
  EXPECT_EQ(info->clockWrites(), writes + 2);
  EXPECT_EQ(info->timeText.richText->text(), "10:00:00");
  // Entry 1 of the currency holds the magic stones and entry 0 the money.
  EXPECT_EQ(info->magicStoneText.richText->text(), std::to_string(save()->GetCurrency()[1]));
  EXPECT_EQ(info->moneyText.text->text(), std::to_string(save()->GetCurrency()[0]));
}

TEST_F(QuibPartsTest, LookingAtThePlayerInfoClosesItsHighlightAfterHalfASecondOnce) {
  auto* info = FindObjectOfType<PlayerInfoQuibPart>();
  TutorialFocus* focus = info->tutorialFocus.get();
  ASSERT_NE(focus, nullptr);
  info->OnFocused();
  EXPECT_FALSE(info->hideTutorialFocusTween) << "a hidden highlight needs no hide";
  info->ShowTutorialFocus();
  EXPECT_TRUE(focus->gameObject()->activeSelf());
  EXPECT_EQ(focus->CurrentState(), TutorialFocus::State::Open);
  info->OnFocused();
  // Kept so that the later check can tell the same tween from a newly started one.
  TweenPtr first = info->hideTutorialFocusTween;
  ASSERT_TRUE(first);
  RunSeconds(0.2);
  info->OnUnFocused();
  info->OnFocused();
  EXPECT_EQ(info->hideTutorialFocusTween, first) << "one hide at a time";
  // That makes 0.55 s since the first look and only 0.35 s since the second. The highlight closes
  // at half a second, so it can be closing by now only if looking away and back did not restart
  // the wait.
  RunSeconds(0.35);
  EXPECT_EQ(focus->CurrentState(), TutorialFocus::State::Close);
  // Closing has begun but the object is still active: the state changes before the highlight
  // disappears.
  EXPECT_TRUE(focus->gameObject()->activeSelf());
  EXPECT_FALSE(info->hideTutorialFocusTween);
  RunSeconds(0.3);
  EXPECT_NEAR(info->transform()->localScale().x, 1.3f, 1e-4) << "focused";
}

TEST_F(QuibPartsTest, TheBroomStatusShowsTheEquippedBroomsBaseValuesAndModel) {
  auto* status = FindObjectOfType<BroomStatusQuibPart>();
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->GetQuibPartType(), QuibPartType::BroomStatus);
  BroomStatus* equipped = GameInstance::BroomSettingStatusManager()->GetEquipedBroomStatus();
  ASSERT_NE(equipped, nullptr);
  EXPECT_EQ(status->infoText.richText->text(),
            Format(status->InfoTextFormat, equipped->defaultSpeed, equipped->defaultAcceleration,
                   equipped->defaultControll));
  EXPECT_NE(status->InfoTextFormat.find("Speed"), std::string::npos) << "the English room's format";
  ASSERT_TRUE(status->instantiateBroom);
  EXPECT_EQ(status->instantiateBroom->transform()->parent(), status->broomParent.get());
  // An empty id is logged as 0, and std::stoi would throw on it, hence the case apart.
  EXPECT_TRUE(log.ContainsSubstring("装備中の ホウキID:" + std::to_string(equipped->ID == "" ? 0 : std::stoi(equipped->ID))));

  // Held as a Ref and not as a raw pointer, so that after the swap it can be asked whether the
  // object still exists.
  Ref<GameObject> before = status->instantiateBroom;
  status->SetParam(std::uint8_t{250});  // no such broom: the first row
  RunFrames(1);
  EXPECT_FALSE(before) << "the previous model goes";
  const BroomStatus* first = GameInstance::BroomSettingStatusManager()->broomStatusArray.front();
  EXPECT_EQ(status->infoText.text->text(),
            Format(status->InfoTextFormat, first->defaultSpeed, first->defaultAcceleration, first->defaultControll));
  EXPECT_EQ(status->instantiateBroom->transform()->localScale(), (Vector3{1, 1, 1}));
}

TEST_F(QuibPartsTest, TheRingFollowsItsStatesAndUndoesTwiceBackToWhereItWas) {
  auto* ring = FindObjectOfType<QuibDecoLing>();
  ASSERT_NE(ring, nullptr);
  Animator* a = ring->animator.get();
  ring->ChangeState(QuibDecoLing::State::Open);
  ring->ChangeState(QuibDecoLing::State::CloseSleep);
  EXPECT_TRUE(a->GetBool("Close_Sleep"));
  EXPECT_FALSE(a->GetBool("Open"));
  // Undo swaps the current state with the previous one and keeps no longer history. After Open and
  // CloseSleep the first undo gives Open with CloseSleep as the previous state, and the second
  // brings CloseSleep back.
  ring->UndoState();
  EXPECT_EQ(ring->currentState, QuibDecoLing::State::Open);
  EXPECT_TRUE(a->GetBool("Open"));
  EXPECT_FALSE(a->GetBool("Close_Sleep"));
  ring->UndoState();
  EXPECT_EQ(ring->currentState, QuibDecoLing::State::CloseSleep);
  // This state has no flag of its own, so entering it must leave every listed parameter false.
  ring->ChangeState(QuibDecoLing::State::IdleSleep);
  for (const char* p : QuibDecoLing::Parameters) EXPECT_FALSE(a->GetBool(p)) << p;

  auto* bare = GameObject::Create("Bare")->AddComponent<QuibDecoLing>();
  bare->ChangeState(QuibDecoLing::State::ForceClose);  // no animator: only the fields change
  EXPECT_EQ(bare->preState, QuibDecoLing::State::Idle);
  EXPECT_EQ(bare->currentState, QuibDecoLing::State::ForceClose);
}

TEST_F(QuibPartsTest, TheLightChangesColourOnItsOwnMaterialsAndTheStarMenuFolds) {
  auto* light = FindObjectOfType<QuibLightController>();
  ASSERT_NE(light, nullptr);
  ASSERT_TRUE(light->innerLightMaterial);
  EXPECT_EQ(light->innerLightMaterial, light->innerLight->material()) << "the renderer's own instance";
  // Between them the two checks touch both lights and both colours, so a hover that reached only
  // one material would be noticed.
  light->FocusEnterMyRoomObject();
  EXPECT_EQ(light->outerLightMaterial->GetColor("_TopColor"), QuibLightController::HoveredTopColor);
  EXPECT_EQ(light->innerLightMaterial->GetColor("_ButtomColor"), QuibLightController::HoveredButtomColor);
  light->FocusExitMyRoomObject();
  EXPECT_EQ(light->innerLightMaterial->GetColor("_TopColor"), QuibLightController::NormalTopColor);
  light->SetActive(false);
  EXPECT_FALSE(light->outerLight->gameObject()->activeSelf());

  auto* star = FindObjectOfType<SiderealMenuQuibPart>();
  ASSERT_NE(star, nullptr);
  star->OnFocused();
  EXPECT_TRUE(star->textTitleRenderer->enabled());
  star->OnUnFocused();
  EXPECT_FALSE(star->textBodyRenderer->enabled());
  star->ChangeModeOff();
  // Both folds are given 0.3 s: by then the part has to be below half size, and after the next
  // call back at exactly 1.
  RunSeconds(0.3);
  EXPECT_LT(star->transform()->localScale().x, 0.5f);
  star->ChangeModeOn();
  RunSeconds(0.3);
  EXPECT_FLOAT_EQ(star->transform()->localScale().x, 1.0f);
}

}  // namespace
