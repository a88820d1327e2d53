/*
 * Keeps the process-wide settings in one state object that the static methods read and replace.
 * Build macros give the defaults for the assets folder and the build kind; the data folder is
 * worked out on first request. Setters take effect for later calls, and quitting only raises a
 * flag for others to poll.
 */
#include "engine/Application.h"

#include <ctime>
#include <optional>
#include <system_error>

#include "engine/LocalTime.h"
#include "engine/Log.h"

namespace engine {
namespace {
struct AppState {
  // Resolved when first asked for, so that a process whose working folder is gone starts.
  std::optional<std::filesystem::path> persistent;
  std::filesystem::path assets = BROOM_ASSETS_DIR;
  bool debug = BROOM_DEVELOPMENT_BUILD != 0;
  int language = Application::kLanguageEnglish;
  std::function<int()> hour;
  bool quit = false;
};
// A function-local static is built on first use, so the settings can be asked for even while other
// static objects are being initialised.
AppState& State() {
  static AppState s;
  return s;
}
}  // namespace

const std::filesystem::path& Application::PersistentDataPath() {
  auto& s = State();
  // Runs only if no path has been set. A failed lookup is stored as an empty path, so its error is
  // logged once and not at every call; from "/game" the result is "/game/savedata".
  if (!s.persistent) {
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (ec) Debug::LogError("Application: the working folder cannot be found (" + ec.message() + "); no data folder");
    s.persistent = ec ? std::filesystem::path() : cwd / "savedata";
  }
  return *s.persistent;
}
void Application::SetPersistentDataPath(std::filesystem::path path) { State().persistent = std::move(path); }
// Built from the assets folder on each call, so it follows SetAssetsPath.
std::filesystem::path Application::StreamingAssetsPath() { return State().assets / "streaming"; }
const std::filesystem::path& Application::AssetsPath() { return State().assets; }
void Application::SetAssetsPath(std::filesystem::path path) { State().assets = std::move(path); }
bool Application::IsDebugBuild() { return State().debug; }
void Application::SetDebugBuild(bool debug) { State().debug = debug; }
int Application::SystemLanguage() { return State().language; }
void Application::SetSystemLanguage(int code) { State().language = code; }

int Application::LocalHour() {
  auto& s = State();
  // An empty function set as the provider brings back the real clock.
  if (s.hour) return s.hour();
  return LocalTime::Now().hour;
}
void Application::SetLocalHourProvider(std::function<int()> provider) { State().hour = std::move(provider); }

void Application::Quit() { State().quit = true; }
bool Application::QuitRequested() { return State().quit; }
void Application::ResetQuit() { State().quit = false; }

}  // namespace engine
