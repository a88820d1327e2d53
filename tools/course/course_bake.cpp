// The course bake: names every pass point of the race maps' documents with its distance to
// the goal, marks the branch points, checks the route weights, writes the documents back
// in the course documents' layout and runs the course check over them.
//
//   course_bake [--assets DIR] [--check-only] [--reset-routes] [scene name ...]
//
// Without scene names every race map and the tutorial race are baked. --check-only leaves
// the documents as they are; --reset-routes rewrites each map's route weights with the
// branches found and weights of 1. The exit status is 1 when a map fails.
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "race/course/CourseBaker.h"
#include "race/course/CourseCheck.h"
#include "race/course/NPCRouteSelectionData.h"
#include "race/course/PassPointManager.h"

namespace fs = std::filesystem;

namespace {

// Writes the default weights of the branches the document's course has.
bool ResetRoutes(const std::string& sceneName, const std::string& text) {
  engine::Scene* scene = engine::SceneManager::CreateScene(sceneName);
  engine::SceneManager::SetActiveScene(scene);
  engine::BuildObjects(nlohmann::json::parse(text)["objects"], scene, nullptr, sceneName);
  PassPointManager* manager = engine::FindObjectOfType<PassPointManager>(true);
  bool ok = false;
  if (manager) {
    manager->InitInEditor();
    manager->SearchBranchPoint();
    manager->GetCourseInfo();
    int number = std::atoi(manager->mapNumBeingEdited.c_str());
    if (number >= 1 && number <= static_cast<int>(manager->routeSelectionDataArray.size())) {
      NPCRouteSelectionData data;
      manager->SetRouteSelectionData(data);
      char path[64];
      std::snprintf(path, sizeof path, "routes/NPCRouteSelectionData_Map_%02d", number);
      ok = data.Save(path);
    }
  }
  engine::Engine::Reset();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path assets = engine::Application::AssetsPath();
  bool checkOnly = false, resetRoutes = false;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--assets" && i + 1 < argc) assets = argv[++i];
    else if (arg == "--check-only") checkOnly = true;
    else if (arg == "--reset-routes") resetRoutes = true;
    else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "usage: course_bake [--assets DIR] [--check-only] [--reset-routes] [scene ...]\n");
      return 2;
    } else {
      names.push_back(arg);
    }
  }
  if (names.empty()) names = CourseCheck::CourseSceneNames();
  engine::Application::SetAssetsPath(assets);
  // Scene documents name other helpers' components; the bake needs only the course's.
  engine::Debug::SetEnabled(false);

  int failed = 0;
  for (const std::string& name : names) {
    const fs::path file = assets / "scenes" / (name + ".json");
    auto text = engine::Files::ReadAll(file);
    if (!text) {
      std::fprintf(stderr, "%s: no document at %s\n", name.c_str(), file.string().c_str());
      ++failed;
      continue;
    }
    std::string baked = *text;
    if (!checkOnly) {
      if (resetRoutes && !CourseCheck::IsTutorialScene(name) && !ResetRoutes(name, *text))
        std::fprintf(stderr, "%s: the route weights could not be written\n", name.c_str());
      CourseBaker::Result result = CourseBaker::BakeDocument(name, *text);
      engine::Engine::Reset();
      for (const std::string& m : result.messages) std::fprintf(stderr, "%s\n", m.c_str());
      if (!result.ok) {
        ++failed;
        continue;
      }
      baked = result.document;
      if (baked != *text && !engine::Files::WriteAll(file, baked)) {
        std::fprintf(stderr, "%s: could not write %s\n", name.c_str(), file.string().c_str());
        ++failed;
        continue;
      }
    }
    auto faults = CourseCheck::CheckMapDocument(name, baked);
    engine::Engine::Reset();
    for (const std::string& f : faults) std::fprintf(stderr, "%s\n", f.c_str());
    if (!faults.empty()) ++failed;
    std::printf("%s: %s\n", name.c_str(), faults.empty() ? "ok" : "FAILED");
  }
  return failed == 0 ? 0 : 1;
}
