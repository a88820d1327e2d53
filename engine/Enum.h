#pragma once
// Enums whose member names are part of the data: scene ids name scene files, clip ids name
// clips, text ids key text tables. Declare them once with an X-macro:
//
//   #define FRUIT_MEMBERS(X) X(None, -1) X(Apple, 0) X(Pear, 1)
//   ENGINE_ENUM(Fruit, int, FRUIT_MEMBERS)
//
// Inside a class use ENGINE_ENUM_IN_CLASS(Name, Underlying, MEMBERS) in the class and
// ENGINE_ENUM_TABLE(Outer::Name, MEMBERS) at namespace scope after it.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

template <class E>
struct EnumEntry {
  E value;
  std::string_view name;
};

template <class E>
struct EnumTable;  // specialised by ENGINE_ENUM_TABLE

template <class E, class = void>
struct HasEnumTable : std::false_type {};
template <class E>
struct HasEnumTable<E, std::void_t<decltype(EnumTable<E>::entries)>> : std::true_type {};

template <class E>
constexpr std::span<const EnumEntry<E>> EnumMembers() {
  return std::span<const EnumEntry<E>>(EnumTable<E>::entries);
}

template <class E>
constexpr auto ToInt(E e) {
  return static_cast<std::underlying_type_t<E>>(e);
}

// The member's name; a value that is no member gives its decimal digits.
template <class E>
std::string EnumName(E value) {
  for (const auto& entry : EnumMembers<E>())
    if (entry.value == value) return std::string(entry.name);
  return std::to_string(static_cast<long long>(ToInt(value)));
}

template <class E>
constexpr bool EnumIsDefined(E value) {
  for (const auto& entry : EnumMembers<E>())
    if (entry.value == value) return true;
  return false;
}

// The member with exactly this name.
template <class E>
constexpr std::optional<E> EnumParse(std::string_view name) {
  for (const auto& entry : EnumMembers<E>())
    if (entry.name == name) return entry.value;
  return std::nullopt;
}

template <class E>
constexpr int EnumCount() {
  return static_cast<int>(EnumMembers<E>().size());
}

}  // namespace engine

#define ENGINE_ENUM_DECL_(name, value) name = value,
#define ENGINE_ENUM_ENTRY_(name, value) ::engine::EnumEntry<Self>{Self::name, #name},

#define ENGINE_ENUM_TABLE(Type, MEMBERS)                                          \
  template <>                                                                     \
  struct engine::EnumTable<Type> {                                                \
    using Self = Type;                                                            \
    static constexpr ::engine::EnumEntry<Type> entries[] = {MEMBERS(ENGINE_ENUM_ENTRY_)}; \
  };

#define ENGINE_ENUM_IN_CLASS(Name, Underlying, MEMBERS) \
  enum class Name : Underlying { MEMBERS(ENGINE_ENUM_DECL_) };

#define ENGINE_ENUM(Name, Underlying, MEMBERS)                   \
  enum class Name : Underlying { MEMBERS(ENGINE_ENUM_DECL_) }; \
  ENGINE_ENUM_TABLE(Name, MEMBERS)
