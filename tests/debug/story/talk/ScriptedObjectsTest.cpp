// Scripted scene objects in a shipped talk scene, started by rows of the test's own: a timeline
// that holds its row whatever the trigger does, the end of an object before the next row's
// staging, an object that advances the talk itself, and a timeline bound to a character.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Find.h"
#include "engine/vr/VRRuntime.h"
#include "story/talk/TalkActiveObjectOneshotEvent.h"
#include "story/talk/TalkManager.h"
#include "story/talk/TalkTimelineCharaBinder.h"
#include "debug/story/talk/TalkTestRows.h"
#include "tests/debug/story/talk/LoadedTalk.h"

namespace {

using Talk::TalkActiveObjectOneshotEvent;
using Talk::TalkManager;
using Talk::TalkScriptData;

class ScriptedObjectsTest : public story_testing::TalkScene {
 protected:
  // A line of Mirt's at stand point 1; its text is "r" and its id.
  static TalkDataControl Line(int id, std::string object = {}) { return talk_test::MirtLine(id, id, std::move(object)); }
  // An object "Show" whose start plays a timeline of `seconds` that holds the row.
  TalkActiveObjectOneshotEvent* TimelineObject(float seconds) {
    auto* go = engine::GameObject::Create("Show");
    auto* timeline = engine::GameObject::Create("Timeline", go->transform());
    director = timeline->AddComponent<engine::PlayableDirector>();
    director->duration = seconds;
    auto* event = go->AddComponent<TalkActiveObjectOneshotEvent>();
    event->onPlayEvents.Add(timeline, "PlayableDirector", "Play");
    event->onPlayEvents.Add(go, "TalkActiveObjectOneshotEvent", "SetBlockerTimeline", engine::EventArgument::Kind::Object,
                            "", timeline);
    event->onDisabledEvents.AddListener([] { engine::Debug::Log("test: the show ends"); });
    return event;
  }
  bool Shown(const std::string& text) const { return log.Contains("SetNewData Text:" + text); }
  int IndexOf(const std::string& text, int from = 0) const { return log.IndexOf(text, from); }
  engine::PlayableDirector* director = nullptr;
};

TEST_F(ScriptedObjectsTest, ATimelineHoldsItsRowWhateverTheTriggerDoes) {
  UseScript({Line(10, "Show"), Line(20)});
  OpenTalk();
  TimelineObject(4.0f);
  ASSERT_TRUE(RunUntil([&] { return Shown("r10"); }, 72 * 5));
  EXPECT_EQ(director->state(), engine::PlayState::Playing);
  for (double at : {1.6, 2.5, 3.4}) {
    RunSeconds(at - director->time());
    PullTrigger();
    EXPECT_FALSE(Shown("r20")) << at;
  }
  ASSERT_TRUE(RunUntil([&] { return director->state() != engine::PlayState::Playing; }, 72 * 2));
  RunFrames(1);
  PullTrigger();
  EXPECT_TRUE(Shown("r20"));
}

TEST_F(ScriptedObjectsTest, TheNextRowEndsTheObjectBeforeItsStaging) {
  UseScript({Line(10, "Show"), Line(20)});
  OpenTalk();
  TimelineObject(0.5f);
  ASSERT_TRUE(RunUntil([&] { return Shown("r10"); }, 72 * 5));
  RunSeconds(2.0);
  const int from = static_cast<int>(log.Lines().size());
  PullTrigger();
  ASSERT_TRUE(Shown("r20"));
  const int ended = IndexOf("test: the show ends", from);
  const int staged = IndexOf("Adv_SetFace", from);
  ASSERT_GE(ended, 0);
  ASSERT_GE(staged, 0);
  EXPECT_LT(ended, staged);
}

TEST_F(ScriptedObjectsTest, AnObjectThatAdvancesOnTheLastRowLeavesOnce) {
  UseScript({Line(10), Line(20, "Show")});
  OpenTalk();
  TalkActiveObjectOneshotEvent* show = TimelineObject(10.0f);
  ASSERT_TRUE(RunUntil([&] { return Shown("r10"); }, 72 * 5));
  RunSeconds(2.0);
  PullTrigger();
  ASSERT_TRUE(Shown("r20"));
  const auto before = static_cast<std::ptrdiff_t>(log.Lines().size());
  show->AutoNextEvent();
  show->AutoNextEvent();
  EXPECT_TRUE(talk->isLeaving);
  const auto lines = log.Texts();
  EXPECT_EQ(std::count(lines.begin() + before, lines.end(), "MasterSceneLoad 開始"), 1);
}

TEST_F(ScriptedObjectsTest, AnObjectWithoutItsComponentIsReportedAndTheRowGoesOn) {
  UseScript({Line(10, "Plain"), Line(20)});
  OpenTalk();
  engine::GameObject::Create("Plain");
  ASSERT_TRUE(RunUntil([&] { return Shown("r10"); }, 72 * 5));
  EXPECT_TRUE(log.Contains("ActiveObjectの参照に失敗"));
  RunSeconds(2.0);
  PullTrigger();
  EXPECT_TRUE(Shown("r20"));
}

TEST_F(ScriptedObjectsTest, TheBinderBindsTheTrackNamedAfterTheCharacter) {
  UseScript({Line(10)});
  OpenTalk();
  auto* go = engine::GameObject::Create("Scene");
  auto* d = go->AddComponent<engine::PlayableDirector>();
  d->trackNames = {"3", "5"};
  d->trackKinds = {"Animation", "Animation"};
  auto* binder = go->AddComponent<Talk::TalkTimelineCharaBinder>();
  RunFrames(1);
  EXPECT_TRUE(binder->SetBind(3));
  engine::GameObject* orvy = talk->GetCharacterByID(3);
  ASSERT_NE(d->GetGenericBinding("3"), nullptr);
  EXPECT_EQ(d->GetGenericBinding("3"), orvy->GetComponentInChildren<engine::Animator>(true)->gameObject());
  EXPECT_EQ(d->GetGenericBinding("5"), nullptr);
  // A character whose track the timeline lacks: an error, nothing bound.
  EXPECT_FALSE(binder->SetBind(7));
  EXPECT_TRUE(log.ContainsSubstring("has no track 7"));
  EXPECT_EQ(d->GetGenericBinding("5"), nullptr);
}

}  // namespace
