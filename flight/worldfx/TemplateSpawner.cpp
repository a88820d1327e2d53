/*
 * Scatters templates in two steps that hand over through positionList: Init clears the children
 * and collects places, then InstantiateTemplate puts objects there. Both draw from the random
 * stream that Init seeds, so a layout repeats only when Init runs right before
 * InstantiateTemplate. A second InstantiateTemplate without Init adds more objects to the first
 * ones.
 */
#include "flight/worldfx/TemplateSpawner.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

using namespace engine;

Bounds TemplateSpawner::DefaultSpawnArea() {
  Bounds b;
  b.center = {0, 0, 0};
  b.extents = Vector3{100, 50, 100} * 0.5f;
  return b;
}

// With rates 1 and 3, r = 0.5 gives x = 2, which is past 0 to 1 but within 1 to 4, so entry 1 is
// picked.
int TemplateSpawner::PickEntry(const std::vector<int>& rates, float r) {
  float sum = 0;
  for (int rate : rates) sum += static_cast<float>(rate);
  const float x = r * sum;
  float total = 0;
  for (size_t i = 0; i < rates.size(); ++i) {
    const float rate = static_cast<float>(rates[i]);
    if (x >= total && x <= total + rate) return static_cast<int>(i);
    total += rate;
  }
  return -1;
}

// Removal must be immediate: the loop waits for childCount to drop, which a deferred destroy would
// not do in time.
void TemplateSpawner::DestroyChildObjects() {
  while (transform()->childCount() > 0) Object::DestroyImmediate(transform()->GetChild(0)->gameObject());
}

void TemplateSpawner::Init() {
  DestroyChildObjects();
  position = transform()->position();
  targetLayerValue = LayerMask::NameToLayer(targetLayerName);
  if (targetLayerValue < 0) Debug::LogError("TemplateSpawner: no layer named \"" + targetLayerName + "\"");
  positionList.clear();

  Random::InitState(static_cast<std::uint64_t>(static_cast<std::uint32_t>(randomSeed)));
  const Vector3 e = spawnArea.extents;
  const float n = static_cast<float>(density);
  for (int i = 0; i < density; ++i)
    for (int j = 0; j < density; ++j) {
      float r = Random::Value();
      if (r > strength) continue;
      // With the default extents (50, 25, 50) and density 100, points lie 0.5 apart from -25 to
      // +24.5 around the object, and the ray runs from 12.5 above it to 12.5 below.
      Vector3 from{position.x + e.x / n * static_cast<float>(i) - e.x * 0.5f, position.y + e.y * 0.5f,
                   position.z + e.z / n * static_cast<float>(j) - e.z * 0.5f};
      RaycastHit hit;
      if (!Physics::Raycast(from, Vector3::down(), hit, e.y, Physics::AllLayers)) continue;
      // The ray tests all layers, so an object covering the ground rejects the cell.
      if (hit.layer() != targetLayerValue) continue;
      float r2 = Random::Value();
      float r3 = Random::Value();
      float r4 = Random::Value();
      positionList.push_back({{from.x + r2, hit.point.y, from.z + r3}, hit.normal, {0, r4 * 360.0f, 0}});
    }
}

void TemplateSpawner::InstantiateTemplate() {
  std::vector<int> rates;
  for (const auto& s : spawnObjects) rates.push_back(s.rate);
  for (const PositionInfo& place : positionList) {
    // Drawn before the template is checked, so a missing template does not shift the later picks.
    int pick = PickEntry(rates, Random::Value());
    if (pick < 0) continue;
    const Prefab* prefab = spawnObjects[static_cast<size_t>(pick)].templateObject.get();
    if (!prefab) {
      Debug::LogError("TemplateSpawner: template " + spawnObjects[static_cast<size_t>(pick)].templateObject.path +
                      " not found");
      continue;
    }
    Quaternion rot = Quaternion::FromToRotation(Vector3::up(), place.normal);
    // Multiplied on the right, the turn is about the object's own up axis, so it keeps standing on
    // the normal.
    if (randomRotate) rot = rot * Quaternion::Euler(place.rotation);
    Instantiate(*prefab, place.position, rot, transform());
  }
}

void TemplateSpawner::Fields(Archive& ar) {
  ar("randomSeed", randomSeed);
  ar("density", density);
  ar("strength", strength);
  ar("targetLayerName", targetLayerName);
  std::vector<PrefabRef> templates;
  std::vector<int> rates;
  for (const auto& s : spawnObjects) {
    templates.push_back(s.templateObject);
    rates.push_back(s.rate);
  }
  ar("spawnObjectTemplates", templates);
  ar("spawnObjectRates", rates);
  if (ar.reading()) {
    spawnObjects.clear();
    // Templates and rates are stored as parallel lists; a template without a rate gets 0.
    for (size_t i = 0; i < templates.size(); ++i) spawnObjects.push_back({templates[i], i < rates.size() ? rates[i] : 0});
  }
  Vector3 center = spawnArea.center, size = spawnArea.size();
  ar("spawnAreaCenter", center);
  ar("spawnAreaSize", size);
  spawnArea.center = center;
  spawnArea.extents = size * 0.5f;
  ar("randomRotate", randomRotate);
}

ENGINE_REGISTER_COMPONENT(TemplateSpawner)
