// A selectable button passes a pointer's events to the handlers on its object and raises its
// click list; one that is not interactable or not active takes none.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Writes each event as a word into one string, so a single comparison covers which events came, in
// what order and how often.
class Recorder : public Component, public PointerEventHandler {
 public:
  std::string seen;
  void OnPointerEnter() override { seen += "enter "; }
  void OnPointerExit() override { seen += "exit "; }
  void OnPointerDown() override { seen += "down "; }
  void OnPointerClick() override { seen += "click "; }
  void OnDeselect() override { seen += "deselect "; }
};

class ButtonTest : public testing_support::EngineFixture {};

TEST_F(ButtonTest, EventsReachTheObjectsHandlersOnlyWhileItTakesThem) {
  struct Case {
    const char* name;
    bool interactable;
    bool active;
    const char* seen;
    int clicks;
  };
  // Each case builds a new button, so the strings and the count start empty. The two refusing
  // cases expect nothing at all, not even the exit or deselect.
  for (const Case c : {Case{"live", true, true, "enter down click exit deselect ", 1},
                       Case{"not interactable", false, true, "", 0}, Case{"inactive", true, false, "", 0}}) {
    SCOPED_TRACE(c.name);
    GameObject* go = GameObject::Create("Button");
    auto* button = go->AddComponent<Button>();
    auto* first = go->AddComponent<Recorder>();
    // A second handler on the same object shows that an event does not stop at the first one it
    // finds.
    auto* second = go->AddComponent<Recorder>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    button->interactable = c.interactable;
    go->SetActive(c.active);
    // The calls go straight to the button, so no frame has to run before the results are read. The
    // click should reach both recorders but raise onClick once.
    button->PointerEnter();
    button->PointerDown();
    button->PointerClick();
    button->PointerExit();
    button->Deselect();
    EXPECT_EQ(first->seen, c.seen);
    EXPECT_EQ(second->seen, c.seen) << "every handler on the object";
    EXPECT_EQ(clicks, c.clicks);
  }
}

}  // namespace
