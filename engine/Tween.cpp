/*
 * Runs timed value changes and callbacks. A tween joins the current list as soon as it is made;
 * Step advances the list with the frame's scaled and unscaled deltas, then drops what has ended. A
 * driver is called once to capture its start value and afterwards with eased progress. A Sequence
 * is itself a tween in that list, whose driver advances the entries on its timeline; those entries
 * leave the list so that they are not stepped twice. Tween records and timeline ownership blocks
 * come from a pool shared by all threads.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>
#include <type_traits>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Four parabolas of equal steepness that meet at height 1, with low points at 0, 0.75, 0.9375 and
// 0.984375. For t = 0.5 the second applies: 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625.
float Bounce(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
  if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

struct TweenState {
  std::vector<TweenPtr> tweens;
  // Tweens kept by game code outside the list lose their callbacks with the world.
  ~TweenState() { Tweens::ReleaseAll(tweens); }
};
TweenState& S() { return detail::Local<TweenState>(); }

// Initialising this constant registers the system, so Step and Reset get called without any
// explicit setup.
const int kSystem =
    Engine::AddEngineSystem(EngineSystem::Tweens, Phase::Tweens, "Tweens", [] { Tweens::Step(); }, [] { Tweens::Reset(); });

// Blocks of one size handed out again once freed. Tween records, and the timelines of
// sequences, are made and dropped many times a second; the pool takes its blocks from the
// heap a chunk at a time (a chunk holds enough for a busy scene), so a steady game never goes
// to the heap for them. Shared by every world and thread (a handle may outlive its world).
class BlockPool {
 public:
  static BlockPool& Get() {
    static BlockPool* pool = new BlockPool();  // never destroyed: handles may be dropped at exit
    return *pool;
  }
  // Rounds the size up to a class and pops a block from that class's list. Sizes beyond the last
  // class go straight to the heap.
  void* Take(std::size_t size) {
    const std::size_t k = ClassOf(size);
    if (k >= kClasses) return ::operator new(size);
    std::lock_guard lock(mutex_);
    if (!free_[k]) AddChunk(k);
    Free* f = free_[k];
    free_[k] = f->next;
    return f;
  }
  // The size must be the one passed to Take: it alone decides which list the block joins, or
  // whether it goes back to the heap.
  void Give(void* p, std::size_t size) {
    const std::size_t k = ClassOf(size);
    if (k >= kClasses) {
      ::operator delete(p);
      return;
    }
    std::lock_guard lock(mutex_);
    // The link is written into the freed block itself, so the list needs no memory of its own.
    free_[k] = ::new (p) Free{free_[k]};
  }

 private:
  struct Free {
    Free* next;
  };
  // Chunks are linked from the pool, so that every block stays reachable.
  struct alignas(std::max_align_t) Chunk {
    Chunk* next;
  };
  static constexpr std::size_t kGrain = alignof(std::max_align_t);
  static constexpr std::size_t kClasses = 64;
  static constexpr std::size_t kBlocksPerChunk = 128;
  // With a grain of 16, sizes 1 to 16 fall in class 0 and 17 to 32 in class 1; class k holds
  // blocks of (k + 1) * 16 bytes.
  static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }
  // Call with mutex_ held, as Take does. Chunks are kept for good; only their blocks circulate.
  void AddChunk(std::size_t k) {
    const std::size_t block = (k + 1) * kGrain;
    auto* chunk = static_cast<Chunk*>(::operator new(sizeof(Chunk) + block * kBlocksPerChunk));
    chunk->next = chunks_;
    chunks_ = chunk;
    auto* first = reinterpret_cast<unsigned char*>(chunk + 1);
    // Pushed from the last block to the first, so the list hands them out in rising address order.
    for (std::size_t i = kBlocksPerChunk; i-- > 0;) free_[k] = ::new (first + i * block) Free{free_[k]};
  }
  std::mutex mutex_;
  Free* free_[kClasses] = {};
  Chunk* chunks_ = nullptr;
};

// Holds no state, so any instance can free what another allocated, which is why all compare equal.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) {}  // NOLINT: rebinding, as allocators do
  T* allocate(std::size_t n) {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    return static_cast<T*>(BlockPool::Get().Take(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) { BlockPool::Get().Give(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const { return true; }
};

// allocate_shared puts the tween and its reference counts in one block, so a new tween costs one
// Take for its record.
TweenPtr MakeTween(float duration, Tween::Driver drive) {
  return Tweens::Add(std::allocate_shared<Tween>(PoolAllocator<Tween>{}, duration, std::move(drive)));
}

template <class T, class L>
TweenPtr MakeTo(TweenGetter<T> get, TweenSetter<T> set, T end, float seconds, L lerp) {
  // An empty L can be rebuilt as L{} at each call, so the driver need not store it.
  static_assert(std::is_empty_v<L>);
  // The start value is read when the tween starts and kept in the driver itself.
  return MakeTween(seconds, [get = std::move(get), set = std::move(set), start = T{}, end](bool capture,
                                                                                             float e) mutable {
    // Advance captures once per tween, not once per loop, so each loop runs from the same start
    // value.
    if (capture) {
      start = get();
    } else {
      set(L{}(start, end, e));
    }
  });
}

}  // namespace

// Maps progress from 0 to 1 onto a curve from 0 to 1. Back and Elastic leave that range on the
// way: InBack at 0.5 gives about -0.088. The interpolators must therefore not clamp.
float Evaluate(Ease ease, float t) {
  const float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.0f;
  const float c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5f;
  switch (ease) {
    // kDefaultEase must be a real curve: if it were Unset, this call would recurse without end.
    case Ease::Unset: return Evaluate(Tween::kDefaultEase, t);
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // The two halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
    // The other InOut powers follow the same pattern.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
    // The power alone would give 2^-10, about 0.001, at t = 0, so the exact end is returned by
    // hand. The other Expo and Elastic cases do likewise.
    case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t == 0 || t == 1) return t;
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
    case Ease::InElastic:
      if (t == 0 || t == 1) return t;
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
    case Ease::OutElastic:
      if (t == 0 || t == 1) return t;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    case Ease::InOutElastic:
      if (t == 0 || t == 1) return t;
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::InBounce: return 1 - Bounce(1 - t);
    case Ease::OutBounce: return Bounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - Bounce(1 - 2 * t)) / 2 : (1 + Bounce(2 * t - 1)) / 2;
  }
  return t;
}

// With complete, jumps to the end value whatever delay or loops remain. A tween that has not
// started yet captures first, since its driver needs a start value to interpolate from.
void Tween::Kill(bool complete) {
  if (killed_) return;
  if (complete && !completed_) {
    if (!started_) {
      started_ = true;
      if (drive_) drive_(true, 0.0f);
      if (onStart_) onStart_();
    }
    if (drive_) drive_(false, Evaluate(ease_, 1.0f));
    completed_ = true;
    // Set before the callback, so a Kill made from inside onComplete_ returns at once.
    killed_ = true;
    if (onComplete_) onComplete_();
  }
  killed_ = true;
  if (onKill_) {
    // Moved out first, so the callback runs at most once and stays alive while running even if
    // onKill_ is replaced.
    auto f = std::move(onKill_);
    onKill_ = nullptr;
    f();
  }
  // Callbacks are released when the tween leaves the list: Kill may run inside one of them.
}

void Tween::Finish() {
  completed_ = true;
  killed_ = true;
  if (onComplete_) onComplete_();
  if (onKill_) {
    auto f = std::move(onKill_);
    onKill_ = nullptr;
    f();
  }
  ReleaseCallbacks();
}

// Besides saving memory, this breaks the cycle that arises when a callback captures its own
// tween's handle.
void Tween::ReleaseCallbacks() {
  drive_ = nullptr;
  onStart_ = nullptr;
  onUpdate_ = nullptr;
  onComplete_ = nullptr;
  onKill_ = nullptr;
}

void Tween::Advance(float unscaledDelta, float scaledDelta) {
  if (killed_) return;
  // Tested before the pause, so a paused tween also ends with its owner. onKill_ is not called in
  // this case.
  if (link_ && !link_->alive) {
    killed_ = true;  // its owner is gone: no more callbacks
    ReleaseCallbacks();
    return;
  }
  if (paused_) return;
  float dt = unscaled_ ? unscaledDelta : scaledDelta;
  if (delayElapsed_ < delay_) {
    delayElapsed_ += dt;
    if (delayElapsed_ < delay_) return;
    // Time beyond the delay counts towards the tween: with a delay of 0.5, 0.45 elapsed and a step
    // of 0.1, the tween starts with 0.05.
    dt = delayElapsed_ - delay_;
  }
  if (!started_) {
    started_ = true;
    if (drive_) drive_(true, 0.0f);
    if (onStart_) onStart_();
    // onStart_ may have killed the tween; going on would still write a value.
    if (killed_) return;
  }
  elapsed_ += dt;
  // A zero duration would divide by zero, so it counts as done on its first step.
  float t = duration_ > 0 ? Mathf::Clamp01(elapsed_ / duration_) : 1.0f;
  if (drive_) drive_(false, Evaluate(ease_, t));
  if (onUpdate_) onUpdate_();
  if (killed_) return;
  if (t >= 1.0f) {
    ++loopsDone_;
    // A negative count repeats forever, while 0 and 1 both end after one pass. Time past the end
    // of a pass is not carried into the next.
    if (loops_ < 0 || loopsDone_ < loops_) {
      elapsed_ = 0;
      return;
    }
    Finish();
  }
}

namespace {
struct LerpFloat {
  float operator()(float a, float b, float e) const { return a + (b - a) * e; }
};
struct LerpVector3 {
  Vector3 operator()(Vector3 a, Vector3 b, float e) const { return Vector3::LerpUnclamped(a, b, e); }
};
struct LerpColor {
  Color operator()(Color a, Color b, float e) const { return a + (b - a) * e; }
};
struct SlerpQuaternion {
  Quaternion operator()(Quaternion a, Quaternion b, float e) const { return Quaternion::SlerpUnclamped(a, b, e); }
};
struct LerpInt {
  int operator()(int a, int b, float e) const {
    // The difference is taken in double because it can exceed an int, as from -2000000000 to
    // 2000000000. Rounding is to the nearest: 0 to 10 at 0.26 gives 3.
    return static_cast<int>(std::lround(a + (static_cast<double>(b) - a) * e));
  }
};
}  // namespace

TweenPtr Tweens::To(TweenGetter<float> get, TweenSetter<float> set, float end, float seconds) {
  return MakeTo<float>(std::move(get), std::move(set), end, seconds, LerpFloat{});
}
TweenPtr Tweens::To(TweenGetter<Vector3> get, TweenSetter<Vector3> set, Vector3 end, float seconds) {
  return MakeTo<Vector3>(std::move(get), std::move(set), end, seconds, LerpVector3{});
}
TweenPtr Tweens::To(TweenGetter<Color> get, TweenSetter<Color> set, Color end, float seconds) {
  return MakeTo<Color>(std::move(get), std::move(set), end, seconds, LerpColor{});
}
TweenPtr Tweens::To(TweenGetter<Quaternion> get, TweenSetter<Quaternion> set, Quaternion end, float seconds) {
  return MakeTo<Quaternion>(std::move(get), std::move(set), end, seconds, SlerpQuaternion{});
}

TweenPtr Tweens::ToInt(TweenGetter<int> get, TweenSetter<int> set, int end, float seconds) {
  return MakeTo<int>(std::move(get), std::move(set), end, seconds, LerpInt{});
}

// A tween without a driver, whose duration is the wait. Kill(true) runs fn early, and a plain Kill
// drops it.
TweenPtr Tweens::DelayedCall(float seconds, TweenCallback fn, bool unscaledTime) {
  auto tw = MakeTween(seconds, nullptr);
  tw->SetEase(Ease::Linear).SetUpdate(unscaledTime).OnComplete(std::move(fn));
  return tw;
}

TweenPtr Tweens::Add(TweenPtr tween) {
  S().tweens.push_back(tween);
  return tween;
}

int Tweens::KillLinked(const Object* owner, bool complete) {
  int n = 0;
  if (!owner) return 0;
  for (size_t i = 0; i < S().tweens.size(); ++i) {
    // Kill runs callbacks that may add tweens and move the vector, so the loop goes by index and
    // holds its own handle. Tweens placed in a sequence are not in this list and are not found.
    auto tw = S().tweens[i];
    if (tw->link_ == owner->life() && tw->IsActive()) {
      tw->Kill(complete);
      ++n;
    }
  }
  return n;
}

int Tweens::ActiveCount() {
  int n = 0;
  for (auto& t : S().tweens) n += t->IsActive() ? 1 : 0;
  return n;
}

void Tweens::Step() {
  auto& list = S().tweens;
  const float udt = Time::unscaledDeltaTime(), dt = Time::deltaTime();
  // Tweens started during this step begin on the next one.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    // A copy, because a callback that starts a tween can reallocate the list.
    TweenPtr tw = list[i];
    try {
      tw->Advance(udt, dt);
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Tween callback failed: ") + e.what());
      // A throwing callback ends its own tween, without onKill_, and the rest of the list still
      // advances.
      tw->killed_ = true;
      tw->ReleaseCallbacks();
    }
  }
  // Removal waits until the loop is over, so the indexes above hold and none of these callbacks is
  // running when it is released.
  std::erase_if(list, [](const TweenPtr& t) {
    if (!t->ShouldRemove()) return false;
    t->ReleaseCallbacks();
    return true;
  });
}

void Tweens::Detach(const TweenPtr& tween) {
  std::erase(S().tweens, tween);
}

namespace {
// An endless tween counts as one pass, since a timeline needs a finite length. A delay of 0.5 and
// 3 loops of 2 seconds give 6.5.
float LengthOf(const Tween& t) {
  const int loops = t.loops() < 1 ? 1 : t.loops();
  return t.delay() + t.Duration() * static_cast<float>(loops);
}
}  // namespace

std::shared_ptr<Sequence::Shared> Sequence::TakeTimeline() {
  // A timeline goes back to the spares with its room for entries when its last holder lets
  // go, so a sequence started again and again (a board's pulse) finds one ready.
  struct Spares {
    std::mutex mutex;
    Shared* first = nullptr;
  };
  static Spares* spares = new Spares();  // never destroyed: sequences may be dropped at exit
  Shared* timeline = nullptr;
  {
    std::lock_guard lock(spares->mutex);
    if ((timeline = spares->first)) spares->first = timeline->nextSpare;
  }
  if (!timeline) timeline = new Shared();
  timeline->nextSpare = nullptr;
  // The deleter puts the timeline back instead of freeing it, and the allocator argument draws the
  // reference counts from the pool.
  return std::shared_ptr<Shared>(
      timeline,
      [](Shared* done) {
        done->entries.clear();  // lets its tweens go, outside the lock: they may hold timelines too
        done->length = 0;
        std::lock_guard lock(spares->mutex);
        done->nextSpare = spares->first;
        spares->first = done;
      },
      PoolAllocator<Shared>{});
}

Sequence::Sequence() : shared_(TakeTimeline()) {
  self_ = MakeTween(0.0f, nullptr);
  // Raw, because a shared handle stored in the tween's own driver would keep the tween alive.
  Tween* me = self_.get();  // the driver is the tween's own: it never outlives it
  self_->SetEase(Ease::Linear);
  self_->drive_ = [shared = shared_, me](bool capture, float) {
    Shared* sh = shared.get();
    // Nothing to capture here: each entry reads its start value on its own first step, after
    // earlier entries have moved things.
    if (capture || !sh) return;
    const float now = std::min(me->Elapsed(), sh->length);
    // Entries in start order; each is stepped up to the sequence's time.
    for (size_t i = 0; i < sh->entries.size(); ++i) {
      Entry& e = sh->entries[i];
      if (now < e.start || !e.tween->IsActive()) continue;
      const float local = now - e.start;
      // What this entry has not seen yet: starting at 1, advanced by 0.1 and with now at 1.25,
      // local is 0.25 and the step 0.15.
      const float step = local - e.advanced;
      e.advanced = local;
      // e is not used past this point, since a callback that places another entry may move the
      // vector.
      TweenPtr keep = e.tween;
      // Both deltas are the same, so the sequence's clock applies whether or not the entry is set
      // to unscaled time.
      keep->Advance(step, step);
      if (!me->IsActive()) return;
    }
  };
}

void Sequence::Place(float start, TweenPtr tween) {
  if (!tween) return;
  Tweens::Detach(tween);
  lastStart_ = start;
  auto& entries = shared_->entries;
  // upper_bound puts an entry after those with an equal start, so entries due together run in the
  // order they were placed.
  auto at = std::upper_bound(entries.begin(), entries.end(), start,
                             [](float s, const Entry& e) { return s < e.start; });
  entries.insert(at, Entry{start, tween});
  shared_->length = std::max(shared_->length, start + LengthOf(*tween));
  self_->duration_ = shared_->length;
}

Sequence& Sequence::Append(TweenPtr tween) {
  Place(shared_->length, std::move(tween));
  return *this;
}
// Starts with the entry placed last. After appending 2 seconds and then 1 second, joining 3
// seconds starts at 2 and stretches the length from 3 to 5.
Sequence& Sequence::Join(TweenPtr tween) {
  Place(lastStart_, std::move(tween));
  return *this;
}
Sequence& Sequence::Insert(float atSeconds, TweenPtr tween) {
  Place(atSeconds < 0 ? 0 : atSeconds, std::move(tween));
  return *this;
}
// Leaves lastStart_ alone, so a Join after an interval still lines up with the last placed tween.
Sequence& Sequence::AppendInterval(float seconds) {
  shared_->length += seconds > 0 ? seconds : 0;
  self_->duration_ = shared_->length;
  return *this;
}
Sequence& Sequence::AppendCallback(TweenCallback fn) {
  return Append(Tweens::DelayedCall(0, std::move(fn)));
}
Sequence& Sequence::InsertCallback(float atSeconds, TweenCallback fn) {
  return Insert(atSeconds, Tweens::DelayedCall(0, std::move(fn)));
}
float Sequence::Duration() const { return shared_->length; }

// Released before the clear, because handles held elsewhere keep tweens alive beyond the list.
void Tweens::Reset() {
  ReleaseAll(S().tweens);
  S().tweens.clear();
}

void Tweens::ReleaseAll(const std::vector<TweenPtr>& tweens) {
  for (auto& t : tweens) t->ReleaseCallbacks();
}

}  // namespace engine
