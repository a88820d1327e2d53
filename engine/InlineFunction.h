#pragma once
// A callable kept inside the object that holds it. std::function puts anything larger than two
// pointers (or anything holding a Ref or a shared_ptr) on the heap; the tweens a frame starts
// would then each cost several allocations. A capture up to the buffer's size lives in place;
// a larger one still works, on the heap, and is counted so that a steady frame can say which.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Bytes = 48>
class InlineFunction;

namespace detail {
inline std::atomic<std::uint64_t> g_inlineFunctionSpills{0};

template <class T>
struct IsNullableCallable : std::bool_constant<std::is_pointer_v<T> || std::is_member_pointer_v<T>> {};
template <class S>
struct IsNullableCallable<std::function<S>> : std::true_type {};
template <class S, std::size_t B>
struct IsNullableCallable<InlineFunction<S, B>> : std::true_type {};
}  // namespace detail

// Callables that did not fit their buffer and went to the heap, since the program started.
inline std::uint64_t InlineFunctionSpills() { return detail::g_inlineFunctionSpills.load(std::memory_order_relaxed); }

template <class R, class... Args, std::size_t Bytes>
class InlineFunction<R(Args...), Bytes> {
 public:
  static constexpr std::size_t kBytes = Bytes;
  // Whether a callable of type F lives in place (no heap allocation).
  template <class F>
  static constexpr bool kFitsInPlace = sizeof(F) <= Bytes && alignof(F) <= alignof(std::max_align_t) &&
                                       std::is_nothrow_move_constructible_v<F>;

  InlineFunction() noexcept = default;
  InlineFunction(std::nullptr_t) noexcept {}
  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && !std::is_same_v<D, std::nullptr_t> &&
                                     std::is_invocable_r_v<R, D&, Args...>>>
  InlineFunction(F&& f) {  // NOLINT: converts from any callable, as std::function does
    if constexpr (detail::IsNullableCallable<D>::value) {
      if (!f) return;  // an empty function stays empty
    }
    if constexpr (kFitsInPlace<D>) {
      ::new (static_cast<void*>(&storage_)) D(std::forward<F>(f));
      invoke_ = &InvokeInPlace<D>;
      manage_ = &ManageInPlace<D>;
    } else {
      detail::g_inlineFunctionSpills.fetch_add(1, std::memory_order_relaxed);
      ::new (static_cast<void*>(&storage_)) D*(new D(std::forward<F>(f)));
      invoke_ = &InvokeOnHeap<D>;
      manage_ = &ManageOnHeap<D>;
    }
  }
  InlineFunction(InlineFunction&& other) noexcept { TakeFrom(other); }
  InlineFunction& operator=(InlineFunction&& other) noexcept {
    if (this != &other) {
      Clear();
      TakeFrom(other);
    }
    return *this;
  }
  InlineFunction& operator=(std::nullptr_t) noexcept {
    Clear();
    return *this;
  }
  InlineFunction(const InlineFunction&) = delete;
  InlineFunction& operator=(const InlineFunction&) = delete;
  ~InlineFunction() { Clear(); }

  explicit operator bool() const noexcept { return invoke_ != nullptr; }

  // As std::function: the call is const, the callable is called as it is kept (mutable state
  // in a lambda persists between calls). Calling an empty one throws std::bad_function_call.
  R operator()(Args... args) const {
    if (!invoke_) throw std::bad_function_call();
    return invoke_(Storage(), std::forward<Args>(args)...);
  }

 private:
  enum class Op { MoveTo, Destroy };
  using Invoke = R (*)(void*, Args&&...);
  using Manage = void (*)(Op, void* self, void* to);

  void* Storage() const noexcept { return const_cast<void*>(static_cast<const void*>(&storage_)); }

  template <class D>
  static R InvokeInPlace(void* p, Args&&... args) {
    return CallIt<D>(*static_cast<D*>(p), std::forward<Args>(args)...);
  }
  template <class D>
  static R InvokeOnHeap(void* p, Args&&... args) {
    return CallIt<D>(**static_cast<D**>(p), std::forward<Args>(args)...);
  }
  template <class D>
  static R CallIt(D& f, Args&&... args) {
    if constexpr (std::is_void_v<R>) {
      std::invoke(f, std::forward<Args>(args)...);
    } else {
      return std::invoke(f, std::forward<Args>(args)...);
    }
  }
  template <class D>
  static void ManageInPlace(Op op, void* self, void* to) {
    D* f = static_cast<D*>(self);
    if (op == Op::MoveTo) ::new (to) D(std::move(*f));
    f->~D();
  }
  template <class D>
  static void ManageOnHeap(Op op, void* self, void* to) {
    D** f = static_cast<D**>(self);
    if (op == Op::MoveTo) {
      ::new (to) D*(*f);
    } else {
      delete *f;
    }
  }

  void TakeFrom(InlineFunction& other) noexcept {
    if (!other.invoke_) return;
    other.manage_(Op::MoveTo, other.Storage(), Storage());
    invoke_ = other.invoke_;
    manage_ = other.manage_;
    other.invoke_ = nullptr;
    other.manage_ = nullptr;
  }
  void Clear() noexcept {
    if (!invoke_) return;
    // Emptied first: the callable's destructor may reach back into its holder.
    Manage manage = manage_;
    invoke_ = nullptr;
    manage_ = nullptr;
    manage(Op::Destroy, Storage(), nullptr);
  }

  alignas(std::max_align_t) unsigned char storage_[Bytes < sizeof(void*) ? sizeof(void*) : Bytes];
  Invoke invoke_ = nullptr;
  Manage manage_ = nullptr;
};

}  // namespace engine
