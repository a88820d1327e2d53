// The engine's systems run within their phase in the order the engine declares, whatever the
// order in which they were registered; the game's steps come after them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class EngineSystemOrderTest : public testing_support::EngineFixture {};

TEST_F(EngineSystemOrderTest, TheEnginesOwnSystemsStandInTheirDeclaredPlaces) {
  struct Expect {
    Phase phase;
    std::vector<std::string> systems;  // in this order, before any game step
  };
  const Expect expected[] = {
      {Phase::PlatformInput, {"VRRuntime", "Keyboard", "Network"}}, {Phase::FixedStep, {"physics"}},
      {Phase::Tweens, {"Tweens"}},           {Phase::Routines, {"SpreadsheetReader"}},
      {Phase::AudioDrain, {"audio"}},        {Phase::Render, {"particles", "trails"}},
  };
  for (const Expect& e : expected) {
    std::vector<std::string> names = Engine::StepNames(e.phase);
    ASSERT_GE(names.size(), e.systems.size());
    names.resize(e.systems.size());
    EXPECT_EQ(names, e.systems) << static_cast<int>(e.phase);
  }
}

TEST_F(EngineSystemOrderTest, RegistrationOrderDoesNotDecide) {
  std::vector<std::string> ran;
  auto record = [&](const char* name) { return [&ran, name] { ran.push_back(name); }; };
  // Added backwards: game step first, then the engine systems last to first.
  const int ids[] = {
      Engine::AddSystem(Phase::Timers, "game", record("game")),
      Engine::AddEngineSystem(EngineSystem::Trails, Phase::Timers, "trails", record("trails")),
      Engine::AddEngineSystem(EngineSystem::Particles, Phase::Timers, "particles", record("particles")),
      Engine::AddEngineSystem(EngineSystem::Physics, Phase::Timers, "physics", record("physics")),
      Engine::AddEngineSystem(EngineSystem::VRRuntime, Phase::Timers, "vr", record("vr")),
      Engine::InsertStepFirst(Phase::Timers, "first", record("first")),
  };
  RunFrames(1);
  for (int id : ids) Engine::RemoveSystem(id);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "vr", "physics", "particles", "trails", "game"}));
  RunFrames(1);
  EXPECT_EQ(ran.size(), 6u) << "removed steps no longer run";
}

}  // namespace
