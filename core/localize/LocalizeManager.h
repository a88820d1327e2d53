#pragma once
// The languages of texts and of recorded voices, chosen separately and kept in the save
// record, and the text tables of the current master scene. Languages are the engine's
// system-language codes: Japanese 22, English 10; their locale suffixes name scenes, text
// tables and clip containers (ja_JP for Japanese, en_US for any other language).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/localize/StringID.h"
#include "core/localize/TextContainer.h"
#include "core/types/SceneTypes.h"
#include "engine/Component.h"
#include "engine/Enum.h"

class LocalizeManager : public engine::Component {
 public:
#define LOCALIZE_MANAGER_LOCALE_MEMBERS(X) X(ja_JP, 0) X(en_US, 1) X(Count, 2)
  ENGINE_ENUM_IN_CLASS(Locale, int, LOCALIZE_MANAGER_LOCALE_MEMBERS)

  static constexpr int kJapanese = 22;
  static constexpr int kEnglish = 10;
  static constexpr const char* TextPath = "Text/TextContainer_";
  static constexpr const char* MainFontPattern = "_Main";
  static constexpr const char* SystemFontPattern = "_System";

  int currentTextLanguage = kJapanese;
  int currentVoiceLanguage = kJapanese;
  // The common table first, then the master scene's.
  std::vector<std::shared_ptr<TextContainer>> textContainerList;

  // Setting a language also writes it into the save record (not to disk).
  int CurrentTextLanguage() const { return currentTextLanguage; }
  void SetCurrentTextLanguage(int language);
  int CurrentVoiceLanguage() const { return currentVoiceLanguage; }
  void SetCurrentVoiceLanguage(int language);

  // Once at start-up, after the save manager: the languages from the save, any other value
  // replaced by the device language.
  void Init();
  // During a scene change: reloads the text tables and fills every LocalizeText.
  void MasterSceneInit();
  void UnloadTextContainer();
  void LoadTextContainer();
  void LoadTextContainer(const std::string& useScene);
  std::string GetFilePath(const std::string& useScene, const std::string& localeName) const;

  // The text of an id in the loaded tables, or "" with a warning.
  const std::string& GetText(StringID id) const;
  const std::string& GetText(std::string_view stringId) const;
  // A placing as text: "2位" in Japanese, "2nd" otherwise.
  std::string GetRankText(int rank) const;
  // Fonts of the first loaded table; "" with a warning when none is loaded.
  std::string GetMainFont() const;
  std::string GetSystemFont() const;

  // A scene id in the text language: a _ja_JP master scene becomes its _en_US twin when the
  // text language is not Japanese.
  ISMS_SceneType ConvertLocaledSceneType(ISMS_SceneType type) const;
  SC_SceneType ConvertLocaledSceneType(SC_SceneType type) const;
  int ConvertLocaledSceneTypeIntValue(int value) const;

  // "ja_JP" for Japanese, "en_US" for any other language.
  static std::string LocaleName(int language);
  // "Japanese", "English", or the code's digits.
  static std::string LanguageName(int language);
  bool IsJapaneseText() const { return currentTextLanguage == kJapanese; }
};

ENGINE_ENUM_TABLE(LocalizeManager::Locale, LOCALIZE_MANAGER_LOCALE_MEMBERS)
