#pragma once
// Draws what the loaded scenes hold, through OpenGL, without changing any of it: every
// enabled camera (render-texture cameras first, then the screen's by depth) with its clear
// flags, field of view, clip planes and culling mask; mesh renderers (a mesh without a file
// as its bounds box) lit by the first directional light; sprites with their canvas groups'
// alpha; text meshes glyph by glyph as far as they have typed out; line and trail renderers
// as ribbons facing the camera; particles as billboards. Needs a current GL context.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "platform/image/PngFile.h"
#include "platform/render/FrameTarget.h"
#include "platform/render/GlyphAtlas.h"

namespace engine {
class Camera;
class Component;
class Transform;
class RenderTexture;
class Texture2D;
class Material;
}  // namespace engine

namespace platform {

class GlyphAtlas;
class MaterialLooks;
struct SpriteLook;
class MeshLibrary;
class ShaderProgram;

// Where a screen view is seen from: the whole picture, or one eye of a side-by-side pair
// (the eye's camera moved half the eye distance sideways, drawn into its half).
struct EyeView {
  float sideways = 0;         // metres along the camera's right
  float viewportX = 0;        // 0..1 across the target
  float viewportWidth = 1;    // 0..1
  // A headset's eye: its pose in the camera's space and its own field of view, as the
  // tangents of the angles to its edges (left and down negative). Unposed: the camera's.
  bool posed = false;
  engine::Vector3 offset{};
  engine::Quaternion turn{};
  float tanLeft = -1, tanRight = 1, tanUp = 1, tanDown = -1;
};

struct RenderStats {
  int cameras = 0;
  int meshes = 0;
  int sprites = 0;
  int glyphs = 0;
  int ribbons = 0;
  int particles = 0;
};

class SceneRenderer {
 public:
  struct Settings {
    // Meshes by name (glTF files); a missing folder leaves every mesh a box.
    std::filesystem::path meshFolder;
    // Material name -> shader and colour; a missing file leaves colours from the materials.
    std::filesystem::path materialTable;
    // The face for text; empty looks for a packaged one.
    std::filesystem::path font;
  };

  // Compiles the shaders. nullptr with the driver's log in `error` when one fails.
  static std::unique_ptr<SceneRenderer> Create(const Settings& settings, std::string& error);
  ~SceneRenderer();

  // Draws every render-texture camera into its texture, then every screen camera into
  // `target` through each eye. A render texture's picture is read back into it
  // (RenderTexture::SetPixels), so what reads its pixels sees what was drawn.
  void Render(FrameTarget& target, const std::vector<EyeView>& eyes);
  // Only the render-texture cameras, for a frame whose screen picture nobody sees; false (and
  // nothing read) when no enabled camera draws into a texture.
  bool RenderTexturesOnly();

  const RenderStats& stats() const { return stats_; }
  // What the next frames draw, one line per object
  // ("mesh CourseCollision/Rock_01 M_CourseRock 12.5 m, 30 deg off the view"; a sprite seen
  // from its back, which reads mirrored, ends ", from behind"),
  // for a screenshot's listing; off unless asked for (it costs a string per object).
  void SetListing(bool on) { listing_ = on; }
  const std::vector<std::string>& drawnList() const { return drawn_; }
  bool hasFont() const { return glyphs_ != nullptr; }
  // The texture a render texture was drawn into (0 until a camera drew it).
  unsigned RenderTextureId(const engine::RenderTexture* texture) const;

 private:
  SceneRenderer();
  struct Vertex {
    float x, y, z, u, v, r, g, b, a;
  };
  enum class Blend { Opaque, Alpha, Additive };
  enum class TextureMode { None = 0, Rgba = 1, Alpha = 2 };
  struct Batch {
    int first = 0, count = 0;
    unsigned texture = 0;
    TextureMode mode = TextureMode::None;
    Blend blend = Blend::Alpha;
    float distance = 0;  // to the camera, for back-to-front order
  };
  struct View {
    engine::Matrix4x4 world;  // the eye's camera-to-world
    engine::Vector3 position, right, up, forward;
    float viewProj[16];
  };

  void DrawRenderTextures(const std::vector<engine::Camera*>& cameras);
  void HandOverPicture(engine::RenderTexture& texture, const FrameTarget& drawn);
  void DrawCamera(const engine::Camera& camera, FrameTarget& target, int vx, int vy, int vw, int vh, const EyeView& eye);
  void CollectMeshes(const engine::Camera& camera, const View& view);
  void CollectSprites(const engine::Camera& camera, const View& view);
  void CollectText(const engine::Camera& camera, const View& view);
  void CollectRibbons(const engine::Camera& camera, const View& view);
  void CollectParticles(const engine::Camera& camera, const View& view);
  void AddRibbon(const std::vector<engine::Vector3>& points, const std::function<float(float)>& width,
                 const std::function<engine::Color(float)>& color, const engine::Color& tint, Blend blend,
                 const View& view);
  // `sortDistance` orders blended quads far to near; below 0 it is the quad's own distance.
  void AddQuad(const engine::Vector3 (&corners)[4], const float (&uv)[4][2], engine::Color color, unsigned texture,
               TextureMode mode, Blend blend, const View& view, float sortDistance = -1.0f);
  void FlushBatches(const View& view);
  // A short label on a named sprite's panel (local x0..x1, y0..y1 of the sprite).
  void AddLabel(const engine::Transform& t, const std::string& text, float x0, float x1, float y0, float y1,
                float alpha, const View& view);
  unsigned TextureFor(const engine::Material* material);
  // The art of a named picture, read and uploaded on first use; 0 when it cannot be read
  // (logged once, the picture is then drawn as its panel).
  unsigned PictureTexture(const std::string& name, const SpriteLook& look);
  unsigned UploadTexture2D(const engine::Texture2D& texture);

  std::unique_ptr<ShaderProgram> lit_, unlit_;
  std::unique_ptr<GlyphAtlas> glyphs_;
  std::unique_ptr<MaterialLooks> looks_;
  std::unique_ptr<MeshLibrary> meshes_;
  unsigned dynamicVao_ = 0, dynamicVbo_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  // Render textures drawn by cameras, keyed by the texture they stand for.
  std::map<const engine::RenderTexture*, std::unique_ptr<FrameTarget>> renderTextures_;
  std::vector<engine::RenderTexture*> drawnTextures_;  // this frame's, scratch
  std::vector<std::uint8_t> readBack_;
  struct Uploaded {
    unsigned id = 0;
    int applyCount = -1;
  };
  std::map<const engine::Texture2D*, Uploaded> textures2D_;
  std::map<std::string, unsigned> pictures_;
  // Scratch of the text shaping, kept to spare allocations each frame.
  std::u32string shapeRun_;
  std::vector<int> shapeIndex_;
  std::vector<ShapedGlyph> shaped_;
  void List(const char* kind, const engine::Component& what, const std::string& look, const View& view,
            bool fromBehind = false);

  RenderStats stats_;
  bool listing_ = false;
  std::vector<std::string> drawn_;
};

}  // namespace platform
