/*
 * Derives mouth shapes from a playing clip and writes them to a face's blend shapes. On each
 * LateUpdate the morph target asks its context for the current frame of weights, and the context
 * computes that from the clip's name and position alone. Nothing is stored between frames, so the
 * same clip at the same position gives the same mouth.
 */
#include "engine/audio/LipSync.h"

#include <cstdint>
#include <string>

#include "engine/Archive.h"
#include "engine/Registry.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LipSyncContext)
ENGINE_REGISTER_COMPONENT(LipSyncMorphTarget)

namespace {

constexpr double kVisemeStep = 0.08;  // seconds a mouth shape is held

// FNV-1a over the bytes of the text, then the eight bytes of the segment from the lowest up.
// Taking them by shifts makes the result independent of the machine's byte order.
std::uint32_t Hash(const std::string& text, std::int64_t segment) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  for (int i = 0; i < 8; ++i) h = (h ^ static_cast<std::uint8_t>(segment >> (8 * i))) * 16777619u;
  return h;
}

VisemeFrame Rest() {
  VisemeFrame f{};
  f[0] = 1.0f;
  return f;
}

}  // namespace

void LipSyncContext::Fields(Archive& ar) { ar("audioSource", audioSource); }

void LipSyncContext::Awake() {
  if (!audioSource) audioSource = GetComponent<AudioSource>();
}

AudioSource* LipSyncContext::source() const {
  if (audioSource) return audioSource.get();
  return GetComponent<AudioSource>();
}

VisemeFrame LipSyncContext::CurrentFrame() const {
  AudioSource* src = source();
  // isPlaying is also true when only one-shots sound; those do not move the mouth, hence the
  // clipPlaying test.
  if (!src || !src->isPlaying() || !src->clipPlaying() || !src->clip()) return Rest();
  // At 0.2 seconds, 0.2 / 0.08 is 2.5, so segment 2 applies.
  const auto segment = static_cast<std::int64_t>(src->time() / kVisemeStep);
  const std::uint32_t h = Hash(src->clip()->name(), segment);
  if (h % 7 == 0) return Rest();  // a breath between syllables
  VisemeFrame f{};
  // The remainder is 0 to 13, so the viseme is 1 to 14 and never silence.
  const int viseme = 1 + static_cast<int>((h >> 3) % (kVisemeCount - 1));
  // From 0.6 to 0.99; silence takes the remainder, so the weights add up to 1.
  const float weight = 0.6f + static_cast<float>((h >> 12) % 40) / 100.0f;
  f[static_cast<size_t>(viseme)] = weight;
  f[0] = 1.0f - weight;
  return f;
}

void LipSyncMorphTarget::Fields(Archive& ar) { ar("context", context); }

void LipSyncMorphTarget::Awake() {
  if (!context) context = GetComponent<LipSyncContext>();
}

void LipSyncMorphTarget::SetFace(Ref<SkinnedMeshRenderer> face, std::vector<int> visemeToBlendTargets) {
  // Runs before table_ is replaced, since the old face's indices are in the old table.
  if (face_ && face_ != face) Apply(*face_, Rest());
  face_ = face;
  table_ = std::move(visemeToBlendTargets);
}

void LipSyncMorphTarget::Apply(SkinnedMeshRenderer& target, const VisemeFrame& frame) const {
  const int count = target.blendShapeCount();
  for (size_t v = 0; v < frame.size() && v < table_.size(); ++v) {
    const int index = table_[v];
    // Skips visemes without a shape and indices this mesh does not have.
    if (index < 0 || index >= count) continue;
    target.SetBlendShapeWeight(index, frame[v] * 100.0f);
  }
}

void LipSyncMorphTarget::LateUpdate() {
  if (!face_) return;  // no face: nothing to drive
  Apply(*face_, context ? context->CurrentFrame() : Rest());
}

}  // namespace engine
