#pragma once
// Process-wide facts the game asks the platform for: folders, build kind, system language
// and the local clock. Everything is settable so that tests and the command line can pick.
#include <filesystem>
#include <functional>

namespace engine {

class Application {
 public:
  // The folder the save file lives in.
  static const std::filesystem::path& PersistentDataPath();
  static void SetPersistentDataPath(std::filesystem::path path);

  // Read-only data shipped beside the game (recorded flights, ...).
  static std::filesystem::path StreamingAssetsPath();

  // The designers' data folder (scene documents, templates, worksheets, text tables).
  static const std::filesystem::path& AssetsPath();
  static void SetAssetsPath(std::filesystem::path path);

  // Development builds keep the developer log and the debug start scenes.
  static bool IsDebugBuild();
  static void SetDebugBuild(bool debug);

  // System-language codes: English 10, Japanese 22.
  static constexpr int kLanguageEnglish = 10;
  static constexpr int kLanguageJapanese = 22;
  static int SystemLanguage();
  static void SetSystemLanguage(int code);

  // The local wall-clock hour (0-23): the hour provider's when set, else LocalTime's.
  static int LocalHour();
  static void SetLocalHourProvider(std::function<int()> provider);

  // Set by Quit(); the game loop ends when it is set.
  static void Quit();
  static bool QuitRequested();
  static void ResetQuit();
};

}  // namespace engine
