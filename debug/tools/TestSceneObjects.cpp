/*
 * Gives the test components their shared lookup by name and their vector text. The lookup is all
 * or nothing, so a caller needs only one check for empty before indexing the result.
 */
#include "debug/tools/TestSceneObjects.h"

#include <cstdio>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace testscene {

std::vector<engine::GameObject*> FindPartners(std::string_view who, std::initializer_list<const char*> names) {
  std::vector<engine::GameObject*> found;
  std::string missing;
  for (const char* name : names) {
    engine::GameObject* go = engine::GameObject::Find(name);
    // Nulls go into `found` too, but that list is returned only when no name is missing.
    if (!go) missing += std::string(missing.empty() ? "" : ", ") + "\"" + name + "\"";
    found.push_back(go);
  }
  if (missing.empty()) return found;
  engine::Debug::LogError(std::string(who) + ": no " + missing + " in the scene; it stays idle");
  return {};
}

std::string VectorText(engine::Vector3 v) {
  auto number = [](float f) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(f));
    std::string s = text;
    // Rounding can leave a bare minus sign: -0.004 prints as "-0.00" and becomes "0.00".
    return s == "-0.00" ? std::string("0.00") : s;
  };
  return "(" + number(v.x) + ", " + number(v.y) + ", " + number(v.z) + ")";
}

}  // namespace testscene
