#pragma once
// Lip-sync: a context on a voice's object reads what its sound source is saying as weights of
// the 15 visemes; a morph-target driver turns those weights into blend-shape weights of a
// face, through a table that gives the face's blend-shape index for each viseme.
//
// Headless there are no samples to analyse, so the context derives a repeatable mouth
// pattern from the clip and its playback position: the mouth moves while the source plays
// and rests (silence viseme) otherwise.
#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Enum.h"

namespace engine {

#define ENGINE_VISEME_MEMBERS(X) \
  X(sil, 0) X(PP, 1) X(FF, 2) X(TH, 3) X(DD, 4) X(kk, 5) X(CH, 6) X(SS, 7) X(nn, 8) X(RR, 9) X(aa, 10) \
  X(E, 11) X(ih, 12) X(oh, 13) X(ou, 14)
ENGINE_ENUM_IN_CLASS(Viseme, int, ENGINE_VISEME_MEMBERS)
inline constexpr int kVisemeCount = 15;

using VisemeFrame = std::array<float, kVisemeCount>;  // weights 0 to 1

class AudioSource;
class SkinnedMeshRenderer;

class LipSyncContext : public Component {
 public:
  // The source it listens to; the object's own source when none is set.
  Ref<AudioSource> audioSource;
  void Fields(Archive& archive) override;
  void Awake() override;

  AudioSource* source() const;
  VisemeFrame CurrentFrame() const;
};

class LipSyncMorphTarget : public Component {
 public:
  Ref<LipSyncContext> context;
  void Fields(Archive& archive) override;
  void Awake() override;
  void LateUpdate() override;

  // Points the driver at a face mesh (none is allowed and simply drives nothing) with its
  // viseme table: the blend-shape index for each viseme, -1 for none. Weights are 0 to 100.
  // The face it drove before is left with its mouth closed.
  void SetFace(Ref<SkinnedMeshRenderer> face, std::vector<int> visemeToBlendTargets);
  SkinnedMeshRenderer* face() const { return face_.get(); }
  const std::vector<int>& visemeToBlendTargets() const { return table_; }

 private:
  void Apply(SkinnedMeshRenderer& target, const VisemeFrame& frame) const;
  Ref<SkinnedMeshRenderer> face_;
  std::vector<int> table_;
};

}  // namespace engine

ENGINE_ENUM_TABLE(engine::Viseme, ENGINE_VISEME_MEMBERS)
