/*
 * Covers the curve and the animator on their own. The curve tests need no engine and evaluate keys
 * directly, from code or from JSON. The animator tests use the fixture, since they create objects
 * and run frames to see which clock moves the playback time.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "support/EngineFixture.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurveTest, FlatKeysGiveASmoothStepBetweenValues) {
  AnimationCurve curve{Keyframe(0, 0), Keyframe(0.5f, 0.25f), Keyframe(1, 0)};
  struct Case {
    float t, v;
  };
  // Between flat keys the Hermite segment is a smooth step: 0.25 × (3u² - 2u³).
  for (Case c : {Case{-1, 0}, Case{0, 0}, Case{0.25f, 0.125f}, Case{0.5f, 0.25f}, Case{0.75f, 0.125f},
                 Case{1, 0}, Case{2, 0}, Case{0.125f, 0.25f * (3 * 0.0625f - 2 * 0.015625f)}})
    EXPECT_NEAR(curve.Evaluate(c.t), c.v, 1e-6f) << c.t;
  // Flat at every key.
  EXPECT_NEAR(curve.Evaluate(0.5001f) - curve.Evaluate(0.5f), 0.0f, 1e-6f);
}

TEST(AnimationCurveTest, TangentsShapeTheSegment) {
  AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
  for (float t : {0.0f, 0.3f, 1.0f, 1.7f, 2.0f}) EXPECT_NEAR(line.Evaluate(t), 2 * t, 1e-5f);
  // No keys give 0, a single key gives its value at any time, and keys handed over out of order
  // are sorted by time.
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0.0f);
  EXPECT_FLOAT_EQ(AnimationCurve{Keyframe(1, 7)}.Evaluate(0), 7.0f);
  AnimationCurve unsorted{Keyframe(1, 1), Keyframe(0, 0)};
  EXPECT_FLOAT_EQ(unsorted.keys().front().time, 0.0f);
}

TEST(AnimationCurveTest, StoredFormsReadBack) {
  AnimationCurve c;
  // A key may be a pair of time and value, four numbers that add the in and out tangents, or an
  // object with named fields.
  from_json(nlohmann::json::parse(R"([[0,0],[1,2,0.5,0.5],{"time":2,"value":1}])"), c);
  ASSERT_EQ(c.length(), 3);
  EXPECT_FLOAT_EQ(c.keys()[1].outTangent, 0.5f);
  nlohmann::json j;
  to_json(j, c);
  AnimationCurve back;
  from_json(j, back);
  // 1.5 lies between two keys, so a tangent lost on the way through JSON would change the value.
  EXPECT_FLOAT_EQ(back.Evaluate(1.5f), c.Evaluate(1.5f));
  // A key without a value and a document that is not a list are both refused by throwing.
  EXPECT_THROW(from_json(nlohmann::json::parse(R"([[0]])"), c), std::exception);
  EXPECT_THROW(from_json(nlohmann::json::parse(R"({"a":1})"), c), std::exception);
}

class AnimatorTest : public testing_support::EngineFixture {};

TEST_F(AnimatorTest, ParametersKeepTheirKinds) {
  auto* a = engine::GameObject::Create("A")->AddComponent<engine::Animator>();
  a->SetBool("isOpen", true);
  a->SetInteger("State", 2);
  a->SetFloat("Speed", 0.5f);
  a->SetTrigger("isTriggerOpen");
  a->SetTrigger("isTriggerOpen");
  EXPECT_TRUE(a->GetBool("isOpen"));
  EXPECT_FALSE(a->GetBool("missing"));
  EXPECT_EQ(a->GetInteger("State"), 2);
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.5f);
  EXPECT_TRUE(a->IsTriggerSet("isTriggerOpen"));
  EXPECT_EQ(a->TriggerCount("isTriggerOpen"), 2);
  // One reset clears the trigger although it was set twice.
  a->ResetTrigger("isTriggerOpen");
  EXPECT_FALSE(a->IsTriggerSet("isTriggerOpen"));
  EXPECT_EQ(a->updateMode, engine::AnimatorUpdateMode::Normal);
}

TEST_F(AnimatorTest, PlaysOnScaledOrUnscaledTime) {
  auto* scaled = engine::GameObject::Create("A")->AddComponent<engine::Animator>();
  auto* unscaled = engine::GameObject::Create("B")->AddComponent<engine::Animator>();
  unscaled->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
  engine::Time::SetTimeScale(0);
  // 72 frames make one second of unscaled time.
  RunFrames(72);
  EXPECT_DOUBLE_EQ(scaled->playbackTime(), 0.0);
  EXPECT_NEAR(unscaled->playbackTime(), 1.0, 1e-4);
  engine::Time::SetTimeScale(1);
  // Disabled, so that frames do not step it as well. The manual step then gives 0.25 × 2 = 0.5.
  scaled->SetEnabled(false);
  scaled->speed = 2;
  scaled->Update(0.25f);  // stepped by its owner
  EXPECT_NEAR(scaled->playbackTime(), 0.5, 1e-6);
}

}  // namespace
