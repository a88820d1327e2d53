#pragma once
// A video player as data: a clip, preparation that completes over frames, playback over
// unscaled time, looping, and the prepared and end-of-clip events (raised on the main
// thread, in the player's frame step).
#include <functional>
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/video/VideoClip.h"

namespace engine {

class VideoPlayer;

// An event with handlers added and removed by id (removal from inside a handler is safe).
class VideoPlayerEvent {
 public:
  using Handler = std::function<void(VideoPlayer&)>;
  int Add(Handler handler);
  void Remove(int id);
  void Clear() { handlers_.clear(); }
  size_t Count() const { return handlers_.size(); }
  void Raise(VideoPlayer& source);

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 1;
};

class VideoPlayer : public Component {
 public:
  VideoClipPtr clip;
  bool isLooping = false;
  bool playOnAwake = false;
  // Seconds of unscaled time a preparation takes; 0 completes in the next frame step.
  double prepareSeconds = 0;

  VideoPlayerEvent prepareCompleted;
  VideoPlayerEvent loopPointReached;

  void SetClip(VideoClipPtr c);
  void Prepare();
  // Plays from the current time; prepares first when needed.
  void Play();
  void Pause();
  void Stop();

  bool isPrepared() const { return prepared_; }
  bool isPreparing() const { return preparing_; }
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return !playing_ && prepared_ && time_ > 0; }
  double time() const { return time_; }
  void SetTime(double t) { time_ = t < 0 ? 0 : t; }
  // The clip's length in seconds (0 without a clip).
  double length() const { return clip ? clip->length : 0.0; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void Fields(Archive& ar) override;

 private:
  bool prepared_ = false;
  bool preparing_ = false;
  bool playing_ = false;
  bool playWhenPrepared_ = false;
  double prepareElapsed_ = 0;
  double time_ = 0;
};

}  // namespace engine
