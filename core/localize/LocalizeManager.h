#pragma once
// Text and voice languages. (Thin for now: the scene change's calls only.)
#include "core/types/SceneTypes.h"
#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Enum.h"

class LocalizeManager : public engine::Component {
 public:
#define LOCALIZE_MANAGER_LOCALE_MEMBERS(X) X(ja_JP, 0) X(en_US, 1) X(Count, 2)
  ENGINE_ENUM_IN_CLASS(Locale, int, LOCALIZE_MANAGER_LOCALE_MEMBERS)

  void Init() {}
  void MasterSceneInit() {}
  bool IsJapaneseText() const { return engine::Application::SystemLanguage() == engine::Application::kLanguageJapanese; }
  // A Japanese master scene becomes its English twin when the text language is not Japanese.
  ISMS_SceneType ConvertLocaledSceneType(ISMS_SceneType type) const {
    int v = engine::ToInt(type);
    bool ja = engine::EnumName(type).ends_with("_ja_JP");
    return (ja && !IsJapaneseText()) ? static_cast<ISMS_SceneType>(v + 1) : type;
  }
  SC_SceneType ConvertLocaledSceneType(SC_SceneType type) const { return type; }
};
ENGINE_ENUM_TABLE(LocalizeManager::Locale, LOCALIZE_MANAGER_LOCALE_MEMBERS)
