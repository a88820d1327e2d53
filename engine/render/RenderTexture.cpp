#include "engine/render/RenderTexture.h"

#include "engine/Log.h"

namespace engine {
namespace {
long long& NextContentId() {
  static long long next = 0;
  return next;
}
long long& Blits() {
  static long long n = 0;
  return n;
}
}  // namespace

namespace {
void Draw(long long sourceId, RenderTexture* dest, const Material* material) {
  if (!dest) {
    Debug::LogError("Graphics.Blit: no destination texture");
    return;
  }
  TextureContent c;
  c.id = ++NextContentId();
  c.sourceId = sourceId;
  if (material) c.material = std::make_shared<const Material>(*material);
  dest->SetContent(std::move(c));
  ++Blits();
}
}  // namespace

void Graphics::Blit(const RenderTexture* source, RenderTexture* dest, const Material* material) {
  Draw(source ? source->content().id : 0, dest, material);
}

void Graphics::Blit(const Texture* source, RenderTexture* dest, const Material* material) { Draw(0, dest, material); }

bool Graphics::CopyTexture(const RenderTexture* source, RenderTexture* dest) {
  if (!source || !dest) {
    Debug::LogError("Graphics.CopyTexture: missing texture");
    return false;
  }
  if (source->width != dest->width || source->height != dest->height || source->format != dest->format) {
    Debug::LogError("Graphics.CopyTexture: " + source->name + " and " + dest->name + " differ in size or format");
    return false;
  }
  dest->SetContent(source->content());
  return true;
}

long long Graphics::BlitCount() { return Blits(); }

}  // namespace engine
