#include "core/types/EnumExtensions.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/Enum.h"

namespace {

// The locale names and values, in their enum's order ("ja_JP" 0, "en_US" 1).
constexpr std::pair<const char*, int> kLocales[] = {{"ja_JP", 0}, {"en_US", 1}};

template <class E>
E ConvertToJaJP(E type) {
  std::string name = engine::EnumName(type);
  for (auto [locale, value] : kLocales)
    if (name.ends_with(locale)) return static_cast<E>(engine::ToInt(type) - value);
  return type;
}

// An underscore, two characters, an underscore and two characters, anywhere in the name.
bool HasLocalePattern(const std::string& name) {
  for (size_t i = 0; i + 6 <= name.size(); ++i)
    if (name[i] == '_' && name[i + 3] == '_') return true;
  return false;
}

// Per value: whether its name carries a locale, and its ja_JP form. Names never change, so
// each value is worked out once (the comparison runs every frame and must not build strings).
template <class E>
std::pair<bool, E> LocaleForm(E type) {
  static std::mutex mutex;
  static std::unordered_map<int, std::pair<bool, E>> known;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = known.find(engine::ToInt(type));
  if (it == known.end())
    it = known.emplace(engine::ToInt(type), std::make_pair(HasLocalePattern(engine::EnumName(type)), ConvertToJaJP(type))).first;
  return it->second;
}

template <class E>
bool EqualsImpl(E src, E dest, bool ignoreLocale) {
  if (!ignoreLocale || src == dest) return src == dest;
  const auto [srcLocale, srcJa] = LocaleForm(src);
  const auto [destLocale, destJa] = LocaleForm(dest);
  if (srcLocale && destLocale) return srcJa == destJa;
  return false;
}

}  // namespace

bool EnumExtensions::Equals(ISMS_SceneType s, ISMS_SceneType d, bool ignoreLocale) { return EqualsImpl(s, d, ignoreLocale); }
bool EnumExtensions::Equals(SC_SceneType s, SC_SceneType d, bool ignoreLocale) { return EqualsImpl(s, d, ignoreLocale); }
ISMS_SceneType EnumExtensions::ConvertToJaJPSceneType(ISMS_SceneType type) { return ConvertToJaJP(type); }
SC_SceneType EnumExtensions::ConvertToJaJPSceneType(SC_SceneType type) { return ConvertToJaJP(type); }
