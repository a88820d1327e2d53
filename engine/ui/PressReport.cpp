/*
 * Counts how trigger presses end, in one state shared by the whole process. A Dispatch scope opens
 * a press, Taken and Ignored raise flags within it, and closing the outermost scope turns the
 * flags into totals, so nested scopes make one press. A press that raised no flag adds to pressed
 * alone.
 */
#include "engine/ui/PressReport.h"

#include "engine/Engine.h"

namespace engine::presses {
namespace {

struct State {
  Counts counts;
  int depth = 0;
  bool taken = false;
  bool ignored = false;
  std::string why;
};

State& TheState() {
  static State s;
  return s;
}

const ResetHook kReset{"PressReport", [] { TheState() = State{}; }};

}  // namespace

Dispatch::Dispatch() {
  State& s = TheState();
  if (s.depth++ > 0) return;
  s.taken = s.ignored = false;
  s.why.clear();
}

Dispatch::~Dispatch() {
  State& s = TheState();
  if (--s.depth > 0) return;
  ++s.counts.pressed;
  // One handler acting is enough: the others may be busy with screens the press was not for.
  if (s.taken) {
    ++s.counts.taken;
  } else if (s.ignored) {
    ++s.counts.ignored;
    s.counts.why = s.why;
  }
}

void Taken() {
  State& s = TheState();
  if (s.depth > 0) s.taken = true;
}

void Ignored(std::string_view why) {
  State& s = TheState();
  if (s.depth == 0) return;
  // The first reason given during a press is kept; later ones are dropped.
  if (!s.ignored) s.why = std::string(why);
  s.ignored = true;
}

void Unseen(std::string_view why) {
  State& s = TheState();
  ++s.counts.pressed;
  ++s.counts.ignored;
  s.counts.why = std::string(why);
}

const Counts& Read() { return TheState().counts; }

}  // namespace engine::presses
