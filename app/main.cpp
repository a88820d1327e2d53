// The game executable. Without a display it runs headless: start-up, the first scene
// change, then a bounded number of game seconds, writing the developer log to stdout.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/types/SceneTypes.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Enum.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/vr/InputTimeline.h"
#include "engine/vr/VRRuntime.h"

namespace {

struct Options {
  std::filesystem::path dataDir;
  double seconds = 12.0;
  std::optional<int> language;
  std::optional<int> headsetCode;
  std::string masterScene;
  std::string childScene;
  std::string inputFile;
};

void Usage(std::FILE* to) {
  std::fprintf(to,
               "usage: broom [options]\n"
               "  --data-dir DIR        folder for the save file (default: ~/.local/share/broom)\n"
               "  --seconds S           game seconds to run headless (default: 12)\n"
               "  --language ja|en      system language (default: from the locale)\n"
               "  --headset-code N      system-headset code the VR runtime reports (default: 9)\n"
               "  --master-scene NAME   first master scene (a scene id name or a test scene document)\n"
               "  --child-scene NAME    first child scene\n"
               "  --input FILE          input timeline for the simulated controllers\n"
               "  --help                this text\n");
}

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "broom: %s\n", message.c_str());
  Usage(stderr);
  std::exit(2);
}

int LanguageFromLocale() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return std::string(v).rfind("ja", 0) == 0 ? engine::Application::kLanguageJapanese
                                                           : engine::Application::kLanguageEnglish;
  }
  return engine::Application::kLanguageEnglish;
}

Options Parse(int argc, char** argv) {
  Options o;
  auto value = [&](int& i, const std::string& flag) -> std::string {
    if (i + 1 >= argc) Fail(flag + " needs a value");
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      Usage(stdout);
      std::exit(0);
    } else if (a == "--data-dir") {
      o.dataDir = value(i, a);
    } else if (a == "--seconds") {
      std::string v = value(i, a);
      char* end = nullptr;
      double s = std::strtod(v.c_str(), &end);
      if (end == v.c_str() || *end != '\0' || !(s >= 0) || s > 86400) Fail("bad --seconds value \"" + v + "\"");
      o.seconds = s;
    } else if (a == "--language") {
      std::string v = value(i, a);
      if (v == "ja") o.language = engine::Application::kLanguageJapanese;
      else if (v == "en") o.language = engine::Application::kLanguageEnglish;
      else Fail("bad --language value \"" + v + "\" (ja or en)");
    } else if (a == "--headset-code") {
      std::string v = value(i, a);
      int code = 0;
      auto r = std::from_chars(v.data(), v.data() + v.size(), code);
      if (r.ec != std::errc() || r.ptr != v.data() + v.size()) Fail("bad --headset-code value \"" + v + "\"");
      o.headsetCode = code;
    } else if (a == "--master-scene") {
      o.masterScene = value(i, a);
    } else if (a == "--child-scene") {
      o.childScene = value(i, a);
    } else if (a == "--input") {
      o.inputFile = value(i, a);
    } else {
      Fail("unknown option \"" + a + "\"");
    }
  }
  return o;
}

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "broom";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "broom";
  return std::filesystem::current_path() / "savedata";
}

// A master scene by id name, or a test scene document that joins the build list after the
// game's own scenes.
ISMS_SceneType ResolveMasterScene(const std::string& name, std::vector<std::string>& buildList) {
  if (auto id = engine::EnumParse<ISMS_SceneType>(name)) return *id;
  if (engine::SceneManager::FindSceneDocument(name).empty()) Fail("no scene named \"" + name + "\"");
  buildList.push_back(name);
  return static_cast<ISMS_SceneType>(static_cast<int>(buildList.size()) - 1);
}

}  // namespace

int main(int argc, char** argv) {
  Options options = Parse(argc, argv);

  engine::Application::SetPersistentDataPath(options.dataDir.empty() ? DefaultDataDir() : options.dataDir);
  engine::Application::SetSystemLanguage(options.language.value_or(LanguageFromLocale()));
  if (options.headsetCode) engine::VRRuntime::SetSystemHeadsetCode(*options.headsetCode);

  engine::Debug::AddSink([](const engine::LogLine& line) {
    const char* level = line.level == engine::LogLevel::Info ? "info" : line.level == engine::LogLevel::Warning ? "warn" : "error";
    std::printf("[%7.3f] %-5s %s\n", engine::Time::unscaledTime(), level, line.text.c_str());
    std::fflush(stdout);
  });

  std::vector<std::string> buildList = SceneBuildList();
  std::optional<ISMS_SceneType> master;
  std::optional<SC_SceneType> child;
  if (!options.masterScene.empty()) master = ResolveMasterScene(options.masterScene, buildList);
  if (!options.childScene.empty()) {
    auto id = engine::EnumParse<SC_SceneType>(options.childScene);
    if (!id) Fail("no child scene named \"" + options.childScene + "\"");
    child = *id;
  }
  engine::SceneManager::SetBuildList(buildList);

  engine::Scene* instance = engine::SceneManager::LoadScene(GameInstance::InstanceSceneName);
  if (!instance) {
    std::fprintf(stderr, "broom: the instance scene could not be loaded from %s\n",
                 (engine::Application::AssetsPath() / "scenes").string().c_str());
    return 1;
  }
  engine::SceneManager::SetActiveScene(instance);
  if (GameManager* gm = GameInstance::GameManager()) {
    if (master) {
      gm->startMasterScene = *master;
      gm->startChildScene = child.value_or(SC_SceneType::None);
    }
  }

  // The timeline's times count from here, the first frame of play.
  if (!options.inputFile.empty()) {
    std::string error;
    if (!engine::InputTimeline::PlayFile(options.inputFile, &error)) {
      std::fprintf(stderr, "broom: %s\n", error.c_str());
      return 2;
    }
  }

  const double frame = engine::Engine::kDefaultFrameTime;
  const long frames = static_cast<long>(options.seconds / frame + 0.5);
  long ran = 0;
  for (; ran < frames && !engine::Application::QuitRequested(); ++ran) engine::Engine::Tick(frame);

  std::printf("broom: ran %ld frames (%.2f s of game time)\n", ran, ran * frame);
  engine::Engine::Reset();
  GameInstance::Clear();
  return 0;
}
