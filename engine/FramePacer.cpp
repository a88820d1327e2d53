#include "engine/FramePacer.h"

#include <thread>

namespace engine {

FramePacer::FramePacer(double frameSeconds)
    : frame_(std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(frameSeconds))),
      next_(std::chrono::steady_clock::now() + frame_) {}

void FramePacer::Wait() {
  auto now = std::chrono::steady_clock::now();
  if (now < next_) {
    std::this_thread::sleep_until(next_);
    next_ += frame_;
    return;
  }
  // Behind by more than a frame: start the schedule again from now.
  if (now - next_ > frame_) {
    ++late_;
    next_ = now + frame_;
  } else {
    next_ += frame_;
  }
}

}  // namespace engine
