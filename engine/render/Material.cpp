/*
 * Turns property names into small integer ids and looks material values up by them. The id table
 * is shared by the whole process, so an id obtained once works with every material and property
 * block. Reading a property that was not set gives a default instead of an error.
 */
#include "engine/render/Material.h"

#include <unordered_map>
#include <vector>

namespace engine {
namespace {
struct Ids {
  std::unordered_map<std::string, int> byName;
  std::vector<std::string> names;
};
Ids& TheIds() {
  static Ids ids;
  return ids;
}
}  // namespace

int Shader::PropertyToID(const std::string& name) {
  auto& ids = TheIds();
  auto it = ids.byName.find(name);
  if (it != ids.byName.end()) return it->second;
  // Ids count up from 1 in the order names are first seen, so the name for id 1 sits at index 0.
  int id = static_cast<int>(ids.names.size()) + 1;
  ids.byName.emplace(name, id);
  ids.names.push_back(name);
  return id;
}
const std::string& Shader::IDToProperty(int id) {
  static const std::string empty;
  auto& ids = TheIds();
  // The reference points into names, whose strings may move when a new name is added.
  return id >= 1 && id <= static_cast<int>(ids.names.size()) ? ids.names[static_cast<size_t>(id - 1)] : empty;
}

float Material::GetFloat(int id) const {
  auto it = floats_.find(id);
  return it == floats_.end() ? 0.0f : it->second;
}
Color Material::GetColor(int id) const {
  auto it = colors_.find(id);
  return it == colors_.end() ? Color::white() : it->second;
}
Vector4 Material::GetVector(int id) const {
  auto it = vectors_.find(id);
  return it == vectors_.end() ? Vector4{} : it->second;
}
std::shared_ptr<Texture> Material::GetTexture(const std::string& n) const {
  auto it = textures_.find(Shader::PropertyToID(n));
  return it == textures_.end() ? nullptr : it->second;
}
Vector2 Material::GetTextureOffset(const std::string& n) const {
  auto it = textureOffsets_.find(Shader::PropertyToID(n));
  return it == textureOffsets_.end() ? Vector2{} : it->second;
}
bool Material::HasProperty(const std::string& n) const {
  // Asking about an unknown name still gives it an id. A texture offset alone does not count as
  // having the property.
  int id = Shader::PropertyToID(n);
  return floats_.count(id) || colors_.count(id) || vectors_.count(id) || textures_.count(id);
}

std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(const std::string& n) const {
  auto it = textures_.find(Shader::PropertyToID(n));
  return it == textures_.end() ? nullptr : it->second;
}
float MaterialPropertyBlock::GetFloat(const std::string& n) const {
  auto it = floats_.find(Shader::PropertyToID(n));
  // A stored 0 reads the same as no override; HasFloat tells them apart.
  return it == floats_.end() ? 0.0f : it->second;
}

}  // namespace engine
