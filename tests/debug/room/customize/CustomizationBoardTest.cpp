// The customisation board in the shipped room: its documents, and what opening and closing
// show, as the mascot opens and closes it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "room/customize/BroomCustomizationObject.h"
#include "room/customize/BroomCustomizationUIController.h"
#include "tests/debug/room/myroom/RoomFixture.h"

using namespace engine;
using Tutorial = SaveDataManager::MyRoomTutorial;

namespace {

class CustomizationBoardTest : public room_testing::RoomFixture {
 protected:
  // Enters the room owning `brooms` (broom 1 always) with `equipped` on the broom.
  void Enter(std::vector<int> brooms, std::vector<std::uint8_t> equipped = {}) {
    EnterRoom([&](SaveDataManager& s) {
      s.ClearMyRoomTutorial(Tutorial::MyRoom);
      for (int b : brooms) s.SetBroomStatus(b, SaveDataManager::StatusHave);
      for (int a = 1; a <= 15; ++a) s.SetAccessoryStatus(a, SaveDataManager::StatusHave);
    });
    if (!equipped.empty()) {
      ASSERT_TRUE(GameInstance::BroomSettingStatusManager()->SetEquipedID(equipped));
    }
    board = FindObjectOfType<BroomCustomizationUIController>();
    ASSERT_NE(board, nullptr);
    RunFrames(2);
  }
  BroomCustomizationUIView* View() const { return board->view.get(); }
  BroomCustomizationUIController* board = nullptr;
};

TEST_F(CustomizationBoardTest, EveryPartOfTheBoardIsFilled) {
  Enter({});
  EXPECT_EQ(board->ObjectType(), MyRoomObjectType::Broom);
  BroomCustomizationUIView* v = View();
  ASSERT_NE(v, nullptr);
  EXPECT_FLOAT_EQ(v->broomAnimationDuration, 0.5f);
  EXPECT_FLOAT_EQ(v->modsAnimationDuration, 0.3f);
  EXPECT_TRUE(v->broomInstantiateHelper && v->modInstantiateHelper && v->animationPlayer && v->saveSlotRoot &&
              v->broomEditRoot && v->modEditRoot && v->passiveSkillRoot && v->categoryButton && v->broomInfoView &&
              v->modListInfoView && v->modSlotListView && v->modListResetButton && v->broomCustomizeOnly &&
              v->broomsRoot && v->broomListArrowIcon && v->modSlotRoot && v->modSlotArrowIcon && v->equipedBroomParent &&
              v->selectBroomCostomizesCollider && v->editedRoot);
  ASSERT_EQ(v->animationTransforms.size(), 2u);
  for (auto& t : v->animationTransforms) EXPECT_TRUE(t);
  ASSERT_EQ(v->tutorialFocuses.size(), 2u);
  for (auto& f : v->tutorialFocuses) EXPECT_TRUE(f && f->animator);
  for (const auto& s : {"BroomScreen", "ModToBroom", "BroomChangeToMod", "BroomChangeToBroom", "BroomToMod",
                        "BroomToBroomChange"})
    EXPECT_TRUE(v->GetComponent<Animator>()->stateLengths.contains(s)) << s;
  // The slot rings: each set under a parent of its own on the turning ring.
  const std::pair<std::vector<Ref<Transform>>*, size_t> sets[] = {{&v->broomMod3slot, 3}, {&v->broomMod4slot, 4},
                                                                 {&v->broomMod5slot, 5}};
  for (const auto& [set, n] : sets) {
    ASSERT_EQ(set->size(), n);
    for (auto& a : *set) {
      ASSERT_TRUE(a);
      EXPECT_EQ(a->parent(), (*set)[0]->parent());
      EXPECT_EQ(a->parent()->parent(), v->modSlotRoot.get());
    }
  }
  CategoryButton* wheel = v->categoryButton.get();
  EXPECT_EQ(wheel->categoryTextures.size(), 4u);
  EXPECT_EQ(wheel->categoryIcons.size(), 4u);
  EXPECT_EQ(wheel->pageOffs.size(), 4u);
  EXPECT_EQ(wheel->pageOns.size(), 4u);
  EXPECT_FLOAT_EQ(wheel->rotate180Duration, 1.0f);
  ModSlotListView* names = v->modSlotListView.get();
  EXPECT_TRUE(names->modInfoView);
  EXPECT_EQ(names->modNameViews.size(), 5u);
  EXPECT_EQ(names->defaultModNamePositions.size(), 5u);
  EXPECT_EQ(names->topModNamePositions.size(), 5u);
  EXPECT_EQ(names->bottomModNamePositions.size(), 5u);
  EXPECT_EQ(v->broomInfoView->modSkillIcons.size(), 5u);
  EXPECT_EQ(v->modListInfoView->lineIconPositions.size(), 4u);
  ASSERT_EQ(v->modListSlots.size(), 15u);
  for (int i = 0; i < 15; ++i) {
    ModListSlot* slot = v->modListSlots[static_cast<size_t>(i)].get();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->ModId(), i + 1);
    EXPECT_TRUE(slot->animator);
  }
  // Every collider of the board is tagged and typed; the list slots and reset carry their types.
  std::map<BroomCustomizationObject::Type, int> types;
  for (auto* o : v->gameObject()->GetComponentsInChildren<BroomCustomizationObject>(true)) {
    ++types[o->type];
    EXPECT_EQ(o->gameObject()->tag(), BroomCustomizationObject::Tag);
    EXPECT_EQ(o->gameObject()->layer(), 5);
    EXPECT_NE(o->GetComponent<Collider>(), nullptr);
  }
  using T = BroomCustomizationObject::Type;
  EXPECT_EQ(types[T::CustomizeBroom], 1);
  EXPECT_EQ(types[T::CustomizeBroomSubmit], 1);
  EXPECT_EQ(types[T::ChangeCategory], 1);
  EXPECT_EQ(types[T::ModListSlot], 15);
  EXPECT_EQ(types[T::ModListSlotReset], 1);
  for (auto* o : v->gameObject()->GetComponentsInChildren<BroomCustomizationObject>(true))
    if (o->type == T::CustomizeBroom) {
      EXPECT_TRUE(o->displayRaycastEnterObject);
    }
}

TEST_F(CustomizationBoardTest, TheEquippedBroomOpensInFrontOfTheCarousel) {
  Enter({3}, {3, 1, 2, 0, 0, 0});
  board->SelectedAction();
  RunSeconds(0.6);
  ASSERT_EQ(board->haveBroomList.size(), 2u);
  EXPECT_EQ(board->currentBroomIndex, 1);
  EXPECT_EQ(board->PageText(), "2/2");
  const auto& list = View()->broomList;
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1]->localPosition(), (Vector3{0, 0, 0})) << "broom 3 in front";
  EXPECT_NEAR(list[1]->localScale().x, 1.2f, 1e-4f);
  ASSERT_TRUE(View()->equipedBroom);
  EXPECT_EQ(View()->equipedBroom->transform()->parent(), View()->equipedBroomParent.get()) << "the open animation ended";
  ASSERT_EQ(View()->equipedModList.size(), 3u);
  EXPECT_TRUE(View()->equipedModList[0]->activeSelf());
  EXPECT_FALSE(View()->equipedModList[2]->activeSelf()) << "an empty slot's placeholder is hidden";
}

TEST_F(CustomizationBoardTest, SevenBroomsAllShowBeforeTheFirstTurn) {
  Enter({2, 3, 4, 5, 6, 7});
  board->SelectedAction();
  RunFrames(2);
  ASSERT_EQ(View()->broomList.size(), 7u);
  for (auto& t : View()->broomList) EXPECT_TRUE(t->gameObject()->activeSelf());
  // Front, then three to one side and three to the other.
  const std::pair<int, float> sides[] = {{0, 0.0f}, {1, 0.3f}, {3, 0.9f}, {4, -0.9f}, {6, -0.3f}};
  for (const auto& [offset, x] : sides) {
    const Vector3 p = BroomCustomizationUIView::CarouselPosition(offset, 7);
    EXPECT_NEAR(p.x, x, 1e-5f) << offset;
    EXPECT_NEAR(p.z, std::abs(x), 1e-5f) << offset;
  }
}

TEST_F(CustomizationBoardTest, ClosingWithinTwoSecondsShowsNoFocusAndDestroysTheModels) {
  Enter({2});
  board->SelectedAction();
  RunSeconds(1.0);
  board->UnSelectedAction();
  RunSeconds(2.0);
  EXPECT_FALSE(View()->tutorialFocuses[0]->gameObject()->activeSelf());
  EXPECT_TRUE(View()->broomList.empty());
  EXPECT_FALSE(View()->equipedBroom);
  EXPECT_TRUE(View()->equipedModList.empty());
  EXPECT_TRUE(board->haveBroomList.empty());
  board->SelectedAction();
  RunSeconds(2.1);
  EXPECT_TRUE(View()->tutorialFocuses[0]->gameObject()->activeSelf()) << "the wheel's focus after 2 s";
}

}  // namespace
