#pragma once
// Comparing and converting scene ids across the two languages of a master scene.
#include "core/types/SceneTypes.h"

class EnumExtensions {
 public:
  // With ignoreLocale, the two language twins of a master scene compare equal.
  static bool Equals(ISMS_SceneType srcType, ISMS_SceneType destType, bool ignoreLocale);
  static bool Equals(SC_SceneType srcType, SC_SceneType destType, bool ignoreLocale);
  // An "_en_US" member becomes its "_ja_JP" twin; every other value stays as it is.
  static ISMS_SceneType ConvertToJaJPSceneType(ISMS_SceneType type);
  static SC_SceneType ConvertToJaJPSceneType(SC_SceneType type);
};
