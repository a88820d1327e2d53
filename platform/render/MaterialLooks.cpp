/*
 * Turns a JSON table into the looks that materials and sprites are drawn with. Load reads the file
 * and hands its text and folder to Parse, which fills two maps by name, one for materials and one
 * for the rows under "sprites". Look and Sprite then read those maps without changing them. Look
 * has an answer for an unlisted material too, while Sprite gives null for an unlisted name, so its
 * caller needs another way to draw it.
 */
#include "platform/render/MaterialLooks.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "engine/render/Material.h"

namespace platform {

// Names match exactly, so "Lit" is refused; on false `kind` keeps the value it had.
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
  if (!looks.Parse(text.str(), error, file.parent_path()))
    engine::Debug::LogWarning("[Render] the material table " + file.string() + " is not used: " + error);
  return looks;
}

bool MaterialLooks::Parse(const std::string& text, std::string& error, const std::filesystem::path& folder) {
  byName_.clear();
  // With exceptions off, malformed text gives a discarded value, which is not an object, so it
  // takes the same error path as a valid array or number.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) {
    error = "not a JSON object";
    return false;
  }
  sprites_.clear();
  if (auto it = doc.find("sprites"); it != doc.end() && it->is_object()) {
    for (auto& [name, row] : it->items()) {
      SpriteLook look;
      const bool ok = row.is_object() && row.contains("size") && row["size"].is_array() && row["size"].size() == 2 &&
                      row["size"][0].is_number() && row["size"][1].is_number();
      if (!ok) {
        engine::Debug::LogWarning("[Render] sprite row \"" + name + "\" needs a size of two numbers");
        continue;
      }
      look.width = row["size"][0].get<float>();
      look.height = row["size"][1].get<float>();
      if (auto c = row.find("color"); c != row.end() && c->is_array() && c->size() == 4 && (*c)[0].is_number() &&
                                      (*c)[1].is_number() && (*c)[2].is_number() && (*c)[3].is_number())
        look.color = {(*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>(), (*c)[3].get<float>()};
      if (auto l = row.find("label"); l != row.end() && l->is_string()) look.label = l->get<std::string>();
      // Art stays inside the table's folder: a row cannot point the renderer anywhere else.
      if (auto p = row.find("picture"); p != row.end() && p->is_string()) {
        // Normalising first makes a look at the leading part enough: "art/../../x.png" becomes
        // "../x.png" and is refused, while "art/../x.png" becomes plain "x.png".
        const std::filesystem::path relative = std::filesystem::path(p->get<std::string>()).lexically_normal();
        if (relative.empty() || relative.is_absolute() || *relative.begin() == "..")
          engine::Debug::LogWarning("[Render] sprite row \"" + name + "\" names a picture outside the table's folder");
        else
          look.picture = folder / relative;
      }
      sprites_[name] = look;
    }
  }
  for (auto& [name, row] : doc.items()) {
    if (name == "sprites") continue;
    // One broken row is skipped with its reason; the rest of the table still serves.
    MaterialLook look;
    const auto shader = row.is_object() ? row.find("shader") : row.end();
    const auto color = row.is_object() ? row.find("color") : row.end();
    // The tests run left to right: the iterators are read only once the row is known to be an
    // object that has them, and KindFromName fills look.shader on the way.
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

const SpriteLook* MaterialLooks::Sprite(const std::string& name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

MaterialLook MaterialLooks::Look(const engine::Material* material) const {
  MaterialLook look;
  if (!material) return look;
  // An instance made for one renderer keeps its shared material's look.
  std::string name = material->name();
  const std::string instance = " (Instance)";
  // The suffix can repeat when an instance is copied again: "Red (Instance) (Instance)" ends as
  // "Red". A name that is nothing but the suffix is kept, so the loop never empties it.
  while (name.size() > instance.size() && name.compare(name.size() - instance.size(), instance.size(), instance) == 0)
    name.erase(name.size() - instance.size());
  if (auto it = byName_.find(name); it != byName_.end()) {
    look = it->second;
  } else {
    // FNV-1a over the name's bytes, so a name gets the same colour on each run. Each channel
    // scales its own byte of the hash: 0 gives 0.45 and 255 gives 0.85.
    unsigned h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    look.color = {0.45f + 0.4f * static_cast<float>(h & 255) / 255.0f,
                  0.45f + 0.4f * static_cast<float>((h >> 8) & 255) / 255.0f,
                  0.45f + 0.4f * static_cast<float>((h >> 16) & 255) / 255.0f, 1};
  }
  // This comes after the table so that the game's colour replaces the table's while the shader
  // stays. A lit material with alpha below 1 becomes Transparent, because the lit kind is drawn
  // without blending.
  if (material->HasProperty("_Color")) {
    look.color = material->GetColor("_Color");
    if (look.color.a < 1 && look.shader == ShaderKind::Lit) look.shader = ShaderKind::Transparent;
  }
  return look;
}

}  // namespace platform
