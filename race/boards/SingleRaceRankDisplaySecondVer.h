#pragma once
// The rank display: the player's placing, with particles when it improves.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/ParticleSystem.h"
#include "race/boards/SingleRaceRankDisplaySecondVerRankNum.h"

class SingleRaceRankDisplaySecondVer : public engine::Component {
 public:
  static constexpr const char* kRankUpParticleName = "PT_RankUp";

  engine::Ref<SingleRaceRankDisplaySecondVerRankNum> rankNum;
  engine::Ref<engine::ParticleSystem> rankUpParticle;

  void Init();
  // Rank 1 to 4.
  void UpdateRank(int rank, bool isRankUp);

  void Fields(engine::Archive& ar) override;
};
