// Scene event lists: calls read from a document run in order on their targets, with a plain
// or an object argument; a missing target, component or operation is an error for that call
// and the rest run.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"
#include "engine/Registry.h"
#include "engine/events/EventList.h"
#include "support/EngineFixture.h"

namespace {

// The operation registered below is a plain callback without access to the fixture, so it reports
// into this shared list. A function-local static is built on first use, whatever the order of
// static initialisation.
std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}

// Reads the list under the key "onFire"; its targets and object arguments come from the sibling
// keys "onFireTargets" and "onFireObjects" in Build's document.
struct EventProbe : engine::Component {
  engine::EventList onFire;
  void Fields(engine::Archive& ar) override { onFire.Fields(ar, "onFire"); }
};

struct EventSink : engine::Component {};

// Defined at namespace scope so that the operation is known before the first test runs. The two
// strings are what a call's "component" and "operation" name. What was received is recorded as
// target name and value, for example "B:3".
const auto kHear = engine::EventOperationOf<EventSink>("EventSink", "Hear", [](EventSink& s, const engine::EventArgument& a) {
  std::string text = s.gameObject()->name() + ":";
  switch (a.kind) {
    case engine::EventArgument::Kind::Int: text += std::to_string(a.intValue); break;
    // std::to_string writes six decimals, so 0.5 is recorded as "0.500000".
    case engine::EventArgument::Kind::Float: text += std::to_string(a.floatValue); break;
    case engine::EventArgument::Kind::String: text += a.stringValue; break;
    case engine::EventArgument::Kind::Bool: text += a.boolValue ? "yes" : "no"; break;
    // The object is used without a check: a call whose object argument is missing is reported as
    // an error and does not get this far.
    case engine::EventArgument::Kind::Object: text += a.objectValue->name(); break;
    default: text += "-"; break;
  }
  Heard().push_back(text);
});

}  // namespace

// These make the two types available under the names that Build's document gives as "type".
ENGINE_REGISTER_COMPONENT(EventProbe)
ENGINE_REGISTER_COMPONENT(EventSink)

namespace {

class EventListTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The list is static and would otherwise carry entries over from the test before.
    Heard().clear();
  }
  // The three arguments are JSON arrays pasted into a fixed scene: the probe, then A and B with a
  // sink each, and Lamp as a child of B. Targets match calls by position.
  EventProbe* Build(const std::string& calls, const std::string& targets, const std::string& objects) {
    const std::string doc = R"([{"name": "Probe", "components": [{"type": "EventProbe", "onFire": )" + calls +
                            R"(, "onFireTargets": )" + targets + R"(, "onFireObjects": )" + objects +
                            R"(}]}, {"name": "A", "components": [{"type": "EventSink"}]},
                                {"name": "B", "components": [{"type": "EventSink"}], "children": [{"name": "Lamp"}]}])";
    auto built = engine::BuildObjects(engine::ParseDocument(doc, "EventListTest"),
                                      engine::SceneManager::GetActiveScene(), nullptr, "EventListTest");
    // The probe is the first object in the document. A failed build gives null, which the tests
    // assert on before they use it.
    return built.empty() ? nullptr : built[0]->GetComponent<EventProbe>();
  }
};

TEST_F(EventListTest, CallsRunInOrderWithTheirArguments) {
  // The second call alone asks for an object and takes the single entry of the object list, so
  // that list is not padded to match the calls. "B/Lamp" is a path from a root to its child. The
  // last call has no argument and is recorded as "-".
  EventProbe* probe = Build(R"([{"component": "EventSink", "operation": "Hear", "int": "3"},
                               {"component": "EventSink", "operation": "Hear", "argument": "object"},
                               {"component": "EventSink", "operation": "Hear", "string": "hello"},
                               {"component": "EventSink", "operation": "Hear", "bool": "true"},
                               {"component": "EventSink", "operation": "Hear", "float": "0.5"},
                               {"component": "EventSink", "operation": "Hear"}])",
                            R"(["B", "A", "A", "B", "A", "B"])", R"(["B/Lamp"])");
  ASSERT_NE(probe, nullptr);
  probe->onFire.Invoke();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"B:3", "A:Lamp", "A:hello", "B:yes", "A:0.500000", "B:-"}));
}

TEST_F(EventListTest, ABrokenCallIsAnErrorAndTheRestRun) {
  struct Case {
    const char* call;
    const char* error;
  };
  for (const Case c : {Case{R"({"component": "EventSink", "operation": "Shout"})", "no such operation"},
                       Case{R"({"component": "Missing", "operation": "Hear"})", "no such operation"},
                       Case{R"({"component": "EventSink", "operation": "Hear", "int": "x3"})", "no whole number"},
                       Case{R"({"component": "EventSink", "operation": "Hear", "argument": "object"})",
                            "object argument is missing"}}) {
    // Cleared before Build, so the error counts whether it is logged while reading the document or
    // while invoking.
    log.Clear();
    Heard().clear();
    // The broken call comes first and aims at A, the good one aims at B. "B:1" as the whole record
    // therefore shows both that the first did not run and that the second still did.
    EventProbe* probe = Build(std::string("[") + c.call + R"(, {"component": "EventSink", "operation": "Hear", "int": "1"}])",
                              R"(["A", "B"])", "[]");
    ASSERT_NE(probe, nullptr);
    probe->onFire.Invoke("probe");
    EXPECT_TRUE(log.ContainsSubstring(c.error)) << c.call;
    EXPECT_EQ(Heard(), (std::vector<std::string>{"B:1"})) << c.call;
  }
}

TEST_F(EventListTest, ATargetDestroyedSinceIsAnErrorForItsCallOnly) {
  EventProbe* probe = Build(R"([{"component": "EventSink", "operation": "Hear", "int": "1"},
                               {"component": "EventSink", "operation": "Hear", "int": "2"}])",
                            R"(["A", "B"])", "[]");
  ASSERT_NE(probe, nullptr);
  engine::Object::Destroy(engine::GameObject::Find("A"));
  // Lets a frame pass so that the destruction has taken effect before the calls run.
  RunFrames(1);
  probe->onFire.Invoke("probe");
  EXPECT_TRUE(log.ContainsSubstring("target object is missing"));
  EXPECT_EQ(Heard(), (std::vector<std::string>{"B:2"}));
}

TEST_F(EventListTest, TheObjectItselfCanBeShownAndListenersRunAfterTheCalls) {
  // "GameObject" as the component name addresses the target object itself, so no component is
  // looked up on Lamp.
  EventProbe* probe = Build(R"([{"component": "GameObject", "operation": "SetActive", "bool": "false"}])", R"(["B/Lamp"])",
                            "[]");
  ASSERT_NE(probe, nullptr);
  bool heard = false;
  // Find passes over inactive objects, so a null result inside the listener means that
  // SetActive(false) has already run.
  probe->onFire.AddListener([&] { heard = engine::GameObject::Find("Lamp") == nullptr; });
  probe->onFire.Invoke();
  EXPECT_TRUE(heard);
}

}  // namespace
