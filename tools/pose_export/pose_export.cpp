// Writes the pose of a humanoid model in a scene document as one line of a pose worksheet
// (Shift_JIS, appended, no header):
//
//   pose_export --scene DevPosePreview --model Chara_Pelva --id 30 --name 手を振る --out poses.csv
//
// The scene is loaded headless as it is stored; the line holds the model's pose as it stands
// there. Exit status 0 when the line was written, 1 when it was refused (the reason on stderr).
#include <cstdio>
#include <string>
#include <vector>

#include "debug/pose/HumanoidMotionExporter.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Worksheet.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: pose_export --scene SCENE --model OBJECT --id N --name NAME --out FILE [--assets DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string scene, model, name, out, assets;
  std::optional<int> id;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--scene") scene = value;
    else if (key == "--model") model = value;
    else if (key == "--id") id = engine::Worksheet::ParseInt(value);
    else if (key == "--name") name = value;
    else if (key == "--out") out = value;
    else if (key == "--assets") assets = value;
    else return Usage();
  }
  if (argc % 2 == 0 || scene.empty() || model.empty() || !id || out.empty()) return Usage();
  if (!assets.empty()) engine::Application::SetAssetsPath(assets);
  engine::Debug::AddSink([](const engine::LogLine& l) {
    if (l.level != engine::LogLevel::Info) std::fprintf(stderr, "pose_export: %s\n", l.text.c_str());
  });
  engine::Engine::Reset();
  if (!engine::SceneManager::LoadScene(scene)) return 1;
  engine::GameObject* character = engine::GameObject::Find(model);
  if (!character) {
    std::fprintf(stderr, "pose_export: no object \"%s\" in %s\n", model.c_str(), scene.c_str());
    return 1;
  }
  auto* exporter = engine::GameObject::Create("PoseExporter")->AddComponent<HumanoidMotionExporter>();
  exporter->CharacterModel = character;
  exporter->ID_NUMBER = *id;
  exporter->motionName = name;
  exporter->exportPath = out;
  const bool written = exporter->CopyCharacterPose();
  engine::Engine::Reset();
  return written ? 0 : 1;
}
