#pragma once
// Holds a frame loop to real time: each Wait() returns no earlier than one frame after the
// previous one. A loop that falls behind by more than a few frames starts counting afresh
// instead of racing to catch up, so a stall is never followed by a burst of fast frames.
#include <chrono>
#include <thread>

namespace app {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  explicit FramePacer(double frameSeconds)
      : frame_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameSeconds))),
        next_(Clock::now() + frame_) {}

  void Wait() {
    const auto now = Clock::now();
    if (now < next_) std::this_thread::sleep_until(next_);
    else if (now - next_ > frame_ * 4) next_ = now;
    next_ += frame_;
  }

 private:
  Clock::duration frame_;
  Clock::time_point next_;
};

}  // namespace app
