// Curves of an animator's clip drive its parts over the state's time: which part is shown, a
// sprite's alpha, a scale; they are read from documents and survive a copy.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;

// A board whose three parts each show for one second, a pop of scale and a fade at its end.
constexpr const char* kBoard = R"({
  "playOnEnable": "Count", "stateLengths": {"Count": 3.5},
  "clipCurves": {"Count": [
    {"path": "A", "property": "active", "curve": [[0, 0], [0.5, 1], [1.5, 0]]},
    {"path": "B", "property": "active", "curve": [[0, 0], [1.5, 1], [2.5, 0]]},
    {"path": "Row/C", "property": "active", "curve": [[0, 0], [2.5, 1], [3.5, 0]]},
    {"path": "A", "property": "scale", "curve": [[0.5, 2], [0.7, 1]]},
    {"path": "A", "property": "alpha", "curve": [[1.2, 1], [1.5, 0]]},
    {"path": "Row/C", "property": "scale.y", "curve": [[2.5, 1], [3.5, 3, 2, 2]]}
  ]}})";

class ClipCurvesTest : public testing_support::EngineFixture {
 protected:
  GameObject* MakeBoard(const char* animator = kBoard) {
    GameObject* board = GameObject::Create("Board");
    board->SetActive(false);
    auto part = [&](const char* name, GameObject* parent) {
      GameObject* go = GameObject::Create(name);
      go->transform()->SetParent(parent->transform(), false);
      go->AddComponent<engine::SpriteRenderer>();
      return go;
    };
    part("A", board);
    part("B", board);
    part("C", part("Row", board));
    auto* a = board->AddComponent<engine::Animator>();
    engine::Json j = engine::Json::parse(animator);
    engine::Archive ar(j, engine::Archive::Mode::Read, nullptr, "Animator");
    a->Fields(ar);
    return board;
  }
  static std::string Shown(GameObject* board) {
    std::string out;
    for (const char* path : {"A", "B", "Row/C"})
      if (board->transform()->Find(path)->gameObject()->activeInHierarchy()) out += path;
    return out;
  }
  static engine::Transform* Part(GameObject* board, const char* path) { return board->transform()->Find(path); }
};

TEST_F(ClipCurvesTest, EachPartShowsOnlyInItsSecondFromTheFrameTheBoardIsShown) {
  // A copy reads as the original: the curves go through the object's stored fields.
  GameObject* board = engine::Instantiate(MakeBoard());
  board->SetActive(true);
  // Posed on the frame it is shown, before any update: nothing yet.
  EXPECT_EQ(Shown(board), "");
  struct Step {
    double at;
    const char* shown;
  } steps[] = {{0.25, ""}, {0.6, "A"}, {1.4, "A"}, {1.6, "B"}, {2.4, "B"}, {2.6, "Row/C"}, {3.4, "Row/C"}, {4.0, ""}};
  double now = 0;
  for (const Step& s : steps) {
    RunSeconds(s.at - now);
    now = s.at;
    EXPECT_EQ(Shown(board), s.shown) << "at " << s.at << " s";
  }
  // Shown again: the clip starts over.
  board->SetActive(false);
  board->SetActive(true);
  RunSeconds(0.6);
  EXPECT_EQ(Shown(board), "A");
}

TEST_F(ClipCurvesTest, ScaleAndAlphaFollowTheirCurvesAndHoldOutsideTheirKeys) {
  GameObject* board = MakeBoard();
  auto* a = board->GetComponent<engine::Animator>();
  a->Play("Count");
  auto alpha = [&] { return Part(board, "A")->gameObject()->GetComponent<engine::SpriteRenderer>()->color.a; };
  EXPECT_FLOAT_EQ(Part(board, "A")->localScale().x, 2.0f) << "held before the first key";
  a->Update(0.6f);
  EXPECT_GT(Part(board, "A")->localScale().x, 1.0f);
  EXPECT_LT(Part(board, "A")->localScale().x, 2.0f);
  EXPECT_EQ(Part(board, "A")->localScale().x, Part(board, "A")->localScale().z);
  a->Update(0.6f);  // 1.2 s
  EXPECT_FLOAT_EQ(Part(board, "A")->localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(alpha(), 1.0f);
  a->Update(0.15f);  // 1.35 s: half way through the fade
  EXPECT_NEAR(alpha(), 0.5f, 0.02f);
  a->Update(2.0f);  // 3.35 s
  EXPECT_FLOAT_EQ(alpha(), 0.0f);
  // One axis alone, with the key's own tangents: the other axes keep theirs.
  const engine::Vector3 c = Part(board, "Row/C")->localScale();
  EXPECT_GT(c.y, 2.5f);
  EXPECT_LT(c.y, 3.0f);
  EXPECT_FLOAT_EQ(c.x, 1.0f);
  EXPECT_FLOAT_EQ(c.z, 1.0f);
}

TEST_F(ClipCurvesTest, AHeldCurveTakesTheLastKeyAtOrBeforeTheTime) {
  const engine::AnimationCurve curve{{0.5f, 1}, {1.5f, 0}, {1.5f, 2}};
  struct Case {
    float time, held;
  } cases[] = {{0, 1}, {0.5f, 1}, {1.49f, 1}, {1.5f, 2}, {9, 2}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(curve.EvaluateHeld(c.time), c.held) << c.time;
  EXPECT_FLOAT_EQ(engine::AnimationCurve{}.EvaluateHeld(1), 0.0f);
}

TEST_F(ClipCurvesTest, CurvesThatCannotBeAppliedAreNamedAndTheOthersStillPlay) {
  // A part the board lacks, and the board's own switch, which would stop the animator.
  GameObject* board = MakeBoard(R"({"playOnEnable": "Count", "stateLengths": {"Count": 2}, "clipCurves": {"Count": [
      {"path": "Gone", "property": "active", "curve": [[0, 1]]},
      {"path": "", "property": "active", "curve": [[0, 0]]},
      {"path": "B", "property": "active", "curve": [[0, 0], [1, 1]]}]}})");
  board->SetActive(true);
  EXPECT_TRUE(log.Contains("[Animator] Board: the clip Count drives active of \"Gone\", which it does not hold"));
  EXPECT_TRUE(log.Contains("[Animator] Board: the clip Count drives active of the animator's own object, which it cannot switch"));
  const int warnings = log.Count(engine::LogLevel::Warning);
  RunSeconds(1.2);
  EXPECT_TRUE(board->activeSelf());
  EXPECT_EQ(Shown(board), "ABRow/C") << "A and C have no curve; B is switched on at 1 s";
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), warnings) << "named once, not every frame";

  // A property no curve can drive: the clip's curves are refused with the field named.
  log.Clear();
  GameObject* broken = MakeBoard(R"({"clipCurves": {"Count": [{"path": "A", "property": "colour", "curve": [[0, 1]]}]}})");
  EXPECT_TRUE(log.ContainsSubstring("Animator.clipCurves: a clip curve cannot drive \"colour\""));
  EXPECT_TRUE(broken->GetComponent<engine::Animator>()->clipCurves.empty());
}

}  // namespace
