/*
 * Keeps what render textures hold and carries it between them. Each blit takes a fresh content id,
 * records the source's id and a copy of the material, then fills the destination's pixels; a
 * texture copy shares the source's content instead. Pixels are either one fill colour with an
 * empty list or a full list row by row, and reading and blitting branch on that. Named textures
 * come from a JSON table read on first use and are cached per world.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {
// Callers increment before use, so the first id is 1 and 0 stays free for the empty texture.
long long& NextContentId() {
  static long long next = 0;
  return next;
}
long long& Blits() {
  static long long n = 0;
  return n;
}

// A camera that clears its target before drawing leaves its background colour there; the
// sky has no pixels headless, so it clears to the background colour too.
void ClearCameraTargets() {
  for (Camera* camera : Camera::Enabled()) {
    RenderTexture* target = camera->targetTexture.get();
    if (!target) continue;
    if (camera->clearFlags == CameraClearFlags::SolidColor || camera->clearFlags == CameraClearFlags::Skybox)
      target->Clear(camera->backgroundColor);
  }
}

[[maybe_unused]] const int kCameraTargets =
    Engine::AddEngineSystem(EngineSystem::CameraTargets, Phase::Render, "camera targets", [] { ClearCameraTargets(); });

// The stored render textures one world has made, by name.
struct StoredTextures {
  // Set on the first lookup even when reading fails, so the file is tried and its error logged
  // only once per world.
  bool read = false;
  nlohmann::json table;
  std::map<std::string, RenderTexturePtr> made;
};

// Rows follow one another from row 0: in a texture 4 wide, (1, 2) is at 2 * 4 + 1 = 9. The casts
// come before the multiplication so that large sizes don't overflow int.
std::size_t Index(int x, int y, int width) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

}  // namespace

// Emptying the list is what marks the texture as uniform; fill_ alone then answers every read
// inside it.
void RenderTexture::Clear(Color color) {
  fill_ = color;
  pixels_.clear();
}

Color RenderTexture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
  // An empty list fails this test too, so a uniform texture returns its fill here. So does a list
  // that no longer fits the current size, which keeps the index below in range.
  if (pixels_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return fill_;
  return pixels_[Index(x, y, width)];
}

std::vector<Color> RenderTexture::ReadPixels() const {
  const int w = std::max(width, 0), h = std::max(height, 0);
  std::vector<Color> out;
  out.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.push_back(GetPixel(x, y));
  return out;
}

bool RenderTexture::SetPixels(std::vector<Color> pixels) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return false;
  pixels_ = std::move(pixels);
  return true;
}

// Scales by integer division: from 4 wide to 2 wide, x = 0 and 1 read columns 0 and 2; from 2 wide
// to 4, x = 0 to 3 read columns 0, 0, 1, 1. The product is taken in long long so it can't overflow
// int.
Color RenderTexture::Sample(int x, int y, int w, int h) const {
  if (pixels_.empty()) return fill_;
  const int sx = static_cast<int>(static_cast<long long>(x) * width / std::max(w, 1));
  const int sy = static_cast<int>(static_cast<long long>(y) * height / std::max(h, 1));
  return GetPixel(sx, sy);
}

RenderTexturePtr RenderTexture::Stored(const std::string& name) {
  StoredTextures& s = detail::Local<StoredTextures>();
  if (auto it = s.made.find(name); it != s.made.end()) return it->second;
  if (!s.read) {
    s.read = true;
    const auto path = Application::AssetsPath() / "render" / "render_textures.json";
    std::string error;
    if (auto text = Files::ReadAll(path, &error)) {
      // With exceptions off, malformed text parses to a discarded value, which is not an object
      // and so ends up as an empty table below.
      s.table = nlohmann::json::parse(*text, nullptr, false);
      if (!s.table.is_object()) {
        Debug::LogError("RenderTexture: " + path.string() + " is not a table of render textures");
        s.table = nlohmann::json::object();
      }
    } else {
      Debug::LogError("RenderTexture: " + error);
      s.table = nlohmann::json::object();
    }
  }
  const auto row = s.table.find(name);
  if (row == s.table.end() || !row->is_object()) {
    Debug::LogError("RenderTexture: no stored render texture \"" + name + "\"");
    return nullptr;
  }
  // Sizes a designer can mean: at least one pixel, at most a large screen's.
  constexpr int kMaxSide = 8192;
  const int w = row->value("width", 0), h = row->value("height", 0);
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    Debug::LogError("RenderTexture: stored render texture \"" + name + "\" has a size outside 1 to " +
                    std::to_string(kMaxSide));
    return nullptr;
  }
  const std::string format = row->value("format", "ARGB32");
  RenderTextureFormat f = RenderTextureFormat::ARGB32;
  if (format == "ARGBHalf") f = RenderTextureFormat::ARGBHalf;
  else if (format == "RFloat") f = RenderTextureFormat::RFloat;
  else if (format == "RHalf") f = RenderTextureFormat::RHalf;
  else if (format == "R8") f = RenderTextureFormat::R8;
  else if (format != "ARGB32") Debug::LogWarning("RenderTexture: \"" + name + "\" has an unknown format " + format + "; ARGB32 is used");
  auto texture = std::make_shared<RenderTexture>(w, h, row->value("depth", 0), f, name);
  texture->storedName_ = name;
  s.made.emplace(name, texture);
  return texture;
}

// A texture made by code has no stored name and is written as null, so it reads back as an empty
// pointer.
void to_json(nlohmann::json& j, const RenderTexturePtr& texture) {
  j = texture && !texture->storedName().empty() ? nlohmann::json(texture->storedName()) : nlohmann::json(nullptr);
}

void from_json(const nlohmann::json& j, RenderTexturePtr& texture) {
  if (j.is_null()) texture.reset();
  else texture = RenderTexture::Stored(j.get<std::string>());
}

namespace {
void Draw(long long sourceId, RenderTexture* dest, const Material* material) {
  TextureContent c;
  c.id = ++NextContentId();
  c.sourceId = sourceId;
  // Copied so that later changes to the material don't alter what this content records.
  if (material) c.material = std::make_shared<const Material>(*material);
  dest->SetContent(std::move(c));
  ++Blits();
}
bool HasDest(const RenderTexture* dest) {
  if (!dest) Debug::LogError("Graphics.Blit: no destination texture");
  return dest != nullptr;
}
}  // namespace

void Graphics::Blit(const RenderTexture* source, RenderTexture* dest, const Material* material) {
  if (!HasDest(dest)) return;
  // The source's id is read before Draw replaces dest's content, so a texture blitted onto itself
  // records its previous content. If it holds a pixel list, its pixels then stay as they are.
  Draw(source ? source->content().id : 0, dest, material);
  if (!source) {
    dest->Clear(Color::clear());
  } else if (source->IsUniform()) {
    // One colour stays one colour: a ping-pong of large textures costs nothing per pixel.
    dest->Clear(source->fill_);
  } else if (source != dest) {
    std::vector<Color> pixels;
    pixels.reserve(static_cast<std::size_t>(std::max(dest->width, 0)) * static_cast<std::size_t>(std::max(dest->height, 0)));
    for (int y = 0; y < dest->height; ++y)
      for (int x = 0; x < dest->width; ++x) pixels.push_back(source->Sample(x, y, dest->width, dest->height));
    dest->SetPixels(std::move(pixels));
  }
}

void Graphics::Blit(const Texture* source, RenderTexture* dest, const Material* material) {
  // A render texture passed as a plain texture goes to the overload above, so its content is still
  // followed.
  if (const auto* rt = dynamic_cast<const RenderTexture*>(source)) {
    Blit(rt, dest, material);
    return;
  }
  if (!HasDest(dest)) return;
  Draw(0, dest, material);
  const auto* pixels = dynamic_cast<const Texture2D*>(source);
  if (!pixels || pixels->width <= 0 || pixels->height <= 0) {
    dest->Clear(Color::clear());
    return;
  }
  std::vector<Color> out;
  out.reserve(static_cast<std::size_t>(std::max(dest->width, 0)) * static_cast<std::size_t>(std::max(dest->height, 0)));
  // x stays below dest->width, so the scaled column stays below the source's width. With a zero
  // size the divisions are never reached.
  for (int y = 0; y < dest->height; ++y)
    for (int x = 0; x < dest->width; ++x)
      out.push_back(pixels->GetPixel(static_cast<int>(static_cast<long long>(x) * pixels->width / dest->width),
                                     static_cast<int>(static_cast<long long>(y) * pixels->height / dest->height)));
  dest->SetPixels(std::move(out));
}

bool Graphics::CopyTexture(const RenderTexture* source, RenderTexture* dest) {
  if (!source || !dest) {
    Debug::LogError("Graphics.CopyTexture: missing texture");
    return false;
  }
  if (source->width != dest->width || source->height != dest->height || source->format != dest->format) {
    Debug::LogError("Graphics.CopyTexture: " + source->name + " and " + dest->name + " differ in size or format");
    return false;
  }
  // The id comes along too, so both textures report the same content, and no blit is counted.
  dest->SetContent(source->content());
  dest->fill_ = source->fill_;
  dest->pixels_ = source->pixels_;
  return true;
}

long long Graphics::BlitCount() { return Blits(); }

}  // namespace engine
