// Fuzz target for the scene and template document loader: the document is parsed with the
// nesting limit, built into a scene with the engine's and the core's components (their stored
// fields read from the document), cloned once (which writes every field and reads it back),
// and the engine is reset.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"

namespace {
// A document may hold components that keep files (a save manager writes a save): they write
// into a folder of this run's own, in memory where the system has a memory file system, never
// into the folder the fuzzer was started in; it is emptied after an input that wrote there,
// so that no input finds what an earlier one left.
std::filesystem::path DataFolder() {
  static const std::filesystem::path folder = [] {
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path dir = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    return dir / ("broom-fuzz-documents-" + std::to_string(::getpid()));
  }();
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetEnabled(false);
  std::error_code ec;
  std::filesystem::create_directories(DataFolder(), ec);
  engine::Application::SetPersistentDataPath(DataFolder());
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(DataFolder(), ec);
  });
  engine::Engine::Reset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const nlohmann::json doc = engine::ParseDocument(text, "fuzz.json", &error);
  if (doc.is_discarded()) return 0;
  // A scene document holds its objects in "objects"; a template is one object.
  const nlohmann::json* objects = nullptr;
  nlohmann::json one;
  if (doc.is_object() && doc.contains("objects")) {
    objects = &doc["objects"];
  } else {
    one = nlohmann::json::array({doc});
    objects = &one;
  }
  // Every input starts from the engine as the last one's reset left it.
  engine::Scene* scene = engine::SceneManager::CreateScene("Fuzz");
  engine::SceneManager::SetActiveScene(scene);
  auto built = engine::BuildObjects(*objects, scene, nullptr, "fuzz.json");
  for (engine::GameObject* go : built) {
    if (go) engine::Instantiate(go);
  }
  engine::Engine::Tick();
  engine::Engine::Reset();
  std::error_code ec;
  if (!std::filesystem::is_empty(DataFolder(), ec)) {
    std::filesystem::remove_all(DataFolder(), ec);
    std::filesystem::create_directories(DataFolder(), ec);
  }
  return 0;
}
