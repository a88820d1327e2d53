/*
 * One button press does all the work in turn: it reads both materials from disk, walks the
 * generator's direct children and creates a line object for each joined pair. Only the materials
 * are kept in members, so the created lines are not tracked and another press adds two more.
 */
#include "debug/tools/TestCurveDebug.h"

#include <nlohmann/json.hpp>

#include <vector>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/events/EventList.h"
#include "engine/render/LineRenderer.h"
#include "race/course/PassPoint.h"

ENGINE_REGISTER_COMPONENT(TestCurveDebug)

namespace {
// Registers the handler under these two strings; the scene's button refers to it by the second, so
// changing that string means changing the scene data as well.
const auto kPress = engine::EventOperationOf<TestCurveDebug>(
    "TestCurveDebug", "OnPressTheButton", [](TestCurveDebug& t, const engine::EventArgument&) { t.OnPressTheButton(); });
}  // namespace

engine::MaterialPtr TestCurveDebug::LoadMaterial(const std::string& path) {
  const auto file = engine::Application::AssetsPath() / (path + ".json");
  std::string error;
  const auto text = engine::Files::ReadAll(file, &error);
  if (!text) {
    engine::Debug::LogError("TestCurveDebug: no material \"" + path + "\": " + error);
    return nullptr;
  }
  // With exceptions turned off, malformed text yields a discarded value that is not an object, so
  // it ends in the same error branch as a wrong layout.
  const auto doc = nlohmann::json::parse(*text, nullptr, false);
  const auto name = doc.is_object() ? doc.find("name") : doc.end();
  const auto color = doc.is_object() ? doc.find("color") : doc.end();
  if (!doc.is_object() || name == doc.end() || !name->is_string() || color == doc.end() || !color->is_array() ||
      color->size() != 4) {
    engine::Debug::LogError("TestCurveDebug: the material \"" + path + "\" is not a name and a colour of four numbers");
    return nullptr;
  }
  auto material = std::make_shared<engine::Material>(name->get<std::string>());
  // The check above covers the array's length but not its elements. A string among the four makes
  // get<float>() throw, which is turned into an error line and a null result here.
  try {
    material->SetColorMain(engine::Color{(*color)[0].get<float>(), (*color)[1].get<float>(), (*color)[2].get<float>(),
                                         (*color)[3].get<float>()});
  } catch (const std::exception&) {
    engine::Debug::LogError("TestCurveDebug: the material \"" + path + "\" has a colour that is not four numbers");
    return nullptr;
  }
  return material;
}

engine::GameObject* TestCurveDebug::MakeSegment(engine::Vector3 start, engine::Vector3 end, LineColor color) {
  engine::GameObject* line = engine::GameObject::Create("Line");
  auto* renderer = line->AddComponent<engine::LineRenderer>();
  renderer->SetPositions({start, end});
  renderer->startWidth = 1.0f;
  // A material that failed to load is null; the segment is still created, just without a material
  // being assigned.
  if (engine::MaterialPtr m = color == LineColor::RED ? red_ : blue_) renderer->SetSharedMaterial(m);
  return line;
}

void TestCurveDebug::OnPressTheButton() {
  // Both are reloaded on each press, and a failure does not stop the drawing.
  red_ = LoadMaterial(RedMaterialPath);
  blue_ = LoadMaterial(BlueMaterialPath);
  engine::GameObject* generator = engine::GameObject::Find(GeneratorName);
  if (!generator) {
    engine::Debug::LogError("TestCurveDebug: no \"CPUPassPointGenerator\" in the scene");
    return;
  }
  std::vector<PassPoint*> points;
  for (engine::Transform* child : generator->transform()->children()) {
    // Children without a PassPoint are skipped and do not count towards the three.
    PassPoint* p = child->gameObject()->GetComponent<PassPoint>();
    if (!p) continue;
    engine::Debug::Log("passPoint.name：" + child->gameObject()->name());
    points.push_back(p);
  }
  // Guards the indexes 0 to 2 used below.
  if (points.size() < 3) {
    engine::Debug::LogWarning("TestCurveDebug: \"CPUPassPointGenerator\" holds " + std::to_string(points.size()) +
                              " pass points; the segments need three");
    return;
  }
  // i takes 0 and 1, joining points 0-1 and 1-2; further points are only logged.
  for (size_t i = 0; i + 1 < 3; ++i)
    MakeSegment(points[i]->transform()->position(), points[i + 1]->transform()->position(), LineColor::RED);
}
