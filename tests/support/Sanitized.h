#pragma once
// True in a build under the address sanitizer, where a whole-game run takes many times longer:
// such tests play fewer cases there.

namespace testing_support {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace testing_support
