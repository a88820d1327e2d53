#pragma once
// Tweens and delayed calls. A tween drives a value from its value at the tween's start to an
// end value over a duration with an easing curve, on scaled time (default) or unscaled time.
// Tweens advance in the order they were started, in the Tweens phase of each frame; two
// tweens on one value both run. A tween linked to an object is killed when that object is
// destroyed, so its callbacks never reach a dead object.
//
// Starting a tween costs no heap allocation once the game is warm: tween records come from a
// free list (a handle keeps its record; a record goes back only when no handle holds it, so a
// kept handle to a finished tween reads it as no longer active, never as another tween), and
// callbacks whose captures fit TweenCallback's buffer (a few pointers, a Ref and a value or
// two) are stored in the record itself.
#include <functional>
#include <memory>
#include <vector>

#include "engine/InlineFunction.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

enum class Ease {
  Unset,
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

// The standard easing equations: progress t in [0, 1] to eased progress.
float Evaluate(Ease ease, float t);

// What a tween calls back, and how it reads and writes its value.
using TweenCallback = InlineFunction<void()>;
template <class T>
using TweenGetter = InlineFunction<T()>;
template <class T>
using TweenSetter = InlineFunction<void(T)>;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  // Default easing of a tween that sets none.
  static constexpr Ease kDefaultEase = Ease::OutQuad;

  Tween& SetEase(Ease e) { ease_ = e; return *this; }
  Tween& SetUpdate(bool unscaledTime) { unscaled_ = unscaledTime; return *this; }
  Tween& SetDelay(float seconds) { delay_ = seconds; return *this; }
  Tween& SetLoops(int loops) { loops_ = loops; return *this; }  // -1: forever
  Tween& SetLink(const Object* owner) { if (owner) link_ = owner->life(); return *this; }
  template <class T>
  Tween& SetLink(const T* owner) { if (owner) link_ = owner->life(); return *this; }
  Tween& OnStart(TweenCallback f) { onStart_ = std::move(f); return *this; }
  Tween& OnUpdate(TweenCallback f) { onUpdate_ = std::move(f); return *this; }
  Tween& OnComplete(TweenCallback f) { onComplete_ = std::move(f); return *this; }
  Tween& OnKill(TweenCallback f) { onKill_ = std::move(f); return *this; }

  // Ends the tween; with complete it first jumps to the end and calls OnComplete.
  void Kill(bool complete = false);
  void Pause() { paused_ = true; }
  void Play() { paused_ = false; }
  void Complete() { Kill(true); }

  bool IsActive() const { return !killed_; }
  bool IsPlaying() const { return !killed_ && !paused_; }
  bool IsComplete() const { return completed_; }
  float Duration() const { return duration_; }
  float Elapsed() const { return elapsed_; }
  float delay() const { return delay_; }
  int loops() const { return loops_; }

  // Engine internals. The driver reads the start value (capture true) or applies the eased
  // progress (capture false); it holds the getter, the setter and both ends of the value.
  using Driver = InlineFunction<void(bool capture, float eased), 2 * sizeof(TweenGetter<Quaternion>) + 48>;
  Tween(float duration, Driver drive) : duration_(duration), drive_(std::move(drive)) {}
  void Advance(float unscaledDelta, float scaledDelta);
  bool ShouldRemove() const { return killed_; }

 private:
  void Finish();
  // Drops the callbacks once the tween is over, so captures that hold the tween go too.
  void ReleaseCallbacks();
  float duration_;
  float elapsed_ = 0;
  float delay_ = 0;
  float delayElapsed_ = 0;
  int loops_ = 1;
  int loopsDone_ = 0;
  Ease ease_ = Ease::Unset;
  bool unscaled_ = false;
  bool paused_ = false;
  bool started_ = false;
  bool killed_ = false;
  bool completed_ = false;
  std::shared_ptr<ObjectLife> link_;
  Driver drive_;
  TweenCallback onStart_, onUpdate_, onComplete_, onKill_;
  friend class Tweens;
  friend class Sequence;
};

using TweenPtr = std::shared_ptr<Tween>;

class Tweens {
 public:
  // Tweens a value from its value when the tween starts to `end`.
  static TweenPtr To(TweenGetter<float> get, TweenSetter<float> set, float end, float seconds);
  static TweenPtr To(TweenGetter<Vector3> get, TweenSetter<Vector3> set, Vector3 end, float seconds);
  static TweenPtr To(TweenGetter<Color> get, TweenSetter<Color> set, Color end, float seconds);
  static TweenPtr To(TweenGetter<Quaternion> get, TweenSetter<Quaternion> set, Quaternion end, float seconds);
  // Integer tween: the value is the eased blend rounded to the nearest integer.
  static TweenPtr ToInt(TweenGetter<int> get, TweenSetter<int> set, int end, float seconds);
  // Calls `fn` after `seconds` (unscaled time when `unscaledTime`).
  static TweenPtr DelayedCall(float seconds, TweenCallback fn, bool unscaledTime = false);

  // Kills every tween linked to the object.
  static int KillLinked(const Object* owner, bool complete = false);
  static int ActiveCount();

  // Engine internals.
  static TweenPtr Add(TweenPtr tween);
  static void Step();
  static void Reset();
  static void ReleaseAll(const std::vector<TweenPtr>& tweens);
  // Takes a tween out of the frame's list, for a sequence that steps it itself.
  static void Detach(const TweenPtr& tween);
};

// A timeline of tweens and callbacks, itself a tween (linear over its length, on the time
// base set on tween()). Tweens put into a sequence are stepped by it alone, on the
// sequence's clock; their own delays count as part of their length.
class Sequence {
 public:
  Sequence();
  // After everything placed so far.
  Sequence& Append(TweenPtr tween);
  // At the same time as the last appended or inserted tween.
  Sequence& Join(TweenPtr tween);
  // At a time from the start of the sequence.
  Sequence& Insert(float atSeconds, TweenPtr tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(TweenCallback fn);
  Sequence& InsertCallback(float atSeconds, TweenCallback fn);
  float Duration() const;
  const TweenPtr& tween() const { return self_; }

 private:
  struct Entry {
    float start;
    TweenPtr tween;
    float advanced = 0;
  };
  void Place(float start, TweenPtr tween);
  struct Shared {
    std::vector<Entry> entries;
    float length = 0;
    Shared* nextSpare = nullptr;
  };
  static std::shared_ptr<Shared> TakeTimeline();
  std::shared_ptr<Shared> shared_;
  float lastStart_ = 0;
  TweenPtr self_;
};

}  // namespace engine
