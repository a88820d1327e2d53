// The customisation board in the shipped room: its documents, and what opening and closing
// show, as the mascot opens and closes it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "room/customize/BroomCustomizationObject.h"
#include "room/customize/BroomCustomizationUIController.h"
#include "tests/debug/room/myroom/RoomFixture.h"

using namespace engine;
using Tutorial = SaveDataManager::MyRoomTutorial;

namespace {

// Opens and closes the customisation board by calling its controller directly, without the
// pointer, and reads the results from the controller's lists and from the view's models. Enter
// prepares the save, loads the room and sets `board`, so it must come first in each test.
// SelectedAction then opens the board and UnSelectedAction closes it. Both start work that runs
// over time, so the waits in the tests are chosen against the view's animation durations, 0.5 s
// for the broom and 0.3 s for the accessories.
class CustomizationBoardTest : public room_testing::RoomFixture {
 protected:
  // Enters the room owning `brooms` (broom 1 always) with `equipped` on the broom.
  void Enter(std::vector<int> brooms, std::vector<std::uint8_t> equipped = {}, bool firstStageCleared = false) {
    // The callback fills the save for the room to be entered with. Broom 1 isn't set here: a save
    // owns it from the start, which is why the lists below hold one broom more than was passed.
    EnterRoom([&](SaveDataManager& s) {
      s.ClearMyRoomTutorial(Tutorial::MyRoom);
      if (firstStageCleared) s.SetStageClearCount(1, 1);
      for (int b : brooms) s.SetBroomStatus(b, SaveDataManager::StatusHave);
      // All fifteen accessories are owned, so a test may equip whichever ids it likes.
      for (int a = 1; a <= 15; ++a) s.SetAccessoryStatus(a, SaveDataManager::StatusHave);
    });
    // The equipped set has six bytes: the broom's id, then five accessory slots where 0 means
    // empty. It is set after the room is entered but before the board is looked up and opened. An
    // empty vector keeps what the save has.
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
  // The waits in the other tests rest on these two durations; a change here means checking those
  // waits too.
  EXPECT_FLOAT_EQ(v->broomAnimationDuration, 0.5f);
  EXPECT_FLOAT_EQ(v->modsAnimationDuration, 0.3f);
  EXPECT_TRUE(v->broomInstantiateHelper && v->modInstantiateHelper && v->animationPlayer && v->saveSlotRoot &&
              v->broomEditRoot && v->modEditRoot && v->passiveSkillRoot && v->categoryButton && v->broomInfoView &&
              v->modListInfoView && v->modSlotListView && v->modListResetButton && v->broomCustomizeOnly &&
              v->broomsRoot && v->broomListArrowIcon && v->modSlotRoot && v->modSlotArrowIcon && v->equipedBroomParent &&
              v->selectBroomCostomizesCollider && v->editedRoot);
  // The close animation brings the broom to the first of these, as the close test below checks.
  ASSERT_EQ(v->animationTransforms.size(), 2u);
  for (auto& t : v->animationTransforms) EXPECT_TRUE(t);
  // The first one is the focus on the wheel, which appears two seconds after opening.
  ASSERT_EQ(v->tutorialFocuses.size(), 2u);
  for (auto& f : v->tutorialFocuses) EXPECT_TRUE(f && f->animator);
  for (const auto& s : {"BroomScreen", "ModToBroom", "BroomChangeToMod", "BroomChangeToBroom", "BroomToMod",
                        "BroomToBroomChange"})
    EXPECT_TRUE(v->GetComponent<Animator>()->stateLengths.contains(s)) << s;
  // The slot rings: each set under a parent of its own on the turning ring.
  const std::pair<std::vector<Ref<Transform>>*, size_t> sets[] = {{&v->broomMod3slot, 3}, {&v->broomMod4slot, 4},
                                                                 {&v->broomMod5slot, 5}};
  // One set of places for each slot count a broom can have: 3, 4 or 5. A set shares one parent, so
  // it can be shown or turned as a whole.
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
  // Five is the largest number of slots, so there is a name row, with its positions, for each slot
  // a broom may have.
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
    // List slots are in id order, with index i holding accessory i + 1. Code that takes a slot
    // index, such as SetModListLine, depends on this offset.
    EXPECT_EQ(slot->ModId(), i + 1);
    EXPECT_TRUE(slot->animator);
  }
  // Every collider of the board is tagged and typed; the list slots and reset carry their types.
  std::map<BroomCustomizationObject::Type, int> types;
  // Counts the objects by type while checking each one; a type that never turns up reads as 0 from
  // the map and fails its count below.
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

// Owns brooms 1 and 3 with broom 3 equipped, so the equipped one is second in the list: index 1,
// shown as page 2/2.
TEST_F(CustomizationBoardTest, TheEquippedBroomOpensInFrontOfTheCarousel) {
  Enter({3}, {3, 1, 2, 0, 0, 0});
  board->SelectedAction();
  // Just longer than the 0.5 s broom animation, so the equipped broom has reached its final parent
  // when it is checked.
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
  // Broom 3 has three slots, so there are three entries: accessories 1 and 2, and a placeholder
  // for the empty third slot. The placeholder keeps the list's indices in step with the slots.
  ASSERT_EQ(View()->equipedModList.size(), 3u);
  EXPECT_TRUE(View()->equipedModList[0]->activeSelf());
  EXPECT_FALSE(View()->equipedModList[2]->activeSelf()) << "an empty slot's placeholder is hidden";
}

TEST_F(CustomizationBoardTest, SevenBroomsAllShowBeforeTheFirstTurn) {
  Enter({2, 3, 4, 5, 6, 7});
  board->SelectedAction();
  // Two frames only, so the models have to be visible from the opening itself and not as a result
  // of turning the carousel.
  RunFrames(2);
  ASSERT_EQ(View()->broomList.size(), 7u);
  for (auto& t : View()->broomList) EXPECT_TRUE(t->gameObject()->activeSelf());
  // Front, then three to one side and three to the other.
  const std::pair<int, float> sides[] = {{0, 0.0f}, {1, 0.3f}, {3, 0.9f}, {4, -0.9f}, {6, -0.3f}};
  // With seven brooms, offsets up to 3 stand at 0.3 * offset, and the rest wrap round to the other
  // side at 0.3 * (offset - 7): offset 4 gives -0.9 and offset 6 gives -0.3. Depth equals the
  // distance to the side, so the front broom is nearest.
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
  // Three seconds after the opening the two-second mark has long passed, so a hidden focus means
  // that closing cancelled the wait.
  RunSeconds(2.0);
  EXPECT_FALSE(View()->tutorialFocuses[0]->gameObject()->activeSelf());
  EXPECT_TRUE(View()->broomList.empty());
  EXPECT_FALSE(View()->equipedBroom);
  EXPECT_TRUE(View()->equipedModList.empty());
  EXPECT_TRUE(board->haveBroomList.empty());
  // Opening again starts the wait from zero.
  board->SelectedAction();
  RunSeconds(2.1);
  EXPECT_TRUE(View()->tutorialFocuses[0]->gameObject()->activeSelf()) << "the wheel's focus after 2 s";
}

// Debug steps, with no caller in play: each call moves one broom (accessory) a step towards owned,
// the lowest id first, and the call after the last is owned locks all but the first again.
TEST_F(CustomizationBoardTest, TheDebugStepsOwnOneMoreBroomOrAccessoryAndLockAgainAfterTheLast) {
  Enter({});
  // Enter gave away all the accessories, so they are locked again here, leaving only the first
  // owned, as the steps expect.
  for (int a = 1; a <= 15; ++a) save()->SetAccessoryStatus(a, SaveDataManager::StatusLock);
  save()->SetAccessoryStatus(1, SaveDataManager::StatusHave);
  // One row for brooms and one for accessories, so the same walk checks both. The status is
  // fetched through a function because it has to be read again after each step.
  struct Kind {
    std::function<void()> step;
    std::function<SaveDataTypes::Array<std::uint8_t>()> status;
    int last;
    std::string label;
  };
  const Kind kinds[] = {
      {[&] { board->DebugIncrementalBroom(); }, [&] { return save()->GetBroomsStatus(); }, 5, "broomsStatus:"},
      {[&] { board->DebugIncrementalAccessory(); }, [&] { return save()->GetAccessoriesStatus(); }, 9, "accessorysStatus:"},
  };
  // Each id from 2 to the last takes two calls, so brooms 2 to 5 need eight and the ninth locks
  // them again; accessories 2 to 9 need sixteen and the seventeenth locks them.
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.label);
    // Ids 2 to last: locked, then unlocked, then owned, one step a call, in id order.
    for (int id = 2; id <= kind.last; ++id)
      for (std::uint8_t expected : {SaveDataManager::StatusUnLock, SaveDataManager::StatusHave}) {
        // Cleared before each step, so the line found below was written by this step and not by an
        // earlier one.
        log.Clear();
        kind.step();
        auto status = kind.status();
        ASSERT_TRUE(status);
        EXPECT_EQ((*status)[id], expected) << "id " << id;
        EXPECT_EQ((*status)[1], SaveDataManager::StatusHave);
        EXPECT_EQ((*status)[0], SaveDataManager::StatusLock) << "byte 0 belongs to nothing";
        // The next id must not move before this one is owned. The last id has no next one within
        // the walk.
        if (id < kind.last) {
          EXPECT_EQ((*status)[id + 1], SaveDataManager::StatusLock);
        }
        // The expected log line is the label followed by each status byte and a comma, with byte 0
        // and the trailing comma included.
        std::string line = kind.label;
        for (std::uint8_t b : *status) line += std::to_string(b) + ",";
        EXPECT_TRUE(log.Contains(line)) << line;
      }
    kind.step();
    auto status = kind.status();
    for (int id = 2; id <= kind.last; ++id) EXPECT_EQ((*status)[id], SaveDataManager::StatusLock) << "id " << id;
    EXPECT_EQ((*status)[1], SaveDataManager::StatusHave) << "the first stays owned";
  }
}

TEST_F(CustomizationBoardTest, TheCloseAnimationGathersTheAccessoriesThenTakesTheBroomBack) {
  // The board is out of the room (at scale 0) until the first stage is cleared.
  Enter({2}, {2, 1, 2, 0, 0, 0}, /*firstStageCleared=*/true);
  board->SelectedAction();
  RunSeconds(1.0);
  BroomCustomizationUIView* v = View();
  Transform* parent = v->equipedBroomParent.get();
  // Taken before the animation starts, because the broom moves away from this point in its second
  // half.
  const Vector3 gather = parent->position();
  ASSERT_FALSE(v->equipedModList.empty());
  ASSERT_NE(v->equipedModList[0]->transform()->position(), gather) << "the accessories start apart from the broom";
  bool closed = false;
  // Called on the view itself, so the board's own closing, which destroys the models, doesn't run
  // and they can still be measured.
  v->PlayCloseAnimation([&] { closed = true; });
  EXPECT_TRUE(v->IsTweenPlaying()) << "presses wait for it";
  // The animation has two parts: 0.3 s to gather the accessories, then 0.5 s to move the broom.
  // This wait ends just inside the second part, and the next one, 0.55 s, runs past its end.
  RunSeconds(v->modsAnimationDuration + 0.05);
  // Gathered on the broom, they go back with it.
  for (auto& m : v->equipedModList) EXPECT_LT((m->transform()->position() - parent->position()).magnitude(), 1e-3f);
  EXPECT_NE(parent->position(), gather) << "the broom is on its way back";
  EXPECT_FALSE(v->editedRoot->activeSelf()) << "hidden as the broom starts back";
  EXPECT_FALSE(closed);
  RunSeconds(v->broomAnimationDuration + 0.05);
  EXPECT_TRUE(closed);
  EXPECT_LT((parent->position() - v->animationTransforms[0]->position()).magnitude(), 1e-3f);
  // The dot product of two unit rotations is 1 when they are equal, so this allows a small
  // rounding error.
  EXPECT_GT(Quaternion::Dot(parent->rotation(), Quaternion::Euler(BroomCustomizationUIView::BroomFromRotation)),
            0.9999f);
  EXPECT_FALSE(v->IsTweenPlaying());

  // Closed, the board has no accessory models: nothing moves and the callback never runs.
  board->UnSelectedAction();
  // Lets the closing finish, so the position stored next is a resting one.
  RunSeconds(0.6);
  const Vector3 before = parent->position();
  closed = false;
  v->PlayCloseAnimation([&] { closed = true; });
  RunSeconds(2.0);
  EXPECT_FALSE(closed);
  EXPECT_EQ(parent->position(), before);
}

TEST_F(CustomizationBoardTest, TheListLineRunsFromTheHoverPanelsBottomToTheListSlot) {
  Enter({}, {}, /*firstStageCleared=*/true);
  board->SelectedAction();
  RunSeconds(0.6);
  BroomCustomizationUIView* v = View();
  ModInfoView* panel = v->modListInfoView.get();
  ASSERT_TRUE(panel->lineRenderer);
  // The argument is an index into the list, so 2 means the third slot, the one for accessory 3.
  v->SetModListLine(2);
  const auto& points = panel->lineRenderer->GetPositions();
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0], panel->lineIconPositions[static_cast<int>(ModInfoView::LineIconPosition::Bottom)]->position());
  EXPECT_EQ(points[1], v->modListSlots[2]->transform()->position());
  // Shows that the slots stand apart, so the match above can't come from slots that share one
  // position.
  EXPECT_NE(points[1], v->modListSlots[3]->transform()->position());
  v->SetModListLine(-1);  // no such slot: the line stays
  v->SetModListLine(static_cast<int>(v->modListSlots.size()));
  EXPECT_EQ(panel->lineRenderer->GetPositions(), points);
}

TEST_F(CustomizationBoardTest, AnEmptySlotShowsNoTextAndLooksNoTextUp) {
  Enter({2}, {2, 0, 0, 0, 0, 0});
  // Clears what loading the room logged, so that only the text lookups made by opening the board
  // are judged.
  log.Clear();
  board->SelectedAction();
  RunSeconds(0.6);
  EXPECT_FALSE(log.ContainsSubstring("という stringID が見つかりません")) << "the empty slot's row has no description key";
  ModInfoView* panel = View()->modSlotListView->modInfoView.get();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->modOverview.text);
  EXPECT_EQ(panel->modOverview.text->text(), "");
}

}  // namespace
