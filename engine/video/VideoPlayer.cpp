/*
 * Models playback as a few flags and a clock, without touching any picture data. Play on an
 * unprepared player only records the wish and starts preparation; Update counts that time down,
 * sets the flags and raises prepareCompleted. Later updates advance the clock until it reaches the
 * clip's length, where it wraps or stops and raises loopPointReached.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>

#include "engine/Registry.h"
#include "engine/Time.h"

namespace engine {

int VideoPlayerEvent::Add(Handler handler) {
  int id = nextId_++;
  handlers_.emplace_back(id, std::move(handler));
  return id;
}

void VideoPlayerEvent::Remove(int id) {
  std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void VideoPlayerEvent::Raise(VideoPlayer& source) {
  // Handlers may add or remove entries while this runs, so the loop walks a copy. The lookup in
  // the live list skips those removed meanwhile; ones added wait for the next Raise.
  auto snapshot = handlers_;
  for (auto& [id, handler] : snapshot) {
    bool stillThere = std::any_of(handlers_.begin(), handlers_.end(), [id = id](const auto& h) { return h.first == id; });
    if (stillThere) handler(source);
  }
}

void VideoPlayer::SetClip(VideoClipPtr c) {
  if (c == clip) return;
  clip = std::move(c);
  prepared_ = preparing_ = playing_ = playWhenPrepared_ = false;
  time_ = 0;
}

void VideoPlayer::Prepare() {
  if (prepared_ || preparing_ || !clip) return;
  preparing_ = true;
  prepareElapsed_ = 0;
}

void VideoPlayer::Play() {
  if (!clip) return;
  if (!prepared_) {
    playWhenPrepared_ = true;
    Prepare();
    return;
  }
  playing_ = true;
}

void VideoPlayer::Pause() {
  playing_ = false;
  // A running preparation still completes, but no longer leads into playback.
  playWhenPrepared_ = false;
}

void VideoPlayer::Stop() {
  // Unlike Pause this drops the preparation too, so the next Play prepares again from time 0.
  playing_ = preparing_ = prepared_ = playWhenPrepared_ = false;
  time_ = 0;
}

void VideoPlayer::Awake() {
  if (playOnAwake) Play();
}

void VideoPlayer::Update() {
  const double dt = Time::unscaledDeltaTime();
  if (preparing_) {
    prepareElapsed_ += dt;
    if (prepareElapsed_ >= prepareSeconds) {
      preparing_ = false;
      prepared_ = true;
      if (playWhenPrepared_) {
        playWhenPrepared_ = false;
        playing_ = true;
      }
      prepareCompleted.Raise(*this);
    }
    return;  // playback starts with the next frame
  }
  if (!playing_) return;
  time_ += dt;
  if (time_ >= length()) {
    // A zero length would make the subtraction below loop forever, so such a clip ends instead.
    // With length 2 and time 4.5 the clock wraps to 0.5, and the event is raised once, not twice.
    if (isLooping && length() > 0) {
      while (time_ >= length()) time_ -= length();
    } else {
      time_ = length();
      playing_ = false;
    }
    loopPointReached.Raise(*this);
  }
}

// A disabled player stops, as engines do.
void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::Fields(Archive& ar) {
  ar("clip", clip);
  ar("isLooping", isLooping);
  ar("playOnAwake", playOnAwake);
  ar("prepareSeconds", prepareSeconds);
}

ENGINE_REGISTER_COMPONENT(VideoPlayer)

}  // namespace engine
