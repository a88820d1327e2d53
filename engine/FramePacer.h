#pragma once
// Holds frames to the wall clock: Wait() returns at the next frame's start, so that a run of
// fixed frame times (1/72 s) also takes that long in real time. A frame that ran late is not
// made up by rushing the ones after it: the schedule starts again from now.
#include <chrono>

namespace engine {

class FramePacer {
 public:
  explicit FramePacer(double frameSeconds);
  // Sleeps until the next frame is due.
  void Wait();
  // Frames that started late since the pacer began.
  long lateFrames() const { return late_; }

 private:
  std::chrono::steady_clock::duration frame_;
  std::chrono::steady_clock::time_point next_;
  long late_ = 0;
};

}  // namespace engine
