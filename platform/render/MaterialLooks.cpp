#include "platform/render/MaterialLooks.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "engine/render/Material.h"

namespace platform {

bool MaterialLooks::KindFromName(const std::string& name, ShaderKind& kind) {
  if (name == "unlit") kind = ShaderKind::Unlit;
  else if (name == "lit") kind = ShaderKind::Lit;
  else if (name == "transparent") kind = ShaderKind::Transparent;
  else if (name == "additive") kind = ShaderKind::Additive;
  else return false;
  return true;
}

MaterialLooks MaterialLooks::Load(const std::filesystem::path& file) {
  MaterialLooks looks;
  std::ifstream in(file);
  if (!in) return looks;
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  if (!looks.Parse(text.str(), error))
    engine::Debug::LogWarning("[Render] the material table " + file.string() + " is not used: " + error);
  return looks;
}

bool MaterialLooks::Parse(const std::string& text, std::string& error) {
  byName_.clear();
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) {
    error = "not a JSON object";
    return false;
  }
  for (auto& [name, row] : doc.items()) {
    // One broken row is skipped with its reason; the rest of the table still serves.
    MaterialLook look;
    const auto shader = row.is_object() ? row.find("shader") : row.end();
    const auto color = row.is_object() ? row.find("color") : row.end();
    bool ok = row.is_object() && shader != row.end() && shader->is_string() &&
              KindFromName(shader->get<std::string>(), look.shader) && color != row.end() && color->is_array() &&
              (color->size() == 3 || color->size() == 4);
    if (ok)
      for (const auto& c : *color) ok = ok && c.is_number();
    if (!ok) {
      engine::Debug::LogWarning("[Render] material row \"" + name +
                                "\" needs a shader (unlit, lit, transparent, additive) and a colour of 3 or 4 numbers");
      continue;
    }
    look.color = {(*color)[0].get<float>(), (*color)[1].get<float>(), (*color)[2].get<float>(),
                  color->size() == 4 ? (*color)[3].get<float>() : 1.0f};
    byName_[name] = look;
  }
  return true;
}

MaterialLook MaterialLooks::Look(const engine::Material* material) const {
  MaterialLook look;
  if (!material) return look;
  // An instance made for one renderer keeps its shared material's look.
  std::string name = material->name();
  const std::string instance = " (Instance)";
  while (name.size() > instance.size() && name.compare(name.size() - instance.size(), instance.size(), instance) == 0)
    name.erase(name.size() - instance.size());
  if (auto it = byName_.find(name); it != byName_.end()) {
    look = it->second;
  } else {
    unsigned h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    look.color = {0.45f + 0.4f * static_cast<float>(h & 255) / 255.0f,
                  0.45f + 0.4f * static_cast<float>((h >> 8) & 255) / 255.0f,
                  0.45f + 0.4f * static_cast<float>((h >> 16) & 255) / 255.0f, 1};
  }
  if (material->HasProperty("_Color")) {
    look.color = material->GetColor("_Color");
    if (look.color.a < 1 && look.shader == ShaderKind::Lit) look.shader = ShaderKind::Transparent;
  }
  return look;
}

}  // namespace platform
