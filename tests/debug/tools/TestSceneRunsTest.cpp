// The shipped development test scenes played through the game's own start: what each trial
// logs, moves, plays and draws, from the frame its scene's objects are up; the course drawing
// pressed by the driver through the right hand's pointer; and the scenes being what their
// tool writes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "debug/harness/PlanHarness.h"
#include "debug/tools/TestCurveDebug.h"
#include "debug/tools/TestItem.h"
#include "debug/tools/TestObjectSearch.h"
#include "debug/tools/TestParticle.h"
#include "debug/tools/TestRigidbodyManager.h"
#include "debug/tools/TestRotation.h"
#include "debug/tools/TestRunningAfterTheGoalOfPlayer.h"
#include "debug/tools/TestSphericalPoint.h"
#include "debug/tools/TestSuckToTargetPosition.h"
#include "engine/Application.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "tests/debug/tools/DevSceneFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The scene's own object of that name (a clash with an object of another loaded scene fails).
GameObject* Named(const std::string& scene, const char* name) {
  GameObject* go = GameObject::Find(name);
  if (!go) ADD_FAILURE() << scene << " has no \"" << name << "\"";
  else if (!go->scene() || go->scene()->name() != scene)
    ADD_FAILURE() << "\"" << name << "\" is found in another scene than " << scene;
  return go;
}

class TestSceneRun : public testing_support::DevSceneFixture {
 protected:
  // Starts the game on the scene and returns as soon as its objects are up (the scene change
  // itself goes on for a few seconds more), so the trials can be watched from their start.
  void Begin(const std::string& name, const char* firstObject) {
    ASSERT_NO_FATAL_FAILURE(StartGameOn(name));
    ASSERT_TRUE(RunUntil([&] { return GameObject::Find(firstObject) != nullptr; }, 72 * 20)) << Errors();
    // One frame for the scene's components to start.
    RunFrames(1);
    scene = name;
  }
  // The number after the prefix in the first log line that starts with it.
  float Logged(const std::string& prefix) {
    for (const auto& line : log.Texts())
      if (line.rfind(prefix, 0) == 0) return std::stof(line.substr(prefix.size()));
    ADD_FAILURE() << "no log line starts with " << prefix;
    return NAN;
  }
  static int Copies() {
    int n = 0;
    for (engine::MeshRenderer* r : engine::FindObjectsOfType<engine::MeshRenderer>())
      n += r->gameObject()->name() == "PointSphere (Clone)";
    return n;
  }
  std::string scene;
};

TEST_F(TestSceneRun, TheGeometryTrialsLogTheirReadingsAndPlaceTheirObjects) {
  Begin("DevTestGeometry", "AngleOfTarget");
  // The cube faces 30 degrees right and the sphere lies 45 degrees right.
  EXPECT_NEAR(Logged("テスト："), 15.0f, 1e-3);
  // The cylinder hangs 1 unit right of the sphere at (4, 1, 8); the cube at (3, 1, 6) faces +x.
  for (const char* line : {"ううう1：(1.00, 0.00, 0.00)", "ううう2：(-2.00, 0.00, 2.00)", "ううう3：(5.00, 1.00, 8.00)",
                           "ううう4：(3.00, 1.00, 5.00)", "あいうえお"})
    EXPECT_TRUE(log.Contains(line)) << line;
  EXPECT_NE(Named(scene, "RigidbodyPlayer")->GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_NE(engine::FindObjectOfType<TestItem>(), nullptr);

  // The enemy stands ahead right and a little above the player, every frame.
  const Vector3 a = Named(scene, "CubeA")->transform()->position(), b = Named(scene, "CubeB")->transform()->position();
  const Vector3 p = Named(scene, "CylinderP")->transform()->position();
  Named(scene, "Enemy");
  log.Clear();
  const int before = Copies();
  RunFrames(10);
  int vertical = 0, right = 0;
  for (const auto& l : log.Texts()) {
    vertical += l.rfind("verticalAngle：", 0) == 0;
    right += l == "方向：右";
  }
  EXPECT_EQ(vertical, 10);
  EXPECT_EQ(right, 10);
  EXPECT_NEAR(Logged("horizontalAngle："), 63.435f, 1e-3);

  // The sphere stands on the cubes' line, square below the cylinder.
  const Vector3 h = Named(scene, "SphereH")->transform()->position();
  EXPECT_NEAR(Vector3::Cross(h - a, b - a).magnitude(), 0.0f, 1e-3);
  EXPECT_NEAR(Vector3::Dot(p - h, b - a), 0.0f, 1e-3);
  EXPECT_GT((p - h).magnitude(), 1.0f);

  // One more point a frame, each 5 units out and at most 60 degrees each way off the centre's
  // forward direction (75.5 degrees off it at the corners).
  EXPECT_EQ(Copies(), before + 10);
  const engine::Transform* center = Named(scene, "CenterCube")->transform();
  for (engine::MeshRenderer* r : engine::FindObjectsOfType<engine::MeshRenderer>()) {
    if (r->gameObject()->name() != "PointSphere (Clone)") continue;
    const Vector3 offset = r->transform()->position() - center->position();
    EXPECT_NEAR(offset.magnitude(), TestSphericalPoint::kRadius, 1e-3);
    EXPECT_LE(Vector3::Angle(center->forward(), offset), 75.6f);
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << Errors();
}

TEST_F(TestSceneRun, ThePathSearchTakesTheCheapestWayOverTheStoredLinks) {
  Begin("DevTestPathFinding", "PathFinding");
  // Start, B, A, C, Goal costs 7; the fewer links of Start, A, C, Goal cost 8.
  for (const char* line : {"Start", "Goal", "Has been done to search path.(パスを検索するために行われました。)", "6",
                           "ゴールノードの名前：Goal", "Goal -> C -> A -> B -> Start ->  Start"})
    EXPECT_TRUE(log.Contains(line)) << line;
  EXPECT_FLOAT_EQ(Logged("Shoten cost is "), 7.0f);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << Errors();
}

TEST_F(TestSceneRun, TheWarpHoldsTheFallingBodyAndLetsItOutOfTheGateAtItsSpeed) {
  Begin("DevTestWarpAndTurn", "WarpTrial");
  auto* trial = engine::FindObjectOfType<TestRigidbodyManager>();
  ASSERT_NE(trial, nullptr);
  ASSERT_TRUE(trial->player && trial->warpExit);
  engine::Rigidbody* body = trial->player.get();
  const engine::Transform* exit = Named(scene, "WarpExit")->transform();

  ASSERT_TRUE(RunUntil([&] { return trial->isWarping; }, 72));
  EXPECT_NEAR(trial->time, TestRigidbodyManager::kWarpStart, 1.5 / 72);
  // Half a second of free fall.
  EXPECT_NEAR(trial->speed, 9.81f * 0.5f, 0.4f);
  const Vector3 held = body->transform()->position();
  float drift = 0.0f;
  ASSERT_TRUE(RunUntil([&] {
    if (!trial->isWarped) drift = std::max(drift, Vector3::Distance(body->transform()->position(), held));
    return trial->isWarped;
  }, 72 * 2));
  EXPECT_LT(drift, 0.5f) << "a free fall would have gone 18 m";
  EXPECT_NEAR(trial->time, TestRigidbodyManager::kWarpEnd, 1.5 / 72);
  EXPECT_EQ(body->transform()->position(), exit->position());
  EXPECT_NEAR(Vector3::Distance(body->velocity, exit->forward() * trial->speed), 0.0f, 1e-4);
  EXPECT_NEAR(Vector3::Angle(body->transform()->forward(), exit->forward()), 0.0f, 1e-2);
  // Out of the gate it flies on (and falls again).
  RunSeconds(0.5);
  EXPECT_NEAR(body->transform()->position().x - exit->position().x, trial->speed * 0.5f, 0.2f);
  EXPECT_LT(body->transform()->position().y, exit->position().y);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << Errors();
}

TEST_F(TestSceneRun, TheTurningCubeTurnsADegreeAFrameAboutItsOwnX) {
  Begin("DevTestWarpAndTurn", "Rotation");
  EXPECT_TRUE(log.Contains("PositionTest：(0.00, 0.60, 0.80)"));
  const engine::Transform* cube = Named(scene, "Cube1")->transform();
  const engine::Transform* sphere = Named(scene, "Sphere1")->transform();
  EXPECT_NEAR(Vector3::Distance(sphere->position(), Vector3{-4, 7, 14}), 0.0f, 1e-4);
  const engine::Quaternion before = cube->rotation();
  const Vector3 facing = cube->forward();
  RunFrames(30);
  EXPECT_NEAR(engine::Quaternion::Angle(before, cube->rotation()), 30.0f, 1e-2);
  // About its own x: the right side stays, the front dips.
  EXPECT_NEAR(Vector3::Angle(cube->right(), Vector3::right()), 0.0f, 1e-2);
  EXPECT_NEAR(Vector3::Angle(facing, cube->forward()), 30.0f, 1e-2);
  EXPECT_NEAR(cube->forward().x, 0.0f, 1e-4);
  EXPECT_LT(cube->forward().y, facing.y);
}

TEST_F(TestSceneRun, TheCubeClosesInEverMoreSlowlyAndThePullEndsNearItsTarget) {
  Begin("DevTestPull", "SuckToTarget");
  EXPECT_TRUE(log.Contains("PositionTest：(0.00, 0.00, 1.00)"));
  const engine::Transform* cube = Named(scene, "Cube1")->transform();
  const engine::Transform* sphere = Named(scene, "Sphere1")->transform();
  const float start = Vector3::Distance(cube->position(), sphere->position());
  ASSERT_GT(start, 5.0f);
  RunSeconds(1.0);
  const float after = Vector3::Distance(cube->position(), sphere->position());
  // Each frame keeps (1 - 1/72) of the distance.
  EXPECT_NEAR(after / start, std::pow(1.0f - 1.0f / 72.0f, 72.0f), 1e-3);
  EXPECT_NEAR(cube->position().x, -4.0f, 1e-4);
  EXPECT_NEAR(cube->position().y, 1.0f, 1e-4);
  RunSeconds(3.0);
  EXPECT_LT(cube->position().z, sphere->position().z) << "it never passes the sphere";

  auto* pull = engine::FindObjectOfType<TestRunningAfterTheGoalOfPlayer>();
  ASSERT_TRUE(pull && pull->runningAfterTheGoal);
  const engine::Transform* player = Named(scene, "Player")->transform();
  const engine::Transform* target = Named(scene, "TargetPoint")->transform();
  EXPECT_TRUE(RunUntil([&] { return pull->runningAfterTheGoal->isEnd; }, 72 * 10));
  EXPECT_LT(Vector3::Distance(player->position(), target->position()), RunningAfterTheGoal::kEndDistance);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << Errors();
}

TEST_F(TestSceneRun, TheEffectsPlayAndTheGhostShrinksOnTheirTimetable) {
  Begin("DevTestEffects", "ParticleTrial");
  auto* trial = engine::FindObjectOfType<TestParticle>();
  ASSERT_TRUE(trial && trial->ghost && trial->effect);
  EXPECT_EQ(trial->ghost.get(), Named(scene, "PF_SinglePlayBattleGhostTypeFollow"));
  auto* sample = Named(scene, "SampleEffect")->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(sample, nullptr);
  ASSERT_TRUE(log.Contains("1"));
  const double start = engine::Time::time();
  struct Moment {
    double at;  // seconds after the scene's start
    bool skullPlays, sampleEmits;
    float ghostScale;
    const char* lastSampleLine;
  };
  const Moment moments[] = {
      {0.5, false, false, 1, "1"}, {1.3, true, true, 1, "2"}, {1.85, true, false, 1, "3"},
      {2.5, false, false, 0, "3"}, {3.5, false, false, 1, "3"}, {4.3, true, false, 1, "3"},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.at);
    ASSERT_TRUE(RunUntil([&] { return engine::Time::time() - start >= m.at; }));
    EXPECT_EQ(trial->effect->isPlaying(), m.skullPlays);
    EXPECT_EQ(sample->isEmitting(), m.sampleEmits);
    EXPECT_EQ(trial->ghost->transform()->localScale(), Vector3::one() * m.ghostScale);
    std::string last;
    for (const auto& l : log.Texts())
      if (l == "1" || l == "2" || l == "3") last = l;
    EXPECT_EQ(last, m.lastSampleLine);
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << Errors();
}

class TestSceneCourse : public testing_support::PlanFixture {
 protected:
  std::vector<engine::LineRenderer*> Segments() {
    std::vector<engine::LineRenderer*> out;
    for (auto* l : engine::FindObjectsOfType<engine::LineRenderer>())
      if (l->gameObject()->name() == "Line") out.push_back(l);
    return out;
  }
  static engine::Color StoredColor(const char* path) {
    std::ifstream in(engine::Application::AssetsPath() / (std::string(path) + ".json"));
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("color")) return engine::Color::clear();
    const auto c = doc["color"].get<std::vector<float>>();
    return c.size() == 4 ? engine::Color{c[0], c[1], c[2], c[3]} : engine::Color::clear();
  }
};

TEST_F(TestSceneCourse, PressingTheButtonJoinsTheFirstThreePassPointsInRed) {
  StartAt({"DevTestCourse"});
  EXPECT_TRUE(Segments().empty());
  const auto run = Play("press name CurveButton\n", 30);
  ASSERT_TRUE(run.ok()) << run;
  GameObject* generator = GameObject::Find(TestCurveDebug::GeneratorName);
  ASSERT_NE(generator, nullptr);
  ASSERT_EQ(generator->transform()->childCount(), 6);
  int from = 0;
  for (engine::Transform* child : generator->transform()->children()) {
    const int at = log.IndexOf("passPoint.name：" + child->gameObject()->name(), from);
    EXPECT_GE(at, from) << child->gameObject()->name() << " is not logged in child order";
    from = at < 0 ? from : at + 1;
  }
  const auto segments = Segments();
  ASSERT_EQ(segments.size(), 2u);
  const engine::Color red = StoredColor(TestCurveDebug::RedMaterialPath);
  EXPECT_GT(red.r, 0.8f);
  EXPECT_LT(red.g + red.b, 0.5f);
  for (int i = 0; i < 2; ++i) {
    const engine::LineRenderer* line = segments[static_cast<size_t>(i)];
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(0), generator->transform()->GetChild(i)->position());
    EXPECT_EQ(line->GetPosition(1), generator->transform()->GetChild(i + 1)->position());
    EXPECT_EQ(line->startWidth, 1.0f);
    ASSERT_NE(line->sharedMaterial(), nullptr);
    EXPECT_EQ(line->sharedMaterial()->name(), "MAT_CurveDebugRed");
    EXPECT_EQ(line->sharedMaterial()->color(), red);
  }
  // The blue material is loaded beside the red one: a missing one would be an error here.
  EXPECT_NE(StoredColor(TestCurveDebug::BlueMaterialPath), engine::Color::clear());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << testing::PrintToString(run.log);
}

TEST_F(TestSceneCourse, FewerThanThreePassPointsAreNamedAndNothingIsDrawn) {
  StartAt({"DevTestCourse"});
  GameObject* generator = GameObject::Find(TestCurveDebug::GeneratorName);
  ASSERT_NE(generator, nullptr);
  while (generator->transform()->childCount() > 2)
    engine::Object::DestroyImmediate(generator->transform()->GetChild(2)->gameObject());
  const auto run = Play("press name CurveButton\n", 30);
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("passPoint.name：PassPoint_02"));
  EXPECT_TRUE(run.Logged("TestCurveDebug: \"CPUPassPointGenerator\" holds 2 pass points; the segments need three"));
  EXPECT_TRUE(Segments().empty());
}

TEST(TestSceneFiles, TheTestScenesAndMaterialsAreWhatTheirToolWrites) {
  if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not available";
  const auto tool = engine::Application::AssetsPath().parent_path() / "tools" / "test_scenes.py";
  const std::string command = "python3 \"" + tool.string() + "\" --check";
  EXPECT_EQ(std::system(command.c_str()), 0) << command << ": regenerate and commit the files it lists";
}

}  // namespace
