#include "engine/Application.h"

#include <ctime>

namespace engine {
namespace {
struct AppState {
  std::filesystem::path persistent = std::filesystem::current_path() / "savedata";
  std::filesystem::path assets = BROOM_ASSETS_DIR;
  bool debug = BROOM_DEVELOPMENT_BUILD != 0;
  int language = Application::kLanguageEnglish;
  std::function<int()> hour;
  bool quit = false;
};
AppState& State() {
  static AppState s;
  return s;
}
}  // namespace

const std::filesystem::path& Application::PersistentDataPath() { return State().persistent; }
void Application::SetPersistentDataPath(std::filesystem::path path) { State().persistent = std::move(path); }
std::filesystem::path Application::StreamingAssetsPath() { return State().assets / "streaming"; }
const std::filesystem::path& Application::AssetsPath() { return State().assets; }
void Application::SetAssetsPath(std::filesystem::path path) { State().assets = std::move(path); }
bool Application::IsDebugBuild() { return State().debug; }
void Application::SetDebugBuild(bool debug) { State().debug = debug; }
int Application::SystemLanguage() { return State().language; }
void Application::SetSystemLanguage(int code) { State().language = code; }

int Application::LocalHour() {
  auto& s = State();
  if (s.hour) return s.hour();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour;
}
void Application::SetLocalHourProvider(std::function<int()> provider) { State().hour = std::move(provider); }

void Application::Quit() { State().quit = true; }
bool Application::QuitRequested() { return State().quit; }
void Application::ResetQuit() { State().quit = false; }

}  // namespace engine
