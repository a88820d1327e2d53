#include "core/types/EnumExtensions.h"

#include <string>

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

template <class E>
bool EqualsImpl(E src, E dest, bool ignoreLocale) {
  if (!ignoreLocale) return src == dest;
  if (HasLocalePattern(engine::EnumName(src)) && HasLocalePattern(engine::EnumName(dest)))
    return ConvertToJaJP(src) == ConvertToJaJP(dest);
  return src == dest;
}

}  // namespace

bool EnumExtensions::Equals(ISMS_SceneType s, ISMS_SceneType d, bool ignoreLocale) { return EqualsImpl(s, d, ignoreLocale); }
bool EnumExtensions::Equals(SC_SceneType s, SC_SceneType d, bool ignoreLocale) { return EqualsImpl(s, d, ignoreLocale); }
ISMS_SceneType EnumExtensions::ConvertToJaJPSceneType(ISMS_SceneType type) { return ConvertToJaJP(type); }
SC_SceneType EnumExtensions::ConvertToJaJPSceneType(SC_SceneType type) { return ConvertToJaJP(type); }
