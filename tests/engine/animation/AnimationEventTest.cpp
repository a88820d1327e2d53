#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "support/EngineFixture.h"

namespace {

struct Recorder : engine::Component, engine::AnimationEventReceiver {
  std::vector<std::string> heard;
  std::string hideOn;
  void OnAnimationEvent(const std::string& name) override {
    heard.push_back(name);
    if (name == hideOn) gameObject()->SetActive(false);
  }
};

class AnimationEventTest : public testing_support::EngineFixture {
 protected:
  engine::Animator* MakeBoard(Recorder** rec) {
    auto* go = engine::GameObject::Create("Board");
    auto* a = go->AddComponent<engine::Animator>();
    a->stateLengths["Count"] = 4;
    // Out of order on purpose: they must come in time order.
    a->clipEvents["Count"] = {{3.0f, "Last"}, {0.0f, "Zero"}, {1.0f, "One"}, {2.0f, "Two"}, {3.5f, "End"}};
    *rec = go->AddComponent<Recorder>();
    return a;
  }
};

TEST_F(AnimationEventTest, EventsFireInTimeOrderAndOnceEach) {
  Recorder* rec;
  auto* a = MakeBoard(&rec);
  a->Play("Count");
  struct Step {
    float dt;
    std::vector<std::string> after;
  };
  for (const Step& s : std::vector<Step>{
           {0.0f, {"Zero"}},  // an event at 0 fires on the first update
           {0.5f, {"Zero"}},
           {0.5f, {"Zero", "One"}},  // exactly on its time
           {0.0f, {"Zero", "One"}},  // never twice
           {2.6f, {"Zero", "One", "Two", "Last", "End"}},  // one frame skips over three
           {5.0f, {"Zero", "One", "Two", "Last", "End"}},
       }) {
    a->Update(s.dt);
    EXPECT_EQ(rec->heard, s.after) << "after " << a->playbackTime();
  }
  // Playing the state again raises its events again.
  rec->heard.clear();
  a->Play("Count");
  a->Update(1.0f);
  EXPECT_EQ(rec->heard, (std::vector<std::string>{"Zero", "One"}));
}

TEST_F(AnimationEventTest, SpeedScalesClipTimeAndAHiddenObjectHearsNoMore) {
  Recorder* rec;
  auto* a = MakeBoard(&rec);
  a->speed = 2;
  a->Play("Count");
  a->Update(0.75f);  // 1.5 s of clip
  EXPECT_EQ(rec->heard, (std::vector<std::string>{"Zero", "One"}));
  rec->hideOn = "Two";
  a->Update(1.0f);  // over Two, Last and End in one frame; Two hides the board
  EXPECT_EQ(rec->heard, (std::vector<std::string>{"Zero", "One", "Two"}));
}

TEST_F(AnimationEventTest, PlayOnEnableRestartsTheClipAndEventsReadFromData) {
  auto* go = engine::GameObject::Create("Board");
  go->SetActive(false);
  auto* a = go->AddComponent<engine::Animator>();
  auto* rec = go->AddComponent<Recorder>();
  engine::Json j = engine::Json::parse(
      R"({"playOnEnable":"Count","stateLengths":{"Count":2},"clipEvents":{"Count":[{"time":1,"functionName":"Go"}]}})");
  engine::Archive ar(j, engine::Archive::Mode::Read, nullptr, "Animator");
  a->Fields(ar);
  go->SetActive(true);
  EXPECT_EQ(a->CurrentStateName(), "Count");
  a->Update(1.0f);
  EXPECT_EQ(rec->heard, std::vector<std::string>{"Go"});
}

}  // namespace
