/*
 * Draws the scenes for the screen or a headset, and for cameras that render into textures. Each
 * frame ReadScene sorts the enabled components into lists once, and DrawCamera then runs over
 * those lists for each camera and eye. Within a camera, meshes are drawn at once, while sprites,
 * texts, ribbons and particles are queued as world-space quads in vertices_ and batches_ until
 * FlushBatches sorts and draws them. The Collect methods read the lists through g_scene, which is
 * set only while Render or RenderTexturesOnly is running. GL calls run throughout, so a context
 * must be current from Create to destruction.
 */
#include "platform/render/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureSprite.h"
#include "engine/render/TrailRenderer.h"
#include "engine/vr/VRRuntime.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/MaterialLooks.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/ShaderProgram.h"

namespace platform {

using engine::Color;
using engine::Matrix4x4;
using engine::Vector3;

namespace {

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  gl_Position = uViewProj * uModel * vec4(aPosition, 1.0);
}
)";

// The light direction is negated because it points the way the light travels. A surface turned
// away gets the ambient part alone, and alpha is left out of the lighting. The normal is scaled to
// length 1 here, since neither the normal matrix nor interpolation keeps its length.
const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uUseTexture;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 c = uColor;
  if (uUseTexture == 1) c *= texture(uTexture, vUv);
  if (uLit == 1) {
    float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    c.rgb *= uAmbient + uLightColor * diffuse;
  }
  fragColor = c;
}
)";

// Positions arrive in world space, so there is no model matrix; that is what lets quads of
// different objects share one buffer and one draw.
const char* kUnlitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The discard matters for depth as well as colour: alpha-blended batches write depth, and without
// it the clear parts of a glyph or picture would hide what is drawn behind them later.
const char* kUnlitFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform int uMode;  // 0 colour only, 1 colour x texture, 2 colour with the texture's red as coverage
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uMode == 1) c *= texture(uTexture, vUv);
  else if (uMode == 2) c.a *= texture(uTexture, vUv).r;
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

// The sky behind a camera that clears to its skybox.
constexpr Color kSky{0.55f, 0.74f, 0.93f, 1};

// Column-major 4x4 for GL from the engine's row-major affine matrix.
void ToGl(const Matrix4x4& m, float out[16]) {
  // The engine indexes by row then column, GL stores column after column: the x translation in
  // m.m[0][3] lands in out[12].
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) out[c * 4 + r] = m.m[r][c];
}

// Gives a times b, so b is applied to a point first. `out` must be a separate array, because the
// inputs are still being read while it is filled.
void Multiply(const float a[16], const float b[16], float out[16]) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a[k * 4 + r] * b[c * 4 + k];
      out[c * 4 + r] = s;
    }
}

// The inverse transpose of the upper 3x3 (normals under non-uniform scale), column-major.
void NormalMatrix(const Matrix4x4& m, float out[9]) {
  const float a = m.m[0][0], b = m.m[0][1], c = m.m[0][2];
  const float d = m.m[1][0], e = m.m[1][1], f = m.m[1][2];
  const float g = m.m[2][0], h = m.m[2][1], i = m.m[2][2];
  // Scaling x by 2 gives cofactors 1, 2, 2 on the diagonal and determinant 2, so normals are
  // scaled by 0.5, 1, 1 and stay at right angles to the stretched surface.
  const float co[9] = {e * i - f * h, -(d * i - f * g), d * h - e * g, -(b * i - c * h), a * i - c * g,
                       -(a * h - b * g), b * f - c * e, -(a * f - c * d), a * e - b * d};
  float det = a * co[0] + b * co[1] + c * co[2];
  // A flattened object has no inverse. Dividing by 1 keeps the numbers finite, and the length does
  // not matter because the shader normalises.
  if (std::fabs(det) < 1e-12f) det = 1;
  // Cofactor matrix / det is the inverse transpose; co is laid out by rows.
  for (int r = 0; r < 3; ++r)
    for (int col = 0; col < 3; ++col) out[col * 3 + r] = co[r * 3 + col] / det;
}

// Pictures and texts are ordered as boards, the way a world-space canvas draws: by how far the
// top of their hierarchy is, and within it in hierarchy order (the scene walk's order, which
// the stable sort keeps), so a board's panel is drawn before the digits on it.
float BoardDistance(const engine::Transform* t, const Vector3& eye) {
  while (t->parent()) t = t->parent();
  return Vector3::Distance(eye, t->position());
}

// The range test comes first because a shift by a negative amount or by 32 and more is undefined.
// Mask 5 accepts layers 0 and 2.
bool InMask(int mask, int layer) { return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u); }

// The product of the alphas of every canvas group on the object and its parents.
float GroupAlpha(const engine::Component& c) {
  // Factors multiply up the hierarchy: a group at 0.5 inside another at 0.5 gives 0.25. Disabled
  // groups do not count.
  float alpha = 1;
  for (const engine::Transform* t = c.transform(); t; t = t->parent())
    for (auto* group : t->gameObject()->GetComponents<engine::CanvasGroup>())
      if (group->enabled()) alpha *= group->alpha;
  return alpha;
}

// One mesh ready to draw, with its matrices already in GL's layout. The mesh pointer leads into
// the MeshLibrary's map, whose entries stay put while others are added; texture 0 means plain
// colour, and distance orders the blended draws.
struct MeshDraw {
  const GpuMesh* mesh;
  float model[16];
  float normal[9];
  Color color;
  ShaderKind kind;
  unsigned texture;
  float distance;
};

// What one frame finds in the scenes, read once and shared by every camera.
struct SceneContents {
  std::vector<engine::Renderer*> renderers;
  std::vector<engine::TextMesh*> texts;
  std::vector<engine::ParticleSystem*> particles;
  std::vector<engine::Camera*> cameras;
  const engine::Light* sun = nullptr;
};

// A component goes into the first list whose type it matches. The first enabled directional light
// found becomes the sun, and later ones are ignored.
SceneContents ReadScene() {
  SceneContents s;
  engine::ForEachObjectInScenes(false, [&](engine::GameObject* go) {
    for (auto* c : go->GetComponents<engine::Component>()) {
      if (!c->enabled()) continue;
      if (auto* r = dynamic_cast<engine::Renderer*>(c)) s.renderers.push_back(r);
      else if (auto* t = dynamic_cast<engine::TextMesh*>(c)) s.texts.push_back(t);
      else if (auto* p = dynamic_cast<engine::ParticleSystem*>(c)) s.particles.push_back(p);
      else if (auto* cam = dynamic_cast<engine::Camera*>(c)) s.cameras.push_back(cam);
      else if (auto* l = dynamic_cast<engine::Light*>(c); l && !s.sun && l->type == engine::LightType::Directional)
        s.sun = l;
    }
    return true;
  });
  // Cameras draw in depth order.
  std::stable_sort(s.cameras.begin(), s.cameras.end(),
                   [](const engine::Camera* a, const engine::Camera* b) { return a->depth < b->depth; });
  return s;
}

// Points at a local of the running Render or RenderTexturesOnly call, so it is cleared before that
// call returns.
SceneContents* g_scene = nullptr;

}  // namespace

SceneRenderer::SceneRenderer() = default;

// Only the GL objects held directly are deleted here; the shaders, meshes and glyphs go with their
// own members afterwards, so the context has to outlive the whole object. A picture that could not
// be read is stored as 0.
SceneRenderer::~SceneRenderer() {
  for (auto& [key, up] : textures2D_) glDeleteTextures(1, &up.id);
  for (auto& [key, id] : pictures_)
    if (id) glDeleteTextures(1, &id);
  if (dynamicVbo_) glDeleteBuffers(1, &dynamicVbo_);
  if (dynamicVao_) glDeleteVertexArrays(1, &dynamicVao_);
}

// A shader that does not build ends creation with null and the reason. A missing or unreadable
// font only leaves glyphs_ null, which AddLabel and CollectText check before they draw.
std::unique_ptr<SceneRenderer> SceneRenderer::Create(const Settings& settings, std::string& error) {
  std::unique_ptr<SceneRenderer> r(new SceneRenderer());
  r->lit_ = ShaderProgram::Build("lit", kLitVertex, kLitFragment, error);
  if (!r->lit_) return nullptr;
  r->unlit_ = ShaderProgram::Build("unlit", kUnlitVertex, kUnlitFragment, error);
  if (!r->unlit_) return nullptr;
  r->looks_ = std::make_unique<MaterialLooks>(MaterialLooks::Load(settings.materialTable));
  r->meshes_ = std::make_unique<MeshLibrary>(settings.meshFolder);
  const auto font = settings.font.empty() ? GlyphAtlas::FindFont() : settings.font;
  if (font.empty()) {
    engine::Debug::LogWarning("[Render] no font with Japanese glyphs is installed (fonts-ipafont-gothic): texts are not drawn");
  } else {
    std::string why;
    r->glyphs_ = GlyphAtlas::Open(font, why);
    if (!r->glyphs_) engine::Debug::LogWarning("[Render] texts are not drawn: " + why);
  }
  glGenVertexArrays(1, &r->dynamicVao_);
  glBindVertexArray(r->dynamicVao_);
  glGenBuffers(1, &r->dynamicVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, r->dynamicVbo_);
  // Three floats of position, two of uv, four of colour: AddQuad must fill Vertex in this order.
  // The pointers are tied to dynamicVbo_, so FlushBatches can refill that buffer without setting
  // them again.
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);
  return r;
}

// Gives 0 for a texture no camera has drawn into yet, which makes the material using it plain
// colour.
unsigned SceneRenderer::RenderTextureId(const engine::RenderTexture* texture) const {
  auto it = renderTextures_.find(texture);
  return it == renderTextures_.end() ? 0 : it->second->colorTexture();
}

void SceneRenderer::Render(FrameTarget& target, const std::vector<EyeView>& eyes) {
  stats_ = {};
  drawn_.clear();
  SceneContents scene = ReadScene();
  g_scene = &scene;

  // Render textures first, so that a screen camera's materials can show this frame's picture.
  DrawRenderTextures(scene.cameras);
  // The headset shows the cameras of the head the VR runtime tracks (the eye and what rides
  // on it); other rigs' cameras in the scenes stay dark, as a headset shows one head's view.
  std::vector<engine::Camera*> screen;
  const engine::Transform* head = engine::VRRuntime::CenterEyeAnchor();
  for (engine::Camera* cam : scene.cameras) {
    if (cam->targetTexture) continue;
    bool onHead = false;
    // Climbs from the camera through its parents until it meets the head, so a camera on the head
    // itself or at any depth below it counts. With no tracked head none do.
    for (const engine::Transform* t = cam->transform(); t && head && !onHead; t = t->parent()) onHead = t == head;
    if (onHead) screen.push_back(cam);
  }
  // Without a camera on the head, all cameras that do not draw into a texture are used, so the
  // screen still gets a picture.
  if (screen.empty())
    for (engine::Camera* cam : scene.cameras)
      if (!cam->targetTexture) screen.push_back(cam);
  for (const EyeView& eye : eyes) {
    // The eye's share of the target becomes pixels: start 0.5 and width 0.5 on a target 2000 wide
    // give pixels 1000 to 2000.
    const int vx = static_cast<int>(std::lround(eye.viewportX * static_cast<float>(target.width())));
    const int vw = static_cast<int>(std::lround(eye.viewportWidth * static_cast<float>(target.width())));
    for (engine::Camera* cam : screen) DrawCamera(*cam, target, vx, 0, vw, target.height(), eye);
  }
  target.Resolve();
  g_scene = nullptr;
}

bool SceneRenderer::RenderTexturesOnly() {
  const auto& enabled = engine::Camera::Enabled();
  // Checked before the scene walk, so a frame without such cameras costs little and leaves the
  // last statistics and listing as they were.
  if (std::none_of(enabled.begin(), enabled.end(), [](const engine::Camera* c) { return c->targetTexture != nullptr; }))
    return false;
  stats_ = {};
  drawn_.clear();
  SceneContents scene = ReadScene();
  g_scene = &scene;
  DrawRenderTextures(scene.cameras);
  g_scene = nullptr;
  return true;
}

void SceneRenderer::DrawRenderTextures(const std::vector<engine::Camera*>& cameras) {
  // Several cameras may draw into one texture (by depth); its pixels are read once they all have.
  drawnTextures_.clear();
  for (engine::Camera* cam : cameras) {
    if (!cam->targetTexture) continue;
    // Targets are kept by the texture's address and used again in later frames. Ensure is given
    // the texture's present size each time, before the camera draws.
    auto& fbo = renderTextures_[cam->targetTexture.get()];
    if (!fbo) fbo = std::make_unique<FrameTarget>();
    fbo->Ensure(cam->targetTexture->width, cam->targetTexture->height, 1);
    DrawCamera(*cam, *fbo, 0, 0, fbo->width(), fbo->height(), EyeView{});
    fbo->Resolve();
    // Each texture is listed once however many cameras share it, so its pixels are read back once.
    if (std::find(drawnTextures_.begin(), drawnTextures_.end(), cam->targetTexture.get()) == drawnTextures_.end())
      drawnTextures_.push_back(cam->targetTexture.get());
  }
  for (engine::RenderTexture* texture : drawnTextures_) HandOverPicture(*texture, *renderTextures_[texture]);
}

void SceneRenderer::HandOverPicture(engine::RenderTexture& texture, const FrameTarget& drawn) {
  // The engine's pixels start at the bottom row, as GL's do; a texture whose size the target
  // could not take (none a side) keeps what the engine gave it.
  if (drawn.width() != texture.width || drawn.height() != texture.height) return;
  drawn.ReadBottomUp(readBack_);
  // Four bytes make one colour: a texture of 256 by 128 reads back as 131072 bytes and becomes
  // 32768 colours. The bytes 0 to 255 are scaled to 0 to 1.
  std::vector<engine::Color> pixels(readBack_.size() / 4);
  constexpr float kByte = 1.0f / 255.0f;
  for (size_t i = 0; i < pixels.size(); ++i) {
    const std::uint8_t* p = &readBack_[i * 4];
    pixels[i] = {p[0] * kByte, p[1] * kByte, p[2] * kByte, p[3] * kByte};
  }
  texture.SetPixels(std::move(pixels));
}

// Works out the eye's axes and matrices, clears its part of the target, then collects and draws.
// The axes in `view` are used again later to turn particles and ribbons toward this eye, so the
// quads are built anew on each call.
void SceneRenderer::DrawCamera(const engine::Camera& camera, FrameTarget& target, int vx, int vy, int vw, int vh,
                               const EyeView& eye) {
  ++stats_.cameras;
  const engine::Transform* t = camera.transform();
  // A headset's eye sits at its own pose on the camera; otherwise the eye is the camera,
  // moved sideways for a side-by-side pair.
  const engine::Quaternion rotation = eye.posed ? t->rotation() * eye.turn : t->rotation();
  View view;
  view.right = rotation * Vector3{1, 0, 0};
  view.up = rotation * Vector3{0, 1, 0};
  view.forward = rotation * Vector3{0, 0, 1};
  view.position = eye.posed ? t->position() + t->rotation() * eye.offset : t->position() + view.right * eye.sideways;
  // World to camera, then to GL's eye space, which looks down -z.
  Matrix4x4 worldToCamera = Matrix4x4::InverseTRS(view.position, rotation, {1, 1, 1});
  // Negating the z row moves a point 5 in front of the camera from z = 5 to z = -5.
  for (int c = 0; c < 4; ++c) worldToCamera.m[2][c] = -worldToCamera.m[2][c];
  float v[16], p[16] = {0};
  ToGl(worldToCamera, v);
  // Near is kept above zero and far beyond near, since the depth terms below divide by n - f.
  const float n = std::max(camera.nearClipPlane, 1e-4f), f = std::max(camera.farClipPlane, n * 1.001f);
  // Empty or reversed tangents would divide by zero or mirror the picture, so they fall back to
  // the camera's field of view.
  if (eye.posed && eye.tanRight > eye.tanLeft && eye.tanUp > eye.tanDown) {
    // An off-centre frustum: a headset's eyes see more on their outer side.
    p[0] = 2 / (eye.tanRight - eye.tanLeft);
    p[5] = 2 / (eye.tanUp - eye.tanDown);
    // These terms shift the middle. With tangents -1.2 and 1.0, p[0] is about 0.909 and p[8] about
    // -0.091, so a point on the right edge lands at 0.909 + 0.091 = 1.
    p[8] = (eye.tanRight + eye.tanLeft) / (eye.tanRight - eye.tanLeft);
    p[9] = (eye.tanUp + eye.tanDown) / (eye.tanUp - eye.tanDown);
  } else {
    const float aspect = vh > 0 ? static_cast<float>(vw) / static_cast<float>(vh) : 1.0f;
    // The field of view is vertical: 90 degrees gives fy = 1, and a viewport twice as wide as high
    // halves that for x. The clamp avoids the angles where the tangent is zero or unbounded.
    const float fy = 1.0f / std::tan(std::clamp(camera.fieldOfView, 1.0f, 179.0f) * 0.5f * engine::Mathf::Deg2Rad);
    p[0] = fy / aspect;
    p[5] = fy;
  }
  // Maps the near plane to -1 and the far plane to 1. With n = 1 and f = 3 the terms are -2 and
  // -3: z = -1 gives -1/1 and z = -3 gives 3/3.
  p[10] = (f + n) / (n - f);
  p[11] = -1;
  p[14] = 2 * f * n / (n - f);
  Multiply(p, v, view.viewProj);

  target.BindForDrawing();
  glViewport(vx, vy, vw, vh);
  // glClear ignores the viewport but obeys the scissor box; without it, clearing for the second
  // eye would wipe the first.
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);
  // The clear below reaches the depth buffer only while depth writes are on.
  glDepthMask(GL_TRUE);
  switch (camera.clearFlags) {
    case engine::CameraClearFlags::Skybox:
      glClearColor(kSky.r, kSky.g, kSky.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case engine::CameraClearFlags::SolidColor:
      glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    // Keeps the colours of the cameras drawn before and forgets their depth, so this camera's
    // objects appear on top of that picture.
    case engine::CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case engine::CameraClearFlags::Nothing:
      break;
  }
  // Boards, ribbons and boxes may be seen from either side, so no face is dropped for its winding.
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  // Equal depth must pass: a text lying exactly on its panel is drawn after it, and the panel has
  // already written that depth.
  glDepthFunc(GL_LEQUAL);

  vertices_.clear();
  batches_.clear();
  // Meshes come first because the opaque ones fill the depth buffer that the queued quads are
  // tested against. The other Collect calls only add to vertices_ and batches_, and their order
  // decides between quads at equal distance.
  CollectMeshes(camera, view);
  CollectSprites(camera, view);
  CollectText(camera, view);
  CollectRibbons(camera, view);
  CollectParticles(camera, view);
  FlushBatches(view);
  glDisable(GL_SCISSOR_TEST);
}

// Fills two lists from the scene, then draws them straight away, opaque before blended. Nothing
// from here goes through the batches.
void SceneRenderer::CollectMeshes(const engine::Camera& camera, const View& view) {
  std::vector<MeshDraw> opaque, blended;
  for (engine::Renderer* r : g_scene->renderers) {
    // These are renderers too, but they have no mesh to draw and are handled by CollectSprites and
    // CollectRibbons.
    if (dynamic_cast<engine::SpriteRenderer*>(r) || dynamic_cast<engine::LineRenderer*>(r) ||
        dynamic_cast<engine::TrailRenderer*>(r))
      continue;
    if (!InMask(camera.cullingMask, r->gameObject()->layer())) continue;
    const engine::MeshPtr& mesh = r->sharedMesh();
    const GpuMesh& gpu = meshes_->Get(mesh ? mesh->name : std::string());
    Matrix4x4 model = r->transform()->localToWorldMatrix();
    if (!gpu.fromFile) {
      // No file: the box of the mesh's local bounds.
      const engine::Bounds b = mesh ? mesh->bounds : engine::Bounds{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
      // The box is fitted to the bounds first and then follows the object. Its side is 1, so
      // extents of 0.5 leave it as it is and extents of 1 double it.
      model = model * Matrix4x4::TRS(b.center, engine::Quaternion::identity(), b.extents * 2.0f);
    }
    // A renderer without materials still goes round once with null, for which Look gives its
    // default grey, so it is not lost from the picture.
    for (const engine::MaterialPtr& material : r->sharedMaterials().empty() ? std::vector<engine::MaterialPtr>{nullptr}
                                                                           : r->sharedMaterials()) {
      const MaterialLook look = looks_->Look(material.get());
      MeshDraw d{&gpu, {}, {}, look.color, look.shader, TextureFor(material.get()),
                 Vector3::Distance(view.position, r->transform()->position())};
      ToGl(model, d.model);
      NormalMatrix(model, d.normal);
      (look.shader == ShaderKind::Lit || look.shader == ShaderKind::Unlit ? opaque : blended).push_back(d);
      ++stats_.meshes;
      if (listing_) List(gpu.fromFile ? "mesh" : "box", *r, material ? material->name() : std::string(), view);
      break;  // one material per renderer: our meshes have one part
    }
  }
  // Blending depends on what is already there, so the farthest goes first. Opaque meshes need no
  // order, as the depth test settles them.
  std::stable_sort(blended.begin(), blended.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });

  Vector3 lightDir = Vector3{0.3f, -1.0f, 0.4f}.normalized();
  Color lightColor{1, 0.97f, 0.9f, 1};
  if (const engine::Light* sun = g_scene->sun) {
    lightDir = sun->transform()->forward();
    lightColor = sun->color * sun->intensity;
  }
  lit_->Use();
  glUniformMatrix4fv(lit_->Uniform("uViewProj"), 1, GL_FALSE, view.viewProj);
  glUniform3f(lit_->Uniform("uLightDirection"), lightDir.x, lightDir.y, lightDir.z);
  // A surface facing a white light of intensity 1 gets 0.4 + 0.75 = 1.15 times its red, and one
  // turned away gets 0.4.
  glUniform3f(lit_->Uniform("uLightColor"), lightColor.r * 0.75f, lightColor.g * 0.75f, lightColor.b * 0.75f);
  glUniform3f(lit_->Uniform("uAmbient"), 0.4f, 0.42f, 0.48f);
  glUniform1i(lit_->Uniform("uTexture"), 0);
  const int uModel = lit_->Uniform("uModel"), uNormal = lit_->Uniform("uNormalMatrix"), uColor = lit_->Uniform("uColor"),
            uLit = lit_->Uniform("uLit"), uUseTexture = lit_->Uniform("uUseTexture");
  auto draw = [&](const MeshDraw& d) {
    glUniformMatrix4fv(uModel, 1, GL_FALSE, d.model);
    glUniformMatrix3fv(uNormal, 1, GL_FALSE, d.normal);
    glUniform4f(uColor, d.color.r, d.color.g, d.color.b, d.color.a);
    // Transparent is shaded like Lit and differs only in blending; Unlit and Additive show their
    // colour as it is.
    glUniform1i(uLit, d.kind == ShaderKind::Lit || d.kind == ShaderKind::Transparent ? 1 : 0);
    glUniform1i(uUseTexture, d.texture ? 1 : 0);
    if (d.texture) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, d.texture);
    }
    glBindVertexArray(d.mesh->vao);
    glDrawElements(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
  };
  glDisable(GL_BLEND);
  for (const MeshDraw& d : opaque) draw(d);
  glEnable(GL_BLEND);
  // Blended meshes are still hidden by opaque ones in front, but leave no depth of their own, so
  // they do not cut into each other or into the quads drawn later.
  glDepthMask(GL_FALSE);
  for (const MeshDraw& d : blended) {
    // Additive light ignores what order it comes in. In the other mode alpha has its own factors:
    // 0.5 over an opaque pixel gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75
    // and leave the target partly clear.
    if (d.kind == ShaderKind::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    draw(d);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Returns 0 when there is no material, no main texture or a kind not handled here; the draw then
// uses the colour alone. A render texture is sampled straight from its GPU target rather than from
// the pixels read back.
unsigned SceneRenderer::TextureFor(const engine::Material* material) {
  if (!material) return 0;
  auto tex = material->GetTexture("_MainTex");
  if (!tex) return 0;
  if (auto* rt = dynamic_cast<const engine::RenderTexture*>(tex.get())) return RenderTextureId(rt);
  if (auto* t2 = dynamic_cast<const engine::Texture2D*>(tex.get())) return UploadTexture2D(*t2);
  return 0;
}

// Copies a texture to the GPU again only when its apply count has moved since the last upload. The
// same GL name is filled each time, and the whole image is given anew, so a change of size is
// covered.
unsigned SceneRenderer::UploadTexture2D(const engine::Texture2D& texture) {
  Uploaded& up = textures2D_[&texture];
  if (up.id && up.applyCount == texture.applyCount()) return up.id;
  if (!up.id) glGenTextures(1, &up.id);
  up.applyCount = texture.applyCount();
  // A side of zero becomes 1, which leaves one clear pixel instead of an empty image; the loops
  // below still run over the real size.
  const int w = std::max(texture.width, 1), h = std::max(texture.height, 1);
  std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
  for (int y = 0; y < texture.height; ++y)
    for (int x = 0; x < texture.width; ++x) {
      const Color c = texture.GetAppliedPixel(x, y);
      std::uint8_t* px = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      // Clamped first, because converting a float beyond the byte's range is undefined. The 0.5
      // rounds to nearest: 0.5 becomes 128.
      px[0] = static_cast<std::uint8_t>(engine::Mathf::Clamp01(c.r) * 255.0f + 0.5f);
      px[1] = static_cast<std::uint8_t>(engine::Mathf::Clamp01(c.g) * 255.0f + 0.5f);
      px[2] = static_cast<std::uint8_t>(engine::Mathf::Clamp01(c.b) * 255.0f + 0.5f);
      px[3] = static_cast<std::uint8_t>(engine::Mathf::Clamp01(c.a) * 255.0f + 0.5f);
    }
  glBindTexture(GL_TEXTURE_2D, up.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // Pictures drawn by code are pixel art: keep their pixels sharp.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return up.id;
}

// The entry is made as 0 before reading, so a picture that fails is logged once and not read
// again; its sprite is drawn as a panel from then on.
unsigned SceneRenderer::PictureTexture(const std::string& name, const SpriteLook& look) {
  auto [it, fresh] = pictures_.try_emplace(name, 0u);
  if (!fresh) return it->second;
  Image image;
  std::string error;
  if (!ReadPng(look.picture, image, error)) {
    engine::Debug::LogWarning("[Render] the picture " + name + " is drawn as its panel: " + error);
    return 0;
  }
  // Rows bottom first, as texture coordinates run up the sprite.
  std::vector<std::uint8_t> rows(image.rgba.size());
  const size_t stride = static_cast<size_t>(image.width) * 4;
  // PNG rows come top first: with a height of 4, row 0 of the texture is taken from row 3 of the
  // image.
  for (int y = 0; y < image.height; ++y)
    std::copy_n(image.rgba.data() + static_cast<size_t>(image.height - 1 - y) * stride, stride,
                rows.data() + static_cast<size_t>(y) * stride);
  glGenTextures(1, &it->second);
  glBindTexture(GL_TEXTURE_2D, it->second);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  // Drawn small and far in the HUD: smooth and mipmapped, so digits do not shimmer.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return it->second;
}

// Corners must go round the quad, since 0 and 2 are taken as opposite ends both for the centre and
// for the diagonal between the two triangles. A negative sortDistance stands for the quad's own
// distance from the eye.
void SceneRenderer::AddQuad(const Vector3 (&corners)[4], const float (&uv)[4][2], Color color, unsigned texture,
                            TextureMode mode, Blend blend, const View& view, float sortDistance) {
  const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
  const int first = static_cast<int>(vertices_.size());
  for (int i : {0, 1, 2, 0, 2, 3})
    vertices_.push_back({corners[i].x, corners[i].y, corners[i].z, uv[i][0], uv[i][1], color.r, color.g, color.b, color.a});
  const float distance = sortDistance >= 0 ? sortDistance : Vector3::Distance(view.position, centre);
  // Quads of one texture and blend in a row share a draw.
  if (!batches_.empty()) {
    Batch& last = batches_.back();
    // Only a run of neighbouring vertices can be one draw: a batch of 0 to 5 takes a quad starting
    // at 6 and grows to 12. It sorts by its farthest quad.
    if (last.texture == texture && last.mode == mode && last.blend == blend && last.first + last.count == first) {
      last.count += 6;
      last.distance = std::max(last.distance, distance);
      return;
    }
  }
  batches_.push_back({first, 6, texture, mode, blend, distance});
}

void SceneRenderer::CollectSprites(const engine::Camera& camera, const View& view) {
  for (engine::Renderer* r : g_scene->renderers) {
    auto* s = dynamic_cast<engine::SpriteRenderer*>(r);
    if (!s || !s->sprite || !InMask(camera.cullingMask, r->gameObject()->layer())) continue;
    Color color = s->color;
    color.a *= GroupAlpha(*s);
    if (color.a <= 0) continue;
    // Without better information the sprite is centred on its object and shows the whole texture,
    // with v running upward.
    float x0 = -s->sprite->size.x / 2, x1 = s->sprite->size.x / 2, y0 = -s->sprite->size.y / 2, y1 = s->sprite->size.y / 2;
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    unsigned texture = 0;
    if (auto* ts = dynamic_cast<engine::TextureSprite*>(s->sprite.get())) {
      const engine::Bounds b = ts->bounds();
      x0 = b.min().x;
      x1 = b.max().x;
      y0 = b.min().y;
      y1 = b.max().y;
      if (ts->texture && ts->texture->width > 0 && ts->texture->height > 0) {
        texture = UploadTexture2D(*ts->texture);
        // The part of the texture as fractions: a rect at x = 16, 16 wide, in a texture 64 wide
        // covers u from 0.25 to 0.5.
        u0 = ts->rect.x / static_cast<float>(ts->texture->width);
        u1 = (ts->rect.x + ts->rect.width) / static_cast<float>(ts->texture->width);
        v0 = ts->rect.y / static_cast<float>(ts->texture->height);
        v1 = (ts->rect.y + ts->rect.height) / static_cast<float>(ts->texture->height);
      }
    }
    // The table is asked only when the sprite brought no texture of its own. Its row then replaces
    // the size and multiplies the colour, so the fading worked out above still holds.
    const SpriteLook* named = texture ? nullptr : looks_->Sprite(s->sprite->name);
    bool picture = false;
    if (named) {
      x0 = -named->width / 2;
      x1 = named->width / 2;
      y0 = -named->height / 2;
      y1 = named->height / 2;
      color = {color.r * named->color.r, color.g * named->color.g, color.b * named->color.b, color.a * named->color.a};
      if (!named->picture.empty()) texture = PictureTexture(s->sprite->name, *named);
      picture = texture != 0;
    }
    // Flipping swaps the texture coordinates and leaves the corners, so an off-centre sprite stays
    // where it is.
    if (s->flipX) std::swap(u0, u1);
    if (s->flipY) std::swap(v0, v1);
    const engine::Transform* t = s->transform();
    const Vector3 corners[4] = {t->TransformPoint({x0, y0, 0}), t->TransformPoint({x0, y1, 0}),
                                t->TransformPoint({x1, y1, 0}), t->TransformPoint({x1, y0, 0})};
    const float uv[4][2] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    // Only the blend is taken from the material; its colour does not tint the sprite.
    const MaterialLook look = looks_->Look(s->sharedMaterial().get());
    AddQuad(corners, uv, color, texture, texture ? TextureMode::Rgba : TextureMode::None,
            look.shader == ShaderKind::Additive ? Blend::Additive : Blend::Alpha, view, BoardDistance(t, view.position));
    ++stats_.sprites;
    if (listing_) {
      // A sprite seen from its back reads mirrored: worth a word in the listing.
      const bool behind = Vector3::Dot(t->forward(), t->position() - view.position) < 0;
      List(picture ? "picture" : texture ? "sprite" : (named ? "panel" : "blank sprite"), *s, s->sprite->name, view,
           behind);
    }
    // The label is queued after its panel with the same board distance, so the stable sort keeps
    // it on top.
    if (named && !picture && !named->label.empty()) AddLabel(*t, named->label, x0, x1, y0, y1, color.a, view);
  }
}

void SceneRenderer::AddLabel(const engine::Transform& t, const std::string& text, float x0, float x1, float y0, float y1,
                             float alpha, const View& view) {
  if (!glyphs_) return;
  // Laid out as a text mesh would, then fitted into the panel with a margin.
  engine::TextMesh layout;
  layout.alignment = engine::TextAlignment::Center;
  layout.SetText(text);
  layout.ForceMeshUpdate();
  const engine::TextInfo& info = layout.textInfo();
  // With no characters the width below would come out as -0.1, so this has to return first.
  if (info.characterCount == 0) return;
  // Characters stand 0.6 apart and are 0.5 wide: four take 0.6 * 3 + 0.5 = 2.3. On a panel 1 by
  // 0.3 the width allows a size of about 0.37 and the height about 0.34, so the height decides.
  const float lineWidth = 0.6f * static_cast<float>(info.characterCount - 1) + 0.5f;
  const float size = std::min((x1 - x0) * 0.85f / lineWidth, (y1 - y0) * 0.8f / 0.7f);
  // The baseline sits 0.35 of the size below the middle, which centres letters taken as 0.7 high.
  const float cx = (x0 + x1) / 2, by = (y0 + y1) / 2 - 0.35f * size;
  for (const engine::TextCharacterInfo& ci : info.characterInfo) {
    if (!ci.isVisible) continue;
    const Glyph& g = glyphs_->Get(ci.character);
    if (!g.drawn) continue;
    // A glyph wider than the 0.6 step is shrunk to it, an advance of 1 by 0.6. A narrower one
    // keeps its size and is centred: an advance of 0.4 leaves 0.1 on each side.
    const float k = g.advance > 0.6f ? 0.6f / g.advance : 1.0f;
    const float gx0 = ci.bottomLeft.x - 0.05f + (0.6f - std::max(g.advance, 0.0f) * k) / 2 + g.left * k;
    const float gy0 = g.bottom * k;
    auto at = [&](float x, float y) { return t.TransformPoint({cx + x * size, by + y * size, -0.001f}); };
    const Vector3 corners[4] = {at(gx0, gy0), at(gx0, gy0 + g.height * k), at(gx0 + g.width * k, gy0 + g.height * k),
                                at(gx0 + g.width * k, gy0)};
    const float uv[4][2] = {{g.u0, g.v1}, {g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}};
    AddQuad(corners, uv, {1, 1, 1, alpha}, glyphs_->texture(), TextureMode::Alpha, Blend::Alpha, view,
            BoardDistance(&t, view.position));
    ++stats_.glyphs;
  }
}

// Lays out each visible text line by line and queues one quad per drawn glyph, all at the distance
// of the text's board so that they keep their place over its panel.
void SceneRenderer::CollectText(const engine::Camera& camera, const View& view) {
  if (!glyphs_) return;
  for (engine::TextMesh* tm : g_scene->texts) {
    if (!InMask(camera.cullingMask, tm->gameObject()->layer())) continue;
    Color color = tm->color;
    color.a *= GroupAlpha(*tm);
    if (color.a <= 0) continue;
    // A text changed since its last layout is drawn as it will be laid out, without touching it.
    engine::TextMesh fresh;
    const engine::TextInfo* info = &tm->textInfo();
    if (tm->havePropertiesChanged) {
      fresh.fontSize = tm->fontSize;
      fresh.characterSpacing = tm->characterSpacing;
      fresh.lineSpacing = tm->lineSpacing;
      fresh.richText = tm->richText;
      fresh.alignment = tm->alignment;
      fresh.SetText(tm->text());
      fresh.ForceMeshUpdate();
      info = &fresh.textInfo();
    }
    const int shown = std::min(tm->maxVisibleCharacters(), static_cast<int>(info->characterInfo.size()));
    const engine::Transform* t = tm->transform();
    const float board = BoardDistance(t, view.position);
    const auto& chars = info->characterInfo;
    // Line by line: the engine's layout says where each line stands and how wide it may be;
    // HarfBuzz sets the glyphs within that, a line too wide for it shrunk to fit.
    for (size_t from = 0; from < chars.size();) {
      size_t to = from;
      while (to < chars.size() && chars[to].lineNumber == chars[from].lineNumber) ++to;
      // Newlines are left out of the run, so `index` leads from a place in the run back to the
      // character. If a line holds characters 3 and 4, cluster 1 means character 4. Both buffers
      // are members and keep their storage between lines.
      std::u32string& run = shapeRun_;
      std::vector<int>& index = shapeIndex_;
      run.clear();
      index.clear();
      for (size_t i = from; i < to; ++i)
        if (chars[i].character != U'\n') {
          run.push_back(chars[i].character);
          index.push_back(static_cast<int>(i));
        }
      from = to;
      if (run.empty()) continue;
      const engine::TextCharacterInfo& first = chars[static_cast<size_t>(index.front())];
      const engine::TextCharacterInfo& last = chars[static_cast<size_t>(index.back())];
      // The layout's character cell is half an em wide, so a cell of 0.5 means an em of 1.
      const float em = (first.bottomRight.x - first.bottomLeft.x) * 2.0f;  // one font size across
      if (em <= 0) continue;
      glyphs_->Shape(run, shaped_);
      float width = 0;
      for (const ShapedGlyph& g : shaped_) width += g.advance;
      const float x0 = first.bottomLeft.x, x1 = last.bottomRight.x;
      const float room = x1 - x0;
      // A line of 10 ems at 0.5 needs 5; with room for 4, k is 0.8, the size 0.4 and the set width
      // exactly 4. A line that fits is not stretched.
      const float k = width * em > room && room > 0 ? room / (width * em) : 1.0f;
      const float size = em * k, setWidth = width * size;
      float pen = tm->alignment == engine::TextAlignment::Center  ? (x0 + x1 - setWidth) / 2
                  : tm->alignment == engine::TextAlignment::Right ? x1 - setWidth
                                                                  : x0;
      const float baseline = first.bottomLeft.y;
      for (const ShapedGlyph& sg : shaped_) {
        const Glyph& g = *sg.glyph;
        const int ci = sg.cluster >= 0 && sg.cluster < static_cast<int>(index.size()) ? index[static_cast<size_t>(sg.cluster)] : 0;
        const float gx = pen + (sg.x + g.left) * size, gy = baseline + (sg.y + g.bottom) * size;
        // The pen moves before anything is skipped, so spaces and letters not yet typed out keep
        // their room and the line does not shift as it fills.
        pen += sg.advance * size;
        // Typed out: only what has been read so far.
        if (ci >= shown || !chars[static_cast<size_t>(ci)].isVisible || !g.drawn) continue;
        auto at = [&](float x, float y) { return t->TransformPoint({x, y, 0}); };
        const float gw = g.width * size, gh = g.height * size;
        const Vector3 corners[4] = {at(gx, gy), at(gx, gy + gh), at(gx + gw, gy + gh), at(gx + gw, gy)};
        const float uv[4][2] = {{g.u0, g.v1}, {g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}};
        AddQuad(corners, uv, color, glyphs_->texture(), TextureMode::Alpha, Blend::Alpha, view, board);
        ++stats_.glyphs;
      }
    }
  }
  // Labels queued by CollectSprites may have drawn new glyphs too, so this stays after both and
  // before FlushBatches samples the atlas.
  glyphs_->Upload();
}

// Adds one line to drawn_: the kind, the path from the root down as "a/b/c", the look's name and
// where it stands from the eye.
void SceneRenderer::List(const char* kind, const engine::Component& what, const std::string& look, const View& view,
                         bool fromBehind) {
  std::string path;
  for (const engine::Transform* t = what.transform(); t; t = t->parent())
    path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
  // How far, and how far off the middle of the view (90 degrees and more: behind the eye).
  const Vector3 to = what.transform()->position() - view.position;
  const float distance = to.magnitude();
  // Rounding can push the cosine of two unit vectors just past 1, where acos gives NaN, hence the
  // clamp. An object at the eye itself counts as 0 degrees.
  const float off = distance > 1e-4f ? std::acos(std::clamp(Vector3::Dot(to / distance, view.forward), -1.0f, 1.0f)) *
                                           engine::Mathf::Rad2Deg
                                     : 0.0f;
  char tail[64];
  std::snprintf(tail, sizeof tail, " %.1f m, %.0f deg off the view%s", distance, off, fromBehind ? ", from behind" : "");
  drawn_.push_back(std::string(kind) + " " + path + (look.empty() ? "" : " " + look) + tail);
}

// Makes a flat strip along the points, one quad per segment, turned toward the eye. `width` and
// `color` are asked with 0 at the first point and 1 at the last, counted by points and not by
// length: five points give 0, 0.25, 0.5, 0.75 and 1.
void SceneRenderer::AddRibbon(const std::vector<Vector3>& points, const std::function<float(float)>& width,
                              const std::function<Color(float)>& color, const Color& tint, Blend blend, const View& view) {
  if (points.size() < 2) return;
  const size_t n = points.size();
  auto side = [&](size_t i) {
    // The direction at a point runs between its neighbours, so the two segments that meet there
    // share one edge and leave no gap. End points use the one neighbour they have.
    const Vector3 along = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
    Vector3 s = Vector3::Cross(along, view.position - points[i]);
    const float len = s.magnitude();
    // A strip seen end on has no sideways direction, so the view's up is used in its place.
    return len > 1e-6f ? s / len : view.up;
  };
  for (size_t i = 0; i + 1 < n; ++i) {
    const float ta = static_cast<float>(i) / static_cast<float>(n - 1);
    const float tb = static_cast<float>(i + 1) / static_cast<float>(n - 1);
    const Vector3 sa = side(i) * (width(ta) * 0.5f), sb = side(i + 1) * (width(tb) * 0.5f);
    const Color ca = color(ta), cb = color(tb);
    // A quad has a single colour, so each segment takes the mean of its two ends; the gradient
    // shows in steps as fine as the points.
    const Color mix{(ca.r + cb.r) / 2 * tint.r, (ca.g + cb.g) / 2 * tint.g, (ca.b + cb.b) / 2 * tint.b,
                    (ca.a + cb.a) / 2 * tint.a};
    const Vector3 corners[4] = {points[i] - sa, points[i] + sa, points[i + 1] + sb, points[i + 1] - sb};
    const float uv[4][2] = {{ta, 0}, {ta, 1}, {tb, 1}, {tb, 0}};
    AddQuad(corners, uv, mix, 0, TextureMode::None, blend, view);
  }
  ++stats_.ribbons;
}

void SceneRenderer::CollectRibbons(const engine::Camera& camera, const View& view) {
  for (engine::Renderer* r : g_scene->renderers) {
    if (!InMask(camera.cullingMask, r->gameObject()->layer())) continue;
    const MaterialLook look = looks_->Look(r->sharedMaterial().get());
    // Only a colour set on the material tints the ribbon. The colour from the table or from the
    // name's hash is left out, so an untinted ribbon shows its own gradient.
    const Color tint = r->sharedMaterial() && r->sharedMaterial()->HasProperty("_Color") ? look.color : Color::white();
    const Blend blend = look.shader == ShaderKind::Additive ? Blend::Additive : Blend::Alpha;
    if (listing_ && (dynamic_cast<engine::LineRenderer*>(r) || dynamic_cast<engine::TrailRenderer*>(r)))
      List("ribbon", *r, r->sharedMaterial() ? r->sharedMaterial()->name() : std::string(), view);
    if (auto* line = dynamic_cast<engine::LineRenderer*>(r)) {
      std::vector<Vector3> points = line->GetPositions();
      if (!line->useWorldSpace)
        for (Vector3& p : points) p = line->transform()->TransformPoint(p);
      // Repeating the first point closes the loop. Two points are already joined by their one
      // segment.
      if (line->loop && points.size() > 2) points.push_back(points.front());
      AddRibbon(
          points, [&](float t) { return engine::Mathf::LerpUnclamped(line->startWidth, line->endWidth, t) * line->widthMultiplier; },
          [&](float t) { return line->colorGradient.Evaluate(t); }, tint, blend, view);
    } else if (auto* trail = dynamic_cast<engine::TrailRenderer*>(r)) {
      // Newest point first: the gradient and widths start at the object.
      std::vector<Vector3> points;
      // The object's present position is added so that the strip reaches it even when the trail's
      // newest stored point lies behind.
      points.push_back(trail->transform()->position());
      for (int i = trail->positionCount() - 1; i >= 0; --i) points.push_back(trail->GetPosition(i));
      // An object that has not moved since that point would start the strip with a segment of no
      // length, so one of the two is dropped.
      if (points.size() >= 2 && Vector3::Distance(points[0], points[1]) < 1e-5f) points.erase(points.begin());
      AddRibbon(
          points, [&](float t) { return engine::Mathf::LerpUnclamped(trail->startWidth, trail->endWidth, t) * trail->widthMultiplier; },
          [&](float t) { return trail->colorGradient.Evaluate(t); }, tint, blend, view);
    }
  }
}

void SceneRenderer::CollectParticles(const engine::Camera& camera, const View& view) {
  for (engine::ParticleSystem* ps : g_scene->particles) {
    if (!InMask(camera.cullingMask, ps->gameObject()->layer()) || ps->particleCount() == 0) continue;
    const engine::Transform* t = ps->transform();
    const Vector3 origin = t->TransformPoint(ps->shape.position);
    int index = 0;
    for (const engine::Particle& p : ps->particles()) {
      // Particles are aged, not moved: each flies out from the emitter along a direction of
      // its own (fixed by its start values) at its start speed.
      unsigned h = 2166136261u;
      for (float f : {p.startLifetime, p.startSize, p.startSpeed, p.startColor.r, p.startColor.g})
        h = (h ^ std::bit_cast<unsigned>(f)) * 16777619u;
      // The place in the list keeps particles with equal start values from taking the same
      // direction.
      h = (h ^ static_cast<unsigned>(index++)) * 16777619u;
      // The low 16 bits give an angle round the emitter's forward axis; the next 8 give how far to
      // lean from it. A cone of 30 degrees leans by up to 0.5 before normalising, and other shapes
      // use 1, which is 45 degrees.
      const float a = static_cast<float>(h & 0xffff) / 65535.0f * 2 * engine::Mathf::PI;
      const float spread = ps->shape.shapeType == engine::ParticleSystemShapeType::Cone
                               ? std::sin(ps->shape.angle * engine::Mathf::Deg2Rad) * static_cast<float>((h >> 16) & 0xff) / 255.0f
                               : 1.0f;
      const Vector3 local{std::cos(a) * spread, std::sin(a) * spread, 1.0f};
      const Vector3 dir = t->TransformDirection(local.normalized());
      const float age = std::max(0.0f, p.startLifetime - p.remainingLifetime);
      // The place follows from age alone: speed 2, age 1.5 and radius 1 put the particle 3 + 0.2 =
      // 3.2 along its direction. Nothing is stored between frames.
      const Vector3 centre = origin + dir * (p.startSpeed * age) + dir * (ps->shape.radius * 0.2f);
      const float half = std::max(p.startSize, 0.01f) * 0.5f;
      // The view's own axes span the quad, so it faces the eye however the emitter is turned.
      const Vector3 r = view.right * half, u = view.up * half;
      const Vector3 corners[4] = {centre - r - u, centre - r + u, centre + r + u, centre + r - u};
      const float uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      Color c = p.startColor;
      // Full strength for the first half of its life, then an even fade: with 1 of 4 seconds left
      // the factor is 0.5.
      if (p.startLifetime > 0) c.a *= engine::Mathf::Clamp01(p.remainingLifetime / p.startLifetime * 2.0f);
      AddQuad(corners, uv, c, 0, TextureMode::None, Blend::Additive, view);
      ++stats_.particles;
    }
  }
}

// Uploads the camera's quads in one go and draws them batch by batch. Sorting moves only the
// batches; each still finds its vertices by `first`. Equal distances keep the order of collection.
void SceneRenderer::FlushBatches(const View& view) {
  if (batches_.empty()) return;
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
  unlit_->Use();
  glUniformMatrix4fv(unlit_->Uniform("uViewProj"), 1, GL_FALSE, view.viewProj);
  glUniform1i(unlit_->Uniform("uTexture"), 0);
  const int uMode = unlit_->Uniform("uMode");
  // Far to near, so that what is in front blends over what is behind.
  std::stable_sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) { return a.distance > b.distance; });
  glEnable(GL_BLEND);
  for (const Batch& b : batches_) {
    // Blended pictures keep their depth (their clear pixels are discarded), so a board's panel
    // that sorts after the digits in front of it on the same board cannot cover them; glows
    // add up and leave the depth alone.
    glDepthMask(b.blend == Blend::Alpha ? GL_TRUE : GL_FALSE);
    if (b.blend == Blend::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The enum's value goes to the shader as it is, so TextureMode must keep the numbers uMode
    // uses: 0 plain, 1 full colour, 2 coverage from red.
    glUniform1i(uMode, static_cast<int>(b.mode));
    if (b.texture) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, b.texture);
    }
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
  }
  // Depth writes are switched back on because the last batch may have been additive and left them
  // off.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace platform
