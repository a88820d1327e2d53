/*
 * Hands the player's placing to the number component and plays particles when it improves. Init
 * must run before UpdateRank, as it prepares the number and finds the particle system.
 */
#include "race/boards/SingleRaceRankDisplaySecondVer.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"

ENGINE_REGISTER_COMPONENT(SingleRaceRankDisplaySecondVer)

void SingleRaceRankDisplaySecondVer::Fields(engine::Archive& ar) {
  ar("rankNum", rankNum);
}

namespace {
// Searches depth first and returns the first match, or null; the root's own name is not compared.
engine::Transform* FindBelow(engine::Transform* root, std::string_view name) {
  for (engine::Transform* c : root->children()) {
    if (c->gameObject()->name() == name) return c;
    if (engine::Transform* t = FindBelow(c, name)) return t;
  }
  return nullptr;
}
}  // namespace

void SingleRaceRankDisplaySecondVer::Init() {
  if (rankNum) rankNum->Init();
  else engine::Debug::LogWarning("SingleRaceRankDisplaySecondVer.Init: no rank number");
  engine::Transform* t = FindBelow(transform(), kRankUpParticleName);
  // The particles may also stand elsewhere in the scene, so a failed search below this object is
  // followed by a search by name.
  if (!t) {
    if (engine::GameObject* g = engine::GameObject::Find(kRankUpParticleName)) t = g->transform();
  }
  rankUpParticle = t ? t->gameObject()->GetComponent<engine::ParticleSystem>() : nullptr;
  if (!rankUpParticle) engine::Debug::LogWarning("SingleRaceRankDisplaySecondVer.Init: no \"PT_RankUp\" particles");
}

void SingleRaceRankDisplaySecondVer::UpdateRank(int rank, bool isRankUp) {
  if (rankNum) rankNum->RankSetting(rank, isRankUp);
  if (isRankUp && rankUpParticle) rankUpParticle->Play();
}
