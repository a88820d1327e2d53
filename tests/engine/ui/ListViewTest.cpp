// The list view: views only for the rows in the window, reused as the window scrolls, by
// the template each row names.
#include <gtest/gtest.h>

#include <set>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/ui/ListView.h"
#include "engine/vr/VRRuntime.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

struct Row : ListItemData {
  // templateName belongs to the base, so it is set in the body and not in the initializer list.
  Row(int v, std::string t = "PF_TestListRow") : value(v) { templateName = std::move(t); }
  int value;
};

class TestListRowView : public ListItemView {
 public:
  void Setup(const ListItemData& data, int index) override {
    ListItemView::Setup(data, index);
    // The cast is unchecked and holds because every list in these tests is filled with Row
    // objects.
    value = static_cast<const Row&>(data).value;
    ++setups;
  }
  // Rows carry 100 and up, so -1 marks a view that was never set up.
  int value = -1;
  int setups = 0;
};
ENGINE_REGISTER_COMPONENT(TestListRowView)

// A list whose window starts `shift` rows further down than the scroll says.
class ShiftedList : public ListViewController {
 public:
  int shift = 0;

 protected:
  void ComputeConditions() override {
    ListViewController::ComputeConditions();
    // The base has to run first, as it works out the first index from the scroll; a shift added
    // before that would be overwritten.
    firstIndex_ += shift;
  }
  // Writes the row index into z, so a test can read from a view's position which index it was
  // placed for.
  void Positioning(ListItemView& view, int index) override { view.transform()->SetLocalPosition({0, 0, float(index)}); }
};

class ListViewTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    // The base fixture is set up before any object is created here.
    EngineFixture::SetUp();
    GameObject* go = GameObject::Create("List");
    scroller = go->AddComponent<ListViewScroller>();
    list = go->AddComponent<ShiftedList>();
    list->scroller = Ref<ListViewScroller>(scroller);
    list->itemTemplates = {PrefabRef{"templates/PF_TestListRow"}, PrefabRef{"templates/PF_TestListHeader"},
                           PrefabRef{"templates/PF_TestListNoView"}};
    // A range of 0.7 with rows of 0.1 makes a window of seven rows.
    list->range = 0.7f;
    list->itemSize = 0.1f;
  }
  static std::vector<std::shared_ptr<ListItemData>> Rows(int n) {
    std::vector<std::shared_ptr<ListItemData>> rows;
    // Values start at 100 so that a row's value cannot be mistaken for its index.
    for (int i = 0; i < n; ++i) rows.push_back(std::make_shared<Row>(100 + i));
    return rows;
  }
  // The indexes with a view, and that each view shows its own row.
  std::set<int> Shown() const {
    std::set<int> shown;
    // Looks two places past each end, so a view handed out for an index outside the data would
    // turn up in the set. Each view found must be active and hold the value 100 + i, which catches
    // a reused view that was not set up again.
    for (int i = -2; i < static_cast<int>(list->Data().size()) + 2; ++i)
      if (auto* v = static_cast<TestListRowView*>(list->GetItemView(i))) {
        EXPECT_EQ(v->value, 100 + i);
        EXPECT_TRUE(v->gameObject()->activeInHierarchy());
        shown.insert(i);
      }
    return shown;
  }
  ListViewScroller* scroller = nullptr;
  ShiftedList* list = nullptr;
};

TEST_F(ListViewTest, OnlyTheWindowHasViewsAndScrollingReusesThem) {
  list->SetData(Rows(20));
  // SetData builds the views at once, so no frame is needed here. A changed scroll offset is
  // picked up by the next frame.
  EXPECT_EQ(list->WindowCount(), 7);
  EXPECT_EQ(Shown(), (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(list->CreatedViewCount(), 7);
  scroller->scrollOffset = 0.35f;  // three and a half rows down
  RunFrames(1);
  EXPECT_EQ(Shown(), (std::set<int>{3, 4, 5, 6, 7, 8, 9}));
  // 1.55 / 0.1 starts the window at row 15. Seven rows would run to 21, but the data ends at 19,
  // so five views remain in use.
  scroller->scrollOffset = 1.55f;
  RunFrames(1);
  EXPECT_EQ(Shown(), (std::set<int>{15, 16, 17, 18, 19}));
  EXPECT_EQ(list->CreatedViewCount(), 7) << "the views that left the window were reused";
}

TEST_F(ListViewTest, NoViewOutsideTheWindowOrOnAnEmptyList) {
  list->SetData(Rows(3));
  EXPECT_EQ(Shown(), (std::set<int>{0, 1, 2}));
  EXPECT_EQ(list->GetItemView(3), nullptr);
  EXPECT_EQ(list->GetItemView(-1), nullptr);
  list->SetData({});
  EXPECT_EQ(list->GetItemView(0), nullptr);
  EXPECT_TRUE(Shown().empty());
  list->SetData(Rows(2));
  // The empty list parked three views and two of them serve the new rows, so the count of views
  // ever created stays at three.
  EXPECT_EQ(list->CreatedViewCount(), 3) << "parked views come back for new rows";
}

TEST_F(ListViewTest, TheDerivedGeometryDecidesTheWindowAndThePlaces) {
  // Set before SetData, which works out the window. With no scroll the window would be 0 to 6; the
  // shift makes it 2 to 8.
  list->shift = 2;
  list->SetData(Rows(10));
  EXPECT_EQ(Shown(), (std::set<int>{2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(list->GetItemView(5)->transform()->localPosition(), (Vector3{0, 0, 5}));
}

TEST_F(ListViewTest, RowsNameTheirTemplateAndAMissingOneIsLogged) {
  // One good row for each of two templates, then a name no template has, then a template without a
  // view. The bad rows get null and a log line while the good ones are still built.
  std::vector<std::shared_ptr<ListItemData>> rows{std::make_shared<Row>(100, "PF_TestListHeader"),
                                                  std::make_shared<Row>(101), std::make_shared<Row>(102, "PF_Nowhere"),
                                                  std::make_shared<Row>(103, "PF_TestListNoView")};
  list->SetData(rows);
  EXPECT_EQ(list->GetItemView(0)->gameObject()->name(), "PF_TestListHeader (Clone)");
  EXPECT_EQ(list->GetItemView(1)->gameObject()->name(), "PF_TestListRow (Clone)");
  EXPECT_EQ(list->GetItemView(2), nullptr);
  EXPECT_EQ(list->GetItemView(3), nullptr);
  EXPECT_TRUE(log.ContainsSubstring("List view List: no template is named PF_Nowhere"));
  EXPECT_TRUE(log.ContainsSubstring("List view List: the template PF_TestListNoView has no list item view"));
  // A header view is never reused for a plain row.
  list->SetData({std::make_shared<Row>(100), std::make_shared<Row>(101)});
  EXPECT_EQ(list->GetItemView(0)->gameObject()->name(), "PF_TestListRow (Clone)");
  // One header and one plain view exist from before. The plain one is reused and one more is made,
  // while the header view stays parked.
  EXPECT_EQ(list->CreatedViewCount(), 3);
}

TEST_F(ListViewTest, TheScrollersOwnInputCanBeSwitchedOff) {
  list->SetData(Rows(20));
  VRRuntime::SetThumbstick(VRHand::Right, {0, 1});
  RunFrames(15);
  // The stick held fully forward scrolls 0.01 a frame, so 15 frames give 0.15.
  EXPECT_NEAR(scroller->scrollOffset, 0.15f, 1e-4f);
  scroller->inputEnabled = false;
  // The stick is still held. If input were read, ten more frames would bring the offset to 0.25.
  RunFrames(10);
  EXPECT_NEAR(scroller->scrollOffset, 0.15f, 1e-4f);
  // 0.15 / 0.1 is one and a half rows, and the half is dropped.
  EXPECT_EQ(list->FirstIndex(), 1);
  VRRuntime::SetThumbstick(VRHand::Right, {0, 0});
}

}  // namespace
