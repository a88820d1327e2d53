/*
 * Fills a grid around the object with textured quads and keeps them drifting inside a wrapping
 * box. Init picks the material, draws the places from a seeded random sequence and creates the
 * quads; from then on each Update schedules a transform job that moves them. The job works through
 * pointers to velocity and randomNoise, so the previous job has to be completed before those
 * buffers are changed or freed. Entry i of both buffers belongs to the quad at index i of
 * transformArray.
 */
#include "flight/worldfx/SpriteAnimSpawner.h"

#include <memory>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"

using namespace engine;

// Bounds holds half sizes, so the full size of 100 by 50 by 100 is halved here.
Bounds SpriteAnimSpawner::DefaultSpawnArea() {
  Bounds b;
  b.center = {0, 0, 0};
  b.extents = Vector3{100, 50, 100} * 0.5f;
  return b;
}

// The blend of a quarter back towards the old position leaves three quarters of the step. With v =
// -1, as Init sets it, a direction of (1, 0, 0) and dt = 0.02, x changes by -0.015: quads travel
// against the direction vector.
Vector3 SpriteAnimSpawner::Drift(Vector3 local, Vector3 dir, Vector3 noise, float v, float dt) {
  Vector3 p = local + (dir + noise) * v * dt;
  return Vector3::LerpUnclamped(p, local, 0.25f);
}

// The range on each axis is the centre plus or minus half the extent, so its width equals the
// extent. With a centre of 0 and an extent of 50, x = -26 comes back in at 24. A point is shifted
// by one width per call at most.
Vector3 SpriteAnimSpawner::Wrap(Vector3 p, const Bounds& box) {
  const Vector3 c = box.center, e = box.extents;
  if (p.x < c.x - e.x * 0.5f) p.x += e.x;
  if (p.y < c.y - e.y * 0.5f) p.y += e.y;
  if (p.z < c.z - e.z * 0.5f) p.z += e.z;
  if (p.x > c.x + e.x * 0.5f) p.x -= e.x;
  if (p.y > c.y + e.y * 0.5f) p.y -= e.y;
  if (p.z > c.z + e.z * 0.5f) p.z -= e.z;
  return p;
}

void SpriteAnimSpawner::ApplyPosition::Execute(int i, TransformAccess& t) const {
  const size_t k = static_cast<size_t>(i);
  Vector3 p = Drift(t.localPosition(), moveDirection, (*randomNoise)[k], (*velocitys)[k], deltaTime);
  t.SetLocalPosition(Wrap(p, bounds));
}

void SpriteAnimSpawner::ApplyPositionAndRotation::Execute(int i, TransformAccess& t) const {
  const size_t k = static_cast<size_t>(i);
  t.SetLocalPosition(Drift(t.localPosition(), moveDirection, (*randomNoise)[k], (*velocitys)[k], deltaTime));
  // Turned after the drift so that it faces along the line from the camera to the new position;
  // the wrap comes last, so a quad that jumps across the box gets its matching rotation on the
  // next run.
  t.SetRotation(Quaternion::LookRotation(t.position() - cameraPosition, Vector3::up()));
  t.SetLocalPosition(Wrap(t.localPosition(), bounds));
}

SpriteAnimSpawner::~SpriteAnimSpawner() {
  // The job reads this component's buffers.
  if (handle) handle->Complete();
}

void SpriteAnimSpawner::Start() { Init(); }

void SpriteAnimSpawner::Init() {
  // Creates a material from its serialized name, but leaves one that is already set alone.
  auto named = [](MaterialPtr& m, const std::string& name) {
    if (!m && !name.empty()) m = std::make_shared<Material>(name);
  };
  named(birdMaterial1, birdMaterial1Name_);
  named(birdMaterial2, birdMaterial2Name_);
  named(birdMaterial3, birdMaterial3Name_);
  named(butterflyMaterial, butterflyMaterialName_);
  named(fireflyMaterial, fireflyMaterialName_);
  if (!butterflyMesh && !butterflyMeshName_.empty()) butterflyMesh = std::make_shared<Mesh>(butterflyMeshName_);

  MaterialPtr material;
  MeshPtr mesh;
  switch (animType) {
    case SpriteAnimType::BirdBack: material = birdMaterial1; break;
    case SpriteAnimType::BirdSide: material = birdMaterial2; break;
    case SpriteAnimType::BirdFront: material = birdMaterial3; break;
    case SpriteAnimType::Butterfly:
      material = butterflyMaterial;
      mesh = butterflyMesh;
      break;
    case SpriteAnimType::FireFly:
      material = fireflyMaterial;
      // Fireflies face the camera whatever the serialized flag says; the other types keep the flag
      // as loaded.
      isBillboard = true;
      break;
  }

  // Reseeding makes the layout repeatable for the same seed and settings. The order of the draws
  // below is part of that: a skipped cell uses one number and a kept one three, so an added or
  // moved draw changes the places that follow.
  Random::InitState(static_cast<std::uint64_t>(static_cast<std::uint32_t>(randomSeed)));
  positionList.clear();
  const Vector3 e = spawnArea.extents;
  const int n = density;
  const float fn = static_cast<float>(n);
  const Vector3 origin = transform()->position();
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      float r = Random::Value();
      // strength is the share of grid cells that get a quad: at 0.3 about three in ten are kept.
      if (r > strength) continue;
      float r2 = Random::Value();
      // The grid steps over x and z while the height is random. With an extent of 50 and a density
      // of 10, x runs from -25 to 20 in steps of 5 about position.x.
      Vector3 place{position.x + e.x / fn * static_cast<float>(i) - e.x * 0.5f, e.y * r2 - e.y * 0.5f,
                    position.z + e.z / fn * static_cast<float>(j) - e.z * 0.5f};
      float r3 = Random::Value();
      Vector3 rot{offsetRotation.x, offsetRotation.y + r3 * randomRotateY / 2.0f - randomRotateY, offsetRotation.z};
      positionList.push_back({place + origin, moveDirection, rot});
    }

  // Sized to the quads actually placed, not to density squared, because the job indexes both
  // buffers by quad.
  velocity.assign(positionList.size(), -1.0f);
  randomNoise.assign(positionList.size(), Vector3{});

  quads_.clear();
  std::vector<Transform*> transforms;
  for (const PositionInfo& info : positionList) {
    GameObject* quad = GameObject::Create("Quad", transform());
    quad->transform()->SetPosition(info.position);
    quad->transform()->SetRotation(Quaternion::Euler(info.rotation));
    quad->transform()->SetLocalScale({scale, scale, scale});
    auto* renderer = quad->AddComponent<MeshRenderer>();
    renderer->SetSharedMesh(std::make_shared<Mesh>("Quad"));
    if (material) {
      if (mesh) renderer->SetSharedMesh(mesh);
      // The quad gets a copy because setting the value on the shared material would change it for
      // all of them. Materials without the property stay shared.
      if (material->HasProperty(FrameProperty)) {
        // Each quad starts its animation up to 5 per cent apart.
        auto own = std::make_shared<Material>(*material);
        float f = material->GetFloat(FrameProperty);
        // The spread is a share of the value itself: 10 becomes 10 to 10.5, while 0 stays 0.
        own->SetFloat(FrameProperty, f + f * Random::Value() / 20.0f);
        renderer->SetSharedMaterial(own);
      } else {
        renderer->SetSharedMaterial(material);
      }
    }
    quads_.push_back(quad);
    transforms.push_back(quad->transform());
  }
  transformArray = TransformAccessArray(transforms);
}

// Waits for the running job and drops its handle; does nothing when no job is pending, so repeated
// calls are harmless.
void SpriteAnimSpawner::CompleteJob() {
  if (!handle) return;
  handle->Complete();
  handle.reset();
}

void SpriteAnimSpawner::Update() {
  // Must come first: the noise written below is read by the job scheduled last frame.
  CompleteJob();
  if (!transformArray.isCreated()) return;

  const int frame = Time::frameCount();
  int group = -1;
  // The first match wins, so frame 200 refreshes group 1 and frames 100 and 300 group 2, while
  // 1300 goes to group 0. Each group is every third quad, so the quads do not all change course
  // together.
  if (frame % 130 == 0) group = 0;
  else if (frame % 200 == 0) group = 1;
  else if (frame % 100 == 0) group = 2;
  if (group >= 0)
    for (size_t i = static_cast<size_t>(group); i < randomNoise.size(); i += 3) {
      float r1 = Random::Value(), r2 = Random::Value(), r3 = Random::Value();
      randomNoise[i] = {(r1 - 0.5f) * randomX, (r2 - 0.5f) * randomY, (r3 - 0.5f) * randomZ};
    }

  // boundsScale widens or narrows the wrap box alone; the area used for placing the quads is
  // untouched.
  Bounds box = spawnArea;
  box.extents *= boundsScale;
  const float dt = Time::deltaTime();
  // Without a main camera, billboards fall back to the job that only moves them.
  Camera* cam = isBillboard ? Camera::main() : nullptr;
  if (cam) {
    ApplyPositionAndRotation job{&velocity, dt, moveDirection, &randomNoise, box, cam->transform()->position()};
    handle = ScheduleTransformJob(job, transformArray);
  } else {
    ApplyPosition job{&velocity, dt, moveDirection, &randomNoise, box};
    handle = ScheduleTransformJob(job, transformArray);
  }
}

void SpriteAnimSpawner::OnDisable() {
  // The job has to finish before the buffers it points into are released.
  CompleteJob();
  velocity.clear();
  velocity.shrink_to_fit();
  randomNoise.clear();
  randomNoise.shrink_to_fit();
  transformArray.Dispose();
}

void SpriteAnimSpawner::Fields(Archive& ar) {
  ar("randomSeed", randomSeed);
  ar("density", density);
  ar("strength", strength);
  // The archive holds the full size while Bounds holds half sizes, so the values pass through
  // locals and are put back halved; when writing, this restores what was there.
  Vector3 center = spawnArea.center, size = spawnArea.size();
  ar("spawnAreaCenter", center);
  ar("spawnAreaSize", size);
  spawnArea.center = center;
  spawnArea.extents = size * 0.5f;
  ar("boundsScale", boundsScale);
  ar("isBillboard", isBillboard);
  ar("moveDirection", moveDirection);
  ar("randomX", randomX);
  ar("randomY", randomY);
  ar("randomZ", randomZ);
  ar("offsetRotation", offsetRotation);
  ar("randomRotateY", randomRotateY);
  ar("scale", scale);
  ar("animType", animType);
  // Materials and the mesh are stored by name; Init builds the objects from these names.
  ar("birdMaterial1", birdMaterial1Name_);
  ar("birdMaterial2", birdMaterial2Name_);
  ar("birdMaterial3", birdMaterial3Name_);
  ar("butterflyMaterial", butterflyMaterialName_);
  ar("fireflyMaterial", fireflyMaterialName_);
  ar("butterflyMesh", butterflyMeshName_);
  ar("position", position);
}

ENGINE_REGISTER_COMPONENT(SpriteAnimSpawner)
