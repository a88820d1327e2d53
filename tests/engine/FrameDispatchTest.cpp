// The frame loop calls only the components that are started, active and enabled, and a change
// made by one callback is seen by the rest of the same walk exactly as if every component had
// been asked in turn.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Each callback adds "label.Callback" here, so the tests can compare the order across components
// and phases in one list.
std::vector<std::string> g_calls;

// Logs each callback and lets a test hang its own code on Start and Update, which is how a change
// gets made in the middle of a walk.
class Probe : public Component {
 public:
  std::string label;
  int order = 0;
  std::function<void()> onUpdate;
  std::function<void()> onStart;
  int ExecutionOrder() const override { return order; }
  void Start() override {
    // Logged before the hook runs, so whatever the hook sets off comes later in the list.
    g_calls.push_back(label + ".Start");
    if (onStart) onStart();
  }
  void Update() override {
    g_calls.push_back(label + ".Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { g_calls.push_back(label + ".Late"); }
  void FixedUpdate() override { g_calls.push_back(label + ".Fixed"); }
};

// Has no per-frame callback at all: the frame loop never walks over it.
class Quiet : public Component {};

class FrameDispatchTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    g_calls.clear();
    // Some expected lists below hold exactly one FixedUpdate per frame, so they depend on this
    // step length.
    Time::state().fixedDelta = 1.0 / 72.0;
  }
  // Label and order are set after AddComponent has returned, so a component gets its real place
  // only from the next frame on. With no parent given, the object is a root.
  Probe* Make(const std::string& label, int order = 0, Transform* parent = nullptr) {
    auto* p = GameObject::Create(label, parent)->AddComponent<Probe>();
    p->label = label;
    p->order = order;
    return p;
  }
  // The Update calls of the next frame.
  std::vector<std::string> NextUpdates() {
    // Emptied first, so only the coming frame counts. The unfiltered log stays in g_calls
    // afterwards, for a test that also wants to see the Starts.
    g_calls.clear();
    RunFrames(1);
    std::vector<std::string> out;
    for (auto& c : g_calls)
      if (c.ends_with(".Update")) out.push_back(c);
    return out;
  }
};

// In each case "a" runs first and changes something about "b" or "c", which come after it in the
// same walk. The second list shows that the change also holds in the next frame, with nothing run
// twice or lost.
TEST_F(FrameDispatchTest, ChangesMadeDuringAWalkAreSeenByTheRestOfIt) {
  struct Case {
    const char* what;
    std::function<void(Probe* a, Probe* b, Probe* c)> change;  // done in a's Update
    std::vector<std::string> sameFrame;
    std::vector<std::string> nextFrame;
  };
  const Case cases[] = {
      {"a later component enabled runs in the same walk", [](Probe*, Probe*, Probe* c) { c->SetEnabled(true); },
       {"a.Update", "b.Update", "c.Update"}, {"a.Update", "b.Update", "c.Update"}},
      {"a later component disabled is skipped", [](Probe*, Probe* b, Probe* c) {
         // With "c" on, its call shows that the walk goes on past the disabled "b" and doesn't end
         // there.
         c->SetEnabled(true);
         b->SetEnabled(false);
       },
       {"a.Update", "c.Update"}, {"a.Update", "c.Update"}},
      {"a later object deactivated is skipped", [](Probe*, Probe* b, Probe*) { b->gameObject()->SetActive(false); },
       {"a.Update"}, {"a.Update"}},
      {"a later component disabled and enabled again runs", [](Probe*, Probe* b, Probe*) {
         // The flag ends as it began, so "b" has to keep its place and run once.
         b->SetEnabled(false);
         b->SetEnabled(true);
       },
       {"a.Update", "b.Update"}, {"a.Update", "b.Update"}},
      {"a later component destroyed at once is skipped", [](Probe*, Probe* b, Probe*) { Object::DestroyImmediate(b); },
       {"a.Update"}, {"a.Update"}},
      {"a later component moved under an inactive parent is skipped", [](Probe*, Probe* b, Probe*) {
         // Made inside the walk and switched off before "b" moves, so "b" becomes inactive through
         // its new parent while its own flags stay on.
         GameObject* off = GameObject::Create("off");
         off->SetActive(false);
         b->transform()->SetParent(off->transform());
       },
       {"a.Update"}, {"a.Update"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the objects of the case before, whose probes would otherwise add their calls to this
    // one's lists.
    Engine::Reset();
    g_calls.clear();
    Probe* a = Make("a", -10);
    Probe* b = Make("b", 0);
    Probe* cc = Make("c", 10);
    // Lets all three start while enabled, so that the frames compared below hold no first-time
    // effects. Only then is "c" turned off, which is why it is missing from the cases that don't
    // enable it.
    RunFrames(1);
    cc->SetEnabled(false);
    // The change is made in the first compared frame only. Repeated in the second, it would
    // destroy "b" again or make another parent, and the second list would no longer show a lasting
    // effect.
    bool once = true;
    a->onUpdate = [&] {
      if (once) c.change(a, b, cc);
      once = false;
    };
    EXPECT_EQ(NextUpdates(), c.sameFrame);
    EXPECT_EQ(NextUpdates(), c.nextFrame);
  }
}

TEST_F(FrameDispatchTest, AnEarlierComponentEnabledDuringTheWalkWaitsForTheNextFrame) {
  Probe* a = Make("a", -10);
  Probe* b = Make("b", 10);
  RunFrames(1);
  a->SetEnabled(false);
  b->onUpdate = [&] { a->SetEnabled(true); };
  // "a" stands at -10 and was already passed when "b", at 10, turned it on, and the walk doesn't
  // go back for it.
  EXPECT_EQ(NextUpdates(), (std::vector<std::string>{"b.Update"}));
  EXPECT_EQ(NextUpdates(), (std::vector<std::string>{"a.Update", "b.Update"}));
}

// The steps build on each other: each starts from the flags and parents the one before left, so
// their order can't be changed without new expected values.
TEST_F(FrameDispatchTest, ActiveInHierarchyFollowsEveryFlagAndParentChange) {
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid", root->transform());
  Probe* leaf = Make("leaf", 0, mid->transform());
  GameObject* other = GameObject::Create("other");
  RunFrames(1);

  struct Step {
    const char* what;
    std::function<void()> change;
    // Expected once the change is made. The leaf's value is checked against its object, its
    // component and its Update calls.
    bool midActive, leafActive;
  };
  const Step steps[] = {
      {"root off", [&] { root->SetActive(false); }, false, false},
      {"leaf's own flag off under an inactive root", [&] { leaf->gameObject()->SetActive(false); }, false, false},
      {"root on, leaf still off", [&] { root->SetActive(true); }, true, false},
      {"leaf on", [&] { leaf->gameObject()->SetActive(true); }, true, true},
      {"mid moved under an inactive object", [&] {
         // "other" goes off while it is still empty, so it is the move alone that turns "mid" and
         // "leaf" inactive.
         other->SetActive(false);
         mid->transform()->SetParent(other->transform());
       },
       false, false},
      {"the new parent turned on", [&] { other->SetActive(true); }, true, true},
      {"mid made a root again", [&] { mid->transform()->SetParent(nullptr); }, true, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    EXPECT_EQ(mid->activeInHierarchy(), s.midActive);
    EXPECT_EQ(leaf->gameObject()->activeInHierarchy(), s.leafActive);
    EXPECT_EQ(leaf->isActiveAndEnabled(), s.leafActive);
    EXPECT_EQ(NextUpdates(), s.leafActive ? std::vector<std::string>{"leaf.Update"} : std::vector<std::string>{});
  }
}

TEST_F(FrameDispatchTest, EveryPhaseKeepsExecutionThenCreationOrder) {
  // Created out of order on purpose: 5, -5, -5, 0 has to run as -5, -5, 0, 5. The two with equal
  // order keep the order they were made in.
  Make("late", 5);
  Make("first", -5);
  Make("second", -5);
  GameObject::Create("quiet")->AddComponent<Quiet>();
  Make("mid", 0);
  RunFrames(1);
  // The first frame also holds the Starts, so it is dropped and a frame with only the repeated
  // callbacks is compared.
  g_calls.clear();
  RunFrames(1);
  // Each phase finishes with all components before the next begins: four Fixed, then four Update,
  // then four Late.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"first.Fixed", "second.Fixed", "mid.Fixed", "late.Fixed",
                                               "first.Update", "second.Update", "mid.Update", "late.Update",
                                               "first.Late", "second.Late", "mid.Late", "late.Late"}));
}

// A Start that turns off a component due to start after it in the same frame used to drop
// that one for good: it never started, even once it was on again.
TEST_F(FrameDispatchTest, AComponentTurnedOffBeforeItsStartStartsWhenOnAgain) {
  // Made first but ordered last, so "a" starts before it and can still turn it off ahead of its
  // own Start.
  Probe* b = Make("b", 10);
  Probe* a = Make("a", -10);
  a->onStart = [&] { b->SetEnabled(false); };
  RunFrames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.Fixed", "a.Update", "a.Late"}));
  b->SetEnabled(true);
  EXPECT_EQ(NextUpdates(), (std::vector<std::string>{"a.Update", "b.Update"}));
  // NextUpdates returns only the Update calls, so the Start is looked up in the full log of the
  // same frame.
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "b.Start"), g_calls.end());
}

TEST_F(FrameDispatchTest, AComponentOnAnObjectThatWasNeverActiveStartsWhenItIs) {
  GameObject* pooled = GameObject::Create("pooled");
  pooled->SetActive(false);
  auto* p = pooled->AddComponent<Probe>();
  p->label = "pooled";
  // A long wait, so that a component which is dropped from the waiting list after some frames
  // would be noticed.
  RunFrames(30);
  EXPECT_TRUE(g_calls.empty());
  pooled->SetActive(true);
  RunFrames(1);
  // Start and the first call of each phase all come in the frame after the object is switched on.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"pooled.Start", "pooled.Fixed", "pooled.Update", "pooled.Late"}));
}

}  // namespace
