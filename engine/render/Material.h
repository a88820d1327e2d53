#pragma once
// Materials as data: named float, colour, vector and texture properties and shader keywords.
// Shader property ids are stable per name, as the engine hands them out.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/Math.h"

namespace engine {

class Shader {
 public:
  static int PropertyToID(const std::string& name);
  static const std::string& IDToProperty(int id);
};

class Texture {
 public:
  explicit Texture(std::string name = "", int width = 0, int height = 0) : name(std::move(name)), width(width), height(height) {}
  // Polymorphic so that a renderer can tell a render texture or a pixel texture behind a material.
  virtual ~Texture() = default;
  Texture(const Texture&) = default;
  Texture& operator=(const Texture&) = default;
  std::string name;
  int width, height;
};

class Material {
 public:
  explicit Material(std::string name = "Material") : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }

  void SetFloat(int id, float v) { floats_[id] = v; }
  void SetFloat(const std::string& n, float v) { SetFloat(Shader::PropertyToID(n), v); }
  float GetFloat(int id) const;
  float GetFloat(const std::string& n) const { return GetFloat(Shader::PropertyToID(n)); }
  void SetInt(const std::string& n, int v) { SetFloat(n, static_cast<float>(v)); }
  int GetInt(const std::string& n) const { return static_cast<int>(GetFloat(n)); }

  void SetColor(int id, Color c) { colors_[id] = c; }
  void SetColor(const std::string& n, Color c) { SetColor(Shader::PropertyToID(n), c); }
  Color GetColor(int id) const;
  Color GetColor(const std::string& n) const { return GetColor(Shader::PropertyToID(n)); }

  void SetVector(int id, Vector4 v) { vectors_[id] = v; }
  void SetVector(const std::string& n, Vector4 v) { SetVector(Shader::PropertyToID(n), v); }
  Vector4 GetVector(int id) const;
  Vector4 GetVector(const std::string& n) const { return GetVector(Shader::PropertyToID(n)); }

  void SetTexture(int id, std::shared_ptr<Texture> t) { textures_[id] = std::move(t); }
  void SetTexture(const std::string& n, std::shared_ptr<Texture> t) { SetTexture(Shader::PropertyToID(n), std::move(t)); }
  std::shared_ptr<Texture> GetTexture(const std::string& n) const;
  void SetTextureOffset(const std::string& n, Vector2 offset) { textureOffsets_[Shader::PropertyToID(n)] = offset; }
  Vector2 GetTextureOffset(const std::string& n) const;

  bool HasProperty(const std::string& n) const;
  void EnableKeyword(const std::string& k) { keywords_.insert(k); }
  void DisableKeyword(const std::string& k) { keywords_.erase(k); }
  bool IsKeywordEnabled(const std::string& k) const { return keywords_.count(k) > 0; }

  // The main colour ("_Color").
  Color color() const { return GetColor("_Color"); }
  void SetColorMain(Color c) { SetColor("_Color", c); }

 private:
  std::string name_;
  std::map<int, float> floats_;
  std::map<int, Color> colors_;
  std::map<int, Vector4> vectors_;
  std::map<int, std::shared_ptr<Texture>> textures_;
  std::map<int, Vector2> textureOffsets_;
  std::set<std::string> keywords_;
};

using MaterialPtr = std::shared_ptr<Material>;

// Per-renderer overrides of material properties: a renderer draws with the block's values over
// its shared material's, which stays untouched (and shared with every other renderer).
class MaterialPropertyBlock {
 public:
  void SetTexture(const std::string& n, std::shared_ptr<Texture> t) { textures_[Shader::PropertyToID(n)] = std::move(t); }
  // The block's texture under the name, or nullptr when the block does not override it.
  std::shared_ptr<Texture> GetTexture(const std::string& n) const;
  void SetFloat(const std::string& n, float v) { floats_[Shader::PropertyToID(n)] = v; }
  bool HasFloat(const std::string& n) const { return floats_.count(Shader::PropertyToID(n)) > 0; }
  float GetFloat(const std::string& n) const;
  bool isEmpty() const { return textures_.empty() && floats_.empty(); }
  void Clear() {
    textures_.clear();
    floats_.clear();
  }

 private:
  std::map<int, std::shared_ptr<Texture>> textures_;
  std::map<int, float> floats_;
};

}  // namespace engine
