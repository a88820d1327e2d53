/*
 * Keeps the current step's clock, failure reason and share of the log. The runner calls BeginStep
 * before a step and AddTime as frames pass; the step waits against that clock, while a sink copies
 * logged lines into a numbered buffer that HeardSinceStep searches.
 */
#include "debug/driver/PlanContext.h"

#include <cstdio>

#include "debug/FlightAutopilot.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace driver {

FlightAutopilot* PlanContext::autopilot() const { return autopilot_.get(); }
void PlanContext::SetAutopilot(FlightAutopilot* pilot) { autopilot_ = pilot; }

void PlanContext::Log(std::string_view text) const { engine::Debug::Log("driver: " + std::string(text)); }

Status PlanContext::Fail(std::string why) {
  failure_ = std::move(why);
  return Status::Failed;
}

Status PlanContext::Run(Press& press) {
  const Status s = press.Tick(pointer_);
  if (s == Status::Failed) return Fail(press.failure());
  return s;
}

// Measured from the step's start, so two waits in one step share the clock: after 20 s on the
// first, a 30 s second wait has 10 left.
Status PlanContext::WaitUntil(bool ready, float seconds, std::string_view what) {
  if (ready) return Status::Done;
  if (stepSeconds_ < seconds) return Status::Running;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", seconds);
  return Fail("waited " + std::string(buf) + " s for " + std::string(what));
}

engine::GameObject* PlanContext::FindActive(std::string_view name) { return engine::GameObject::Find(name); }

int PlanContext::NextChoice() {
  if (choices_.empty()) return 0;
  const int c = choices_.front();
  choices_.pop_front();
  return c;
}

// Walks back from the newest line and stops at the first one older than the step. The pointer is
// good only until that line leaves the buffer.
const std::string* PlanContext::HeardSinceStep(std::string_view prefix) const {
  for (auto it = heard_.rbegin(); it != heard_.rend() && it->serial >= stepFirstSerial_; ++it)
    if (it->text.compare(0, prefix.size(), prefix) == 0) return &it->text;
  return nullptr;
}

void PlanContext::StartListening() {
  if (sink_) return;
  sink_ = engine::Debug::AddSink([this](const engine::LogLine& line) {
    // Serials keep rising while old lines drop out, so the step's start mark still holds when the
    // 513th line pushes out the first.
    heard_.push_back(Heard{heardSerial_++, line.text});
    if (heard_.size() > kHeardLines) heard_.pop_front();
  });
}

void PlanContext::StopListening() {
  if (sink_) engine::Debug::RemoveSink(sink_);
  sink_ = 0;
}

void PlanContext::BeginStep(int line, bool nextInRace) {
  nextInRace_ = nextInRace;
  stepFirstSerial_ = heardSerial_;
  line_ = line;
  stepSeconds_ = 0.0f;
  failure_.clear();
}

Status Wait::Tick(PlanContext& context, bool ready) {
  if (status_ != Status::Running) return status_;
  if (ready) return status_ = Status::Done;
  // Each tick adds a whole frame, so a Wait may be ticked only once a frame.
  elapsed_ += engine::Time::unscaledDeltaTime();
  if (elapsed_ < seconds_) return Status::Running;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", seconds_);
  context.Fail("waited " + std::string(buf) + " s for " + what_);
  return status_ = Status::Failed;
}

}  // namespace driver
