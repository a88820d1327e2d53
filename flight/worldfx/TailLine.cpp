/*
 * Colours a flyer's trail by material id, using a list that Awake builds from the stored names.
 * Each set-up call goes through one id check and does nothing for an id it refuses, so calls made
 * while the list is still empty are dropped without a log.
 */
#include "flight/worldfx/TailLine.h"

#include <memory>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/render/Gradient.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

void TailLine::Awake() {
  // A list filled beforehand wins over the stored names.
  if (MaterialArray.empty())
    for (const auto& n : materialNames_) MaterialArray.push_back(std::make_shared<Material>(n));
}

Material* TailLine::MaterialFor(int id) const {
  if (id < 0 || id >= MaterialCount || id >= static_cast<int>(MaterialArray.size())) return nullptr;
  return MaterialArray[static_cast<size_t>(id)].get();
}

void TailLine::Init(int id) {
  if (!MaterialFor(id)) return;
  if (auto* trail = GetComponent<TrailRenderer>()) trail->SetSharedMaterial(MaterialArray[static_cast<size_t>(id)]);
  else Debug::LogError("TailLine: no trail renderer on " + name());
}

void TailLine::InitParticle(int id) {
  Material* material = MaterialFor(id);
  if (!material) return;
  const Color color = material->color();
  Transform* t = transform();
  // The third child is fetched below, so this check comes before either effect is touched: with
  // two children the particle system stays unchanged too.
  if (t->childCount() < 3) {
    Debug::LogError("TailLine: " + name() + " needs a particle system on its first child and a trail on its third");
    return;
  }
  Gradient gradient({{color, 0.0f}, {Color::white(), 1.0f}}, {{1.0f, 0.5f}, {0.0f, 1.0f}});
  if (auto* trail = t->GetChild(2)->gameObject()->GetComponent<TrailRenderer>()) trail->colorGradient = gradient;
  if (auto* ps = t->GetChild(0)->gameObject()->GetComponent<ParticleSystem>()) ps->main.startColor = MinMaxGradient(color);
}

void TailLine::Fields(Archive& ar) { ar("MaterialArray", materialNames_); }

ENGINE_REGISTER_COMPONENT(TailLine)
