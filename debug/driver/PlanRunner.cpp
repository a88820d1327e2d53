/*
 * Drives a parsed plan from the frame update. Install prepares the race driver and the runner; the
 * first Update puts the simulated person in place and starts the clocks, and from then on an
 * Update ticks steps until one has to wait. A step's result moves the index on, leads through Fail
 * to Finish, or leaves the step for the next frame. Stop reaches the same end from outside, and
 * finished_ keeps later updates from doing anything.
 */
#include "debug/driver/PlanRunner.h"

#include <cstdio>

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "debug/FlightAutopilot.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/vr/VRRuntime.h"

namespace driver {
namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::VRHand;
using engine::VRRuntime;

// A person standing with both hands lowered in front.
void Stand() {
  VRRuntime::SetHeadPose({0.0f, 1.55f, 0.0f}, Quaternion::identity());
  const Vector3 hand = Pointer::kHandPosition;
  VRRuntime::SetControllerPose(VRHand::Right, hand, Quaternion::identity());
  VRRuntime::SetControllerPose(VRHand::Left, {-hand.x, hand.y, hand.z}, Quaternion::identity());
  VRRuntime::ReleaseAll();
}

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", s);
  return buf;
}

}  // namespace

PlanRunner* PlanRunner::Install(Plan plan, Settings settings) {
  FlightAutopilot* pilot = FlightAutopilot::Install(settings.seed);
  pilot->SetEnabled(false);
  engine::GameObject* go = engine::GameObject::Find(kObjectName);
  if (!go) {
    GameManager* gm = GameInstance::GameManager();
    go = engine::GameObject::Create(kObjectName, gm ? gm->transform() : nullptr);
  }
  // Removed before the new one is added, so Find() does not return the runner of an earlier plan.
  if (PlanRunner* old = go->GetComponent<PlanRunner>()) engine::Object::DestroyImmediate(old);
  auto* runner = go->AddComponent<PlanRunner>();
  runner->plan_ = std::move(plan);
  // Must come before settings is moved into the runner, since the move may leave no choices to
  // copy.
  runner->context_.SetChoices(settings.choices);
  runner->context_.SetAutopilot(pilot);
  runner->context_.StartListening();
  runner->settings_ = std::move(settings);
  engine::Debug::Log("driver: plan " + runner->plan_.name + ", " + std::to_string(runner->plan_.lines.size()) + " steps");
  return runner;
}

PlanRunner* PlanRunner::Find() {
  engine::GameObject* go = engine::GameObject::Find(kObjectName);
  return go ? go->GetComponent<PlanRunner>() : nullptr;
}

void PlanRunner::Update() {
  if (finished_) return;
  float dt = engine::Time::unscaledDeltaTime();
  if (!begun_) {
    begun_ = true;
    startTime_ = engine::Time::unscaledTimeAsDouble();
    startWall_ = std::chrono::steady_clock::now();
    Stand();
    if (!plan_.lines.empty()) BeginStep(0);
  }
  // A step that finishes lets the next one start in the same frame.
  while (index_ < plan_.lines.size()) {
    PlanLine& line = plan_.lines[index_];
    context_.AddTime(dt);
    // The frame's time goes to one step: in a 0.02 s frame the step that finishes gets 0.02 and
    // the one that starts after it gets 0.
    dt = 0.0f;
    const Status status = line.step->Tick(context_);
    if (status == Status::Running) {
      // A step that waits for something that never comes would hold the run until --seconds.
      if (!line.step->Endless() && engine::Time::unscaledTimeAsDouble() - stepStart_ > kStepLimitSeconds)
        Fail(line, "the step did not end within " + Seconds(kStepLimitSeconds) + " s of game time");
      return;
    }
    if (status == Status::Failed) {
      Fail(line, context_.failure().empty() ? "the step failed" : context_.failure());
      return;
    }
    const std::string report = line.step->Report();
    context_.Log(report.empty() ? line.text : report);
    ++done_;
    if (++index_ < plan_.lines.size()) BeginStep(index_);
  }
  Finish();
}

void PlanRunner::BeginStep(size_t index) {
  // This mark is kept apart from the context's clock: RestartStep sets that one to zero, so this
  // one bounds the whole of a step that plays others.
  stepStart_ = engine::Time::unscaledTimeAsDouble();
  const bool nextInRace = index + 1 < plan_.lines.size() && plan_.lines[index + 1].step->InRace();
  context_.BeginStep(plan_.lines[index].number, nextInRace);
}

void PlanRunner::Stop(const std::string& why) {
  if (finished_) return;
  // An endless step has no end of its own, so cutting it off counts as a finish, not a failure.
  if (index_ < plan_.lines.size() && !plan_.lines[index_].step->Endless()) Fail(plan_.lines[index_], why);
  else Finish();
}

void PlanRunner::Fail(const PlanLine& line, const std::string& why) {
  std::string entry = "line " + std::to_string(line.number) + " (" + line.text + "): " + why;
  engine::Debug::LogError("driver: " + entry);
  // Recorded before Finish, whose summary reads this list, also through failed().
  failures_.push_back(std::move(entry));
  Finish();
}

void PlanRunner::Finish() {
  finished_ = true;
  if (FlightAutopilot* pilot = context_.autopilot()) pilot->SetEnabled(false);
  // Stop can come before the first Update, when no start time has been taken.
  const double game = begun_ ? engine::Time::unscaledTimeAsDouble() - startTime_ : 0.0;
  const double wall = begun_ ? std::chrono::duration<double>(std::chrono::steady_clock::now() - startWall_).count() : 0.0;
  std::string line = "driver: plan " + plan_.name + (failed() ? " failed" : " done") + ": " + std::to_string(done_) +
                     " of " + std::to_string(plan_.lines.size()) + " steps done, " + std::to_string(failures_.size()) +
                     (failures_.size() == 1 ? " failure" : " failures") + ", game time " + Seconds(game) +
                     " s, wall time " + Seconds(wall) + " s";
  // Truncated, so 600 s of game in 7 s of wall time reads 85 times; the test keeps a zero wall
  // time out of the division.
  if (wall > 0.0) line += " (" + std::to_string(static_cast<long>(game / wall)) + " times real time)";
  engine::Debug::Log(line);
  if (settings_.quitWhenDone) engine::Application::Quit();
}

}  // namespace driver
