/*
 * Checks the ambient world effects: sprite flocks moved by jobs, scattered templates, looping
 * movers, trail colours, height-driven floating, warp markers and texture scrolling. The static
 * helpers (Wrap, Drift, PickEntry, OffsetAt, StepCount) are tested with plain numbers, while the
 * components run on live objects through counted frames. Fields are set after AddComponent and
 * before the first frame or an explicit Init, since that is when the components read them. The
 * flock tests also depend on the engine's frame count, the shared random generator and the number
 * of job workers, so they control these themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/jobs/JobSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "flight/worldfx/LoopMoving.h"
#include "flight/worldfx/MoveRenderTextureUV.h"
#include "flight/worldfx/ObjectFloatByPlayerY.h"
#include "flight/worldfx/ObjectWarp.h"
#include "flight/worldfx/ScrollUV.h"
#include "flight/worldfx/SpriteAnimSpawner.h"
#include "flight/worldfx/TailLine.h"
#include "flight/worldfx/TemplateSpawner.h"
#include "support/EngineFixture.h"
#include "support/WorkerCountScope.h"

using namespace engine;

namespace {

using testing_support::WorkerCountScope;

class AmbientTest : public testing_support::EngineFixture {
 protected:
  // Returns a flock that has not been built yet: the caller either calls Init or runs a frame,
  // which starts the component. The grid has density x density cells, and strength decides how
  // many of them are filled. At strength 1 every cell gets a quad, so density 6 gives exactly 36.
  SpriteAnimSpawner* MakeFlock(int density, float strength, int seed = 7, Vector3 at = {}) {
    GameObject* go = GameObject::Create("Flock");
    go->transform()->SetPosition(at);
    auto* flock = go->AddComponent<SpriteAnimSpawner>();
    flock->density = density;
    flock->strength = strength;
    flock->randomSeed = seed;
    return flock;
  }
};

TEST_F(AmbientTest, DefaultFlockHoldsAboutTwoThousandQuads) {
  auto* flock = GameObject::Create("Flock")->AddComponent<SpriteAnimSpawner>();
  flock->Init();
  const size_t n = flock->positionList.size();
  // Which cells are filled depends on random draws, so only a range is checked. The per-quad
  // arrays must match the quad count exactly, because the movement job walks them by the same
  // index.
  EXPECT_GT(n, 1800u);
  EXPECT_LT(n, 2200u);
  EXPECT_EQ(flock->Quads().size(), n);
  EXPECT_EQ(flock->transformArray.length(), static_cast<int>(n));
  EXPECT_EQ(flock->velocity, std::vector<float>(n, -1.0f));
  EXPECT_EQ(flock->randomNoise, std::vector<Vector3>(n, Vector3{}));
}

TEST_F(AmbientTest, QuadsArePlacedOnTheGridWithTheirYawSpread) {
  SpriteAnimSpawner* flock = MakeFlock(2, 1.0f, 3, {100, 20, -40});
  flock->position = {5, 0, 1};
  flock->offsetRotation = {10, 90, 0};
  flock->randomRotateY = 40;
  flock->scale = 2;
  flock->Init();
  ASSERT_EQ(flock->positionList.size(), 4u);
  // Extents (50, 25, 50): cells at -25 and 0 on x and z, heights within +- 12.5.
  const float xs[] = {-25, -25, 0, 0}, zs[] = {-25, 0, -25, 0};
  // Cells are visited with x outermost and z innermost. For k = 0 the position is x = 100 + 5 - 25
  // = 80 and z = -40 + 1 - 25 = -64: flock position, plus the offset, plus the cell.
  for (size_t k = 0; k < 4; ++k) {
    const auto& info = flock->positionList[k];
    EXPECT_FLOAT_EQ(info.position.x, 100 + 5 + xs[k]);
    EXPECT_FLOAT_EQ(info.position.z, -40 + 1 + zs[k]);
    EXPECT_GE(info.position.y, 20 - 12.5f);
    EXPECT_LE(info.position.y, 20 + 12.5f);
    // The yaw spread runs from -40 to -20 around the base.
    EXPECT_GE(info.rotation.y, 90 - 40.0f);
    EXPECT_LE(info.rotation.y, 90 - 20.0f);
    EXPECT_EQ(info.rotation.x, 10);
    Transform* q = flock->Quads()[k]->transform();
    EXPECT_EQ(q->parent(), flock->transform());
    // The quads are children of the flock, while positionList holds world positions, so the world
    // position is compared here and not the local one.
    EXPECT_NEAR((q->position() - info.position).magnitude(), 0, 1e-4f);
    EXPECT_EQ(q->localScale(), (Vector3{2, 2, 2}));
  }
}

TEST_F(AmbientTest, SameSeedGivesTheSameFlockAndReseedsTheSharedGenerator) {
  auto flockAfter = [&](std::uint64_t noise) {
    // The generator starts from a different state on each call. Equal results therefore show that
    // Init reseeds it from randomSeed, and the extra draw below shows that later users of the
    // generator continue from that seed too.
    Random::InitState(noise);
    SpriteAnimSpawner* flock = MakeFlock(20, 0.3f, 11);
    flock->Init();
    std::vector<Vector3> out;
    for (const auto& p : flock->positionList) out.push_back(p.position);
    out.push_back({Random::Value(), 0, 0});  // what the next user draws
    // The flock is destroyed at once, not at the end of a frame, so nothing of it is left when the
    // lambda runs again.
    Object::DestroyImmediate(flock->gameObject());
    return out;
  };
  auto a = flockAfter(1), b = flockAfter(987654);
  EXPECT_EQ(a, b);
  SpriteAnimSpawner* other = MakeFlock(20, 0.3f, 12);
  other->Init();
  std::vector<Vector3> c;
  for (const auto& p : other->positionList) c.push_back(p.position);
  c.push_back({Random::Value(), 0, 0});
  EXPECT_NE(a, c);
}

TEST(SpriteAnimSpawnerTest, WrapBoxSpansHalfAnExtentEachSide) {
  Bounds box = SpriteAnimSpawner::DefaultSpawnArea();  // extents (50, 25, 50)
  struct Case {
    Vector3 in, out;
  };
  // A coordinate beyond half an extent moves by one whole extent. On x, -25.5 + 50 = 24.5; on y,
  // 12.6 - 25 = -12.4. A point exactly on the border, such as (25, 12.5, 25), stays where it is.
  for (Case c : {Case{{-25, 0, 0}, {-25, 0, 0}}, Case{{-25.5f, 0, 0}, {24.5f, 0, 0}}, Case{{25.5f, 0, 0}, {-24.5f, 0, 0}},
                 Case{{0, 12.6f, 0}, {0, -12.4f, 0}}, Case{{0, -13, 30}, {0, 12, -20}}, Case{{25, 12.5f, 25}, {25, 12.5f, 25}}}) {
    Vector3 got = SpriteAnimSpawner::Wrap(c.in, box);
    EXPECT_NEAR(got.x, c.out.x, 1e-4f);
    EXPECT_NEAR(got.y, c.out.y, 1e-4f);
    EXPECT_NEAR(got.z, c.out.z, 1e-4f);
  }
  // With doubled extents the box reaches from -50 to 50 on x, so -49 is now inside and must not
  // wrap.
  box.extents *= 2;  // boundsScale 2
  EXPECT_EQ(SpriteAnimSpawner::Wrap({-49, 0, 0}, box), (Vector3{-49, 0, 0}));
  // Three quarters of the step is taken, against moveDirection (velocity -1).
  Vector3 d = SpriteAnimSpawner::Drift({0, 0, 0}, {1, 0, 0}, {0, 0.5f, 0}, -1, 0.1f);
  // The noise is added to the direction before scaling: x = 1 x -1 x 0.1 x 0.75 = -0.075, and y =
  // 0.5 x -1 x 0.1 x 0.75 = -0.0375.
  EXPECT_NEAR(d.x, -0.075f, 1e-6f);
  EXPECT_NEAR(d.y, -0.0375f, 1e-6f);
}

TEST_F(AmbientTest, JobOfOneFrameIsCompletedByTheNext) {
  WorkerCountScope workers(2);
  SpriteAnimSpawner* flock = MakeFlock(10, 0.5f);
  flock->moveDirection = {2, 0, 0};
  RunFrames(1);  // start, then the first job is scheduled
  // The first frame only schedules the job, so the quads still stand at their spawn points. Its
  // result shows on the transforms after the second frame.
  ASSERT_TRUE(flock->handle.has_value());
  std::vector<Vector3> before;
  for (auto* q : flock->Quads()) before.push_back(q->transform()->localPosition());
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(before[i], flock->positionList[i].position - flock->transform()->position());
  RunFrames(1);
  // The noise is still zero this early, so the x step depends on moveDirection and velocity alone.
  // The expected value is wrapped because a quad close to the border may cross it in this one
  // step.
  const float step = 2 * -1 * static_cast<float>(kFrame) * 0.75f;
  for (size_t i = 0; i < before.size(); ++i) {
    Vector3 now = flock->Quads()[i]->transform()->localPosition();
    EXPECT_NEAR(now.x, SpriteAnimSpawner::Wrap(before[i] + Vector3{step, 0, 0}, flock->spawnArea).x, 1e-4f);
  }
}

// Runs a firefly flock (moved and billboarded) for a while on the given workers.
std::vector<TransformPose> FlyFlock(int workers) {
  WorkerCountScope scope(workers);
  // Both runs must start from the same frame count and an empty world, since the noise is redrawn
  // on fixed frame numbers. Without the reset the second run would redraw on other ticks and the
  // poses would differ.
  Engine::Reset();
  GameObject* cam = GameObject::Create("CenterEyeAnchor");
  cam->SetTag("MainCamera");
  cam->transform()->SetPosition({3, 4, -30});
  cam->AddComponent<Camera>();
  auto* flock = GameObject::Create("Flock")->AddComponent<SpriteAnimSpawner>();
  flock->density = 40;
  flock->randomSeed = 5;
  // Fireflies turn towards the camera, so this kind covers rotation as well as movement. That is
  // why a tagged main camera is set up first.
  flock->animType = SpriteAnimSpawner::SpriteAnimType::FireFly;
  flock->moveDirection = {3, 1, -2};
  flock->randomX = flock->randomY = flock->randomZ = 4;
  // A smaller wrap box makes more quads cross its border during the 260 frames, so wrapping is
  // part of the comparison.
  flock->boundsScale = 0.5f;
  Engine::TickFrames(260);  // through the noise frames 100, 130, 200 and 260
  std::vector<TransformPose> out;
  // The poses are copied out by value because the reset below destroys the quads.
  for (auto* q : flock->Quads()) out.push_back({q->transform()->localPosition(), q->transform()->localRotation(), q->transform()->localScale()});
  Engine::Reset();
  return out;
}

TEST_F(AmbientTest, ParallelAndSequentialFlocksFlyIdentically) {
  // Zero workers is the sequential run. The poses are compared for exact equality, so the result
  // must not depend on how the quads are shared out among workers. The size check above 100 keeps
  // the comparison from passing on a tiny flock.
  auto sequential = FlyFlock(0);
  auto parallel = FlyFlock(4);
  ASSERT_EQ(sequential.size(), parallel.size());
  ASSERT_GT(sequential.size(), 100u);
  for (size_t i = 0; i < sequential.size(); ++i) EXPECT_EQ(sequential[i], parallel[i]) << "quad " << i;
}

TEST_F(AmbientTest, NoiseIsRedrawnForOneThirdOfTheQuadsOnItsFrames) {
  SpriteAnimSpawner* flock = MakeFlock(6, 1.0f);  // 36 quads
  RunFrames(1);
  // Compares the noise before and after a span of frames and returns the groups (index modulo 3)
  // that changed. It sees only the two ends, so redraws inside one span merge into one set; that
  // is why the frames of interest are stepped singly.
  auto changedGroups = [&](int frames) {
    auto before = flock->randomNoise;
    RunFrames(frames);
    std::set<int> groups;
    for (size_t i = 0; i < before.size(); ++i)
      if (!(before[i] == flock->randomNoise[i])) groups.insert(static_cast<int>(i % 3));
    return groups;
  };
  EXPECT_TRUE(changedGroups(98).empty());                   // frames 2..99
  EXPECT_EQ(changedGroups(1), (std::set<int>{2}));          // frame 100
  EXPECT_TRUE(changedGroups(29).empty());                   // 101..129
  EXPECT_EQ(changedGroups(1), (std::set<int>{0}));          // 130
  // Frame 200 is a multiple of 100 as well, yet only group 1 changes, so the 200 rule wins over
  // the 100 rule. At 1300 the 130 rule wins over it in the same way. A frame redraws one group at
  // most.
  EXPECT_EQ(changedGroups(70), (std::set<int>{1}));         // 131..200: 200 only
  // Stops at frame 1299, so the next single frame is 1300.
  Engine::TickFrames(1300 - 200 - 1, kFrame);
  EXPECT_EQ(changedGroups(1), (std::set<int>{0}));          // 1300: a multiple of 130 and of 100
  for (const auto& n : flock->randomNoise) {
    EXPECT_LE(std::fabs(n.x), 0.5f);
    EXPECT_LE(std::fabs(n.y), 0.5f);
  }
}

TEST_F(AmbientTest, MaterialsByKindAndAnimationFramesSpreadApart) {
  SpriteAnimSpawner* birds = MakeFlock(4, 1.0f);
  birds->animType = SpriteAnimSpawner::SpriteAnimType::BirdSide;
  birds->birdMaterial2 = std::make_shared<Material>("M_BirdSide");
  birds->Init();
  for (auto* q : birds->Quads()) {
    auto* r = q->GetComponent<MeshRenderer>();
    // Birds share the assigned material itself. Butterflies below get a copy each, because every
    // quad needs its own start frame.
    EXPECT_EQ(r->sharedMaterial(), birds->birdMaterial2);
    EXPECT_EQ(r->sharedMesh()->name, "Quad");
  }
  EXPECT_FALSE(birds->isBillboard);

  SpriteAnimSpawner* butterflies = MakeFlock(4, 1.0f);
  butterflies->animType = SpriteAnimSpawner::SpriteAnimType::Butterfly;
  butterflies->butterflyMaterial = std::make_shared<Material>("M_Butterfly");
  butterflies->butterflyMaterial->SetFloat("_Frame", 4);
  butterflies->butterflyMesh = std::make_shared<Mesh>("Butterfly");
  butterflies->Init();
  std::set<float> frames;
  for (auto* q : butterflies->Quads()) {
    auto* r = q->GetComponent<MeshRenderer>();
    EXPECT_EQ(r->sharedMesh(), butterflies->butterflyMesh);
    EXPECT_NE(r->sharedMaterial(), butterflies->butterflyMaterial);  // its own copy
    float f = r->sharedMaterial()->GetFloat("_Frame");
    // The start frame is the material's 4 plus a spread of up to 0.2. The source material must
    // still read 4 afterwards; writing the spread into it would shift every later butterfly.
    EXPECT_GE(f, 4.0f);
    EXPECT_LE(f, 4.2f);
    frames.insert(f);
  }
  EXPECT_GT(frames.size(), 1u);
  EXPECT_EQ(butterflies->butterflyMaterial->GetFloat("_Frame"), 4.0f);

  SpriteAnimSpawner* fireflies = MakeFlock(2, 1.0f);
  fireflies->animType = SpriteAnimSpawner::SpriteAnimType::FireFly;
  fireflies->Init();
  EXPECT_TRUE(fireflies->isBillboard);
  // No firefly material was assigned, and Init must still build the quads with an empty material
  // slot.
  EXPECT_EQ(fireflies->Quads()[0]->GetComponent<MeshRenderer>()->sharedMaterial(), nullptr);
}

TEST_F(AmbientTest, DisablingAFlockCompletesItsJobAndReleasesItsBuffers) {
  WorkerCountScope workers(2);
  SpriteAnimSpawner* flock = MakeFlock(30, 0.5f);
  RunFrames(2);
  ASSERT_TRUE(flock->handle.has_value());
  // The job works on the velocity, noise and transform buffers, so disabling has to complete it
  // before they are released. An empty handle together with empty buffers shows that both have
  // happened.
  flock->SetEnabled(false);
  EXPECT_FALSE(flock->handle.has_value());
  EXPECT_TRUE(flock->velocity.empty());
  EXPECT_TRUE(flock->randomNoise.empty());
  EXPECT_FALSE(flock->transformArray.isCreated());
  flock->SetEnabled(true);
  RunFrames(3);  // enabled again it stays still
  EXPECT_FALSE(flock->handle.has_value());
  // Destroyed with a job in flight.
  SpriteAnimSpawner* other = MakeFlock(30, 0.5f);
  RunFrames(2);
  // Destroy takes effect during the next frame, so this covers the teardown path with a job
  // scheduled and no explicit disable before it.
  Object::Destroy(other->gameObject());
  RunFrames(1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// PickEntry multiplies r by the weight sum S and returns the first entry whose running total
// reaches that value. For weights 1, 2, 1 the totals are 1, 3 and 4: r = 0.26 gives 1.04, past
// entry 0 and inside entry 1, while 0.76 gives 3.04 and lands in entry 2. An empty list gives -1.
TEST(TemplateSpawnerTest, WeightWalkGivesBoundariesToTheEarlierEntry) {
  struct Case {
    std::vector<int> rates;
    float r;
    int entry;
  };
  for (const Case& c : std::vector<Case>{{{1, 2, 1}, 0.0f, 0},
                                         {{1, 2, 1}, 0.25f, 0},  // r x S = 1: the end of entry 0
                                         {{1, 2, 1}, 0.26f, 1},
                                         {{1, 2, 1}, 0.75f, 1},  // 3: the end of entry 1
                                         {{1, 2, 1}, 0.76f, 2},
                                         {{1, 2, 1}, 1.0f, 2},
                                         {{0, 3}, 0.0f, 0},  // a zero weight still owns the point 0
                                         {{0, 3}, 0.1f, 1},
                                         {{}, 0.5f, -1}})
    EXPECT_EQ(TemplateSpawner::PickEntry(c.rates, c.r), c.entry) << c.r;
}

TEST_F(AmbientTest, TemplateSpawnerScattersTemplatesOnTheTargetLayer) {
  GameObject* ground = GameObject::Create("Ground");
  // The box is 1 high and centred at -0.5, so its top face lies at y = 0. The spawner stands at
  // 10, and its points must land on that face with the normal pointing up.
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->size = {300, 1, 300};
  GameObject* go = GameObject::Create("Scatter");
  go->transform()->SetPosition({0, 10, 0});
  auto* spawner = go->AddComponent<TemplateSpawner>();
  spawner->density = 4;
  spawner->strength = 1;
  spawner->randomRotate = true;
  spawner->spawnObjects.push_back({PrefabRef{"templates/PF_ScatterRock"}, 1});
  GameObject::Create("Old", go->transform());
  spawner->Init();
  EXPECT_EQ(go->transform()->childCount(), 0);  // the old scatter is gone at once
  ASSERT_EQ(spawner->positionList.size(), 16u);
  for (const auto& p : spawner->positionList) {
    EXPECT_NEAR(p.position.y, 0, 1e-4f);
    EXPECT_NEAR(p.normal.y, 1, 1e-4f);
    EXPECT_GE(p.rotation.y, 0);
    EXPECT_LE(p.rotation.y, 360);
  }
  // Cells at -25, -12.5, 0, 12.5 along x, each moved by a draw of up to 1.
  EXPECT_GE(spawner->positionList[0].position.x, -25);
  EXPECT_LE(spawner->positionList[0].position.x, -24);
  // Init only works out the positions and clears old children. The clones appear with this
  // separate call, one per position.
  spawner->InstantiateTemplate();
  ASSERT_EQ(go->transform()->childCount(), 16);
  EXPECT_EQ(go->transform()->GetChild(0)->gameObject()->name(), "PF_ScatterRock (Clone)");

  // Ground on another layer takes nothing.
  ground->SetLayer(4);
  // The list is built anew by every Init, so the 16 earlier points must not remain when no ground
  // matches.
  spawner->Init();
  EXPECT_TRUE(spawner->positionList.empty());
}

TEST_F(AmbientTest, LoopMovingGoesBackAndForthWithEasedLegs) {
  struct Case {
    float t, offset;
  };
  // One leg lasts 1 s and covers 2 units. At 2.25 s the third leg is a quarter done; the cosine
  // ease gives (1 - cos 45°) / 2 = 0.1464, so the offset is about 0.29 where a linear move would
  // give 0.5.
  for (Case c : {Case{0, 0}, Case{0.5f, 1}, Case{1, 2}, Case{1.5f, 1}, Case{2, 0}, Case{2.25f, 2 * 0.1464466f}}) {
    EXPECT_NEAR(LoopMoving::OffsetAt(c.t, 1, 2), c.offset, 1e-4f) << c.t;
  }
  GameObject* go = GameObject::Create("Float");
  go->transform()->SetLocalPosition({1, 5, 1});
  auto* mover = go->AddComponent<LoopMoving>();
  mover->MoveAxis = "x";
  mover->MoveTime = 0.5f;
  mover->MoveRange = 3;
  // The offset is added to the starting local position, so x runs from 1 to 1 + 3 = 4 and back,
  // while y keeps its exact value.
  RunFrames(36);  // 0.5 s: the end of the first leg
  EXPECT_NEAR(go->transform()->localPosition().x, 4, 1e-3f);
  RunFrames(36);
  EXPECT_NEAR(go->transform()->localPosition().x, 1, 1e-3f);
  EXPECT_EQ(go->transform()->localPosition().y, 5);

  auto* bad = GameObject::Create("Bad")->AddComponent<LoopMoving>();
  // An unknown axis name is reported in the log and leaves the object where it was.
  bad->MoveAxis = "w";
  RunFrames(2);
  EXPECT_TRUE(log.ContainsSubstring("unknown MoveAxis"));
  EXPECT_EQ(bad->transform()->localPosition(), (Vector3{}));
}

TEST_F(AmbientTest, TailLineColoursTheTrailByMaterialId) {
  GameObject* flyer = GameObject::Create("Flyer");
  auto* trail = flyer->AddComponent<TrailRenderer>();
  auto* tail = flyer->AddComponent<TailLine>();
  for (int i = 0; i < 5; ++i) {
    auto m = std::make_shared<Material>("M_Trail" + std::to_string(i));
    m->SetColorMain(Color{0.1f * i, 0.5f, 1, 1});
    tail->MaterialArray.push_back(m);
  }
  tail->Init(3);
  EXPECT_EQ(trail->sharedMaterial(), tail->MaterialArray[3]);
  // Ids outside 0 to 4 are ignored, so the trail keeps the material from the last valid id.
  tail->Init(5);
  tail->Init(-1);
  EXPECT_EQ(trail->sharedMaterial(), tail->MaterialArray[3]);

  GameObject* broom = GameObject::Create("Broom");
  auto* ps = GameObject::Create("Sparks", broom->transform())->AddComponent<ParticleSystem>();
  GameObject::Create("Body", broom->transform());
  auto* childTrail = GameObject::Create("Trail", broom->transform())->AddComponent<TrailRenderer>();
  auto* particleTail = broom->AddComponent<TailLine>();
  particleTail->MaterialArray = tail->MaterialArray;
  // InitParticle works on the children: it colours the particle system and the trail, and passes
  // over Body, which has neither. Material 2 has red 0.1 x 2 = 0.2. The trail fades from that
  // colour to white, and its alpha is still full halfway and zero at the end.
  particleTail->InitParticle(2);
  const Color c{0.2f, 0.5f, 1, 1};
  EXPECT_EQ(ps->main.startColor.color, c);
  ASSERT_EQ(childTrail->colorGradient.colorKeys().size(), 2u);
  EXPECT_EQ(childTrail->colorGradient.colorKeys()[0].color, c);
  EXPECT_EQ(childTrail->colorGradient.colorKeys()[1].color, Color::white());
  EXPECT_EQ(childTrail->colorGradient.Evaluate(0.5f).a, 1.0f);
  EXPECT_EQ(childTrail->colorGradient.Evaluate(1).a, 0.0f);
  particleTail->InitParticle(9);
  EXPECT_EQ(ps->main.startColor.color, c);

  auto* lonely = GameObject::Create("Lonely")->AddComponent<TailLine>();
  lonely->MaterialArray = tail->MaterialArray;
  // With no particle system or trail below it, the component only writes a log message.
  lonely->InitParticle(0);
  EXPECT_TRUE(log.ContainsSubstring("TailLine"));
}

TEST_F(AmbientTest, ObjectFloatsWithThePlayersHeight) {
  GameObject* player = GameObject::Create("Player");
  player->SetTag("Player");
  GameObject* go = GameObject::Create("Island");
  go->transform()->SetPosition({1, 2, 3});
  auto* f = go->AddComponent<ObjectFloatByPlayerY>();
  f->offsetVec3 = {0, 10, 0};
  struct Case {
    float h, y;
  };
  // The player's height is mapped from 40..150 to 0..1 and clamped, then scales the offset. At 95
  // that is (95 - 40) / 110 = 0.5, so y = 2 + 0.5 x 10 = 7. Below 40 it stays at 2, above 150 at
  // 12.
  for (Case c : {Case{30, 2}, Case{40, 2}, Case{95, 7}, Case{150, 12}, Case{200, 12}}) {
    player->transform()->SetPosition({0, c.h, 0});
    RunFrames(1);
    EXPECT_NEAR(go->transform()->position().y, c.y, 1e-4f) << c.h;
    EXPECT_EQ(f->nowHight, c.h);
  }
  // The base is the starting position and must not move with the object; otherwise the offsets
  // would add up from frame to frame.
  EXPECT_EQ(f->baseVec3, (Vector3{1, 2, 3}));
}

TEST_F(AmbientTest, WarpMarkerHidesItsCubesAndScrollUVMovesItsOwnMaterial) {
  GameObject* marker = GameObject::Create("Warp");
  auto* cube = GameObject::Create("Cube", marker->transform())->AddComponent<MeshRenderer>();
  auto* warp = marker->AddComponent<ObjectWarp>();
  warp->isCubeOff = true;
  warp->meshRenderer.push_back(cube);
  GameObject* keepGo = GameObject::Create("Warp2");
  auto* kept = GameObject::Create("Cube", keepGo->transform())->AddComponent<MeshRenderer>();
  keepGo->AddComponent<ObjectWarp>()->meshRenderer.push_back(kept);

  GameObject* river = GameObject::Create("River");
  auto* renderer = river->AddComponent<MeshRenderer>();
  auto shared = std::make_shared<Material>("M_River");
  renderer->SetSharedMaterial(shared);
  auto* scroll = river->AddComponent<ScrollUV>();
  scroll->ScrollY = -0.25f;
  RunFrames(10);
  EXPECT_FALSE(cube->enabled());
  EXPECT_TRUE(kept->enabled());
  Vector2 off = renderer->material()->GetTextureOffset("_MainTex");
  // The offset is speed times total time, not a sum of steps. ScrollX is left at its default of
  // 0.5. The shared material must stay at zero, since other renderers could be using it.
  EXPECT_FLOAT_EQ(off.x, Time::time() * 0.5f);
  EXPECT_FLOAT_EQ(off.y, Time::time() * -0.25f);
  EXPECT_EQ(shared->GetTextureOffset("_MainTex"), (Vector2{}));
}

TEST(MoveRenderTextureUVTest, StepCountIsCeiledInSinglePrecision) {
  struct Case {
    float duration, update;
    int steps;
  };
  // The count is duration over update, rounded up: 1 / 0.3 = 3.33 gives 4 steps. An update of zero
  // or less gives 0 steps, which avoids dividing by it.
  for (Case c : {Case{10, 0.1f, 100}, Case{0.3f, 0.1f, 3}, Case{1, 0.3f, 4}, Case{0.2f, 0.1f, 2}, Case{0, 0.1f, 0},
                 Case{1, 0, 0}, Case{1, -1, 0}})
    EXPECT_EQ(MoveRenderTextureUV::StepCount(c.duration, c.update), c.steps) << c.duration << " / " << c.update;
  // The same two floats divided in double precision would round up to a fourth step.
  EXPECT_EQ(std::ceil(static_cast<double>(0.3f) / static_cast<double>(0.1f)), 4.0);
}

TEST_F(AmbientTest, TextureSlideStepsWaitsAndRemovesItself) {
  GameObject* go = GameObject::Create("Banner");
  auto* renderer = go->AddComponent<MeshRenderer>();
  auto* slide = go->AddComponent<MoveRenderTextureUV>();
  slide->durationSecond = 0.3f;
  slide->updateSecond = 0.1f;
  slide->startWaitSecond = 0.2f;
  slide->finishWaitSecond = 0.2f;
  slide->finishOffset = {0.6f, -0.3f};
  std::vector<Vector2> seen;
  // Collects each new offset once. The component should take 0.2 + 3 x 0.1 + 0.2 = 0.7 s, so 72
  // frames, one second, are enough, and the loop ends early when it removes itself.
  for (int i = 0; i < 72 && go->GetComponent<MoveRenderTextureUV>(); ++i) {
    RunFrames(1);
    Vector2 o = renderer->material()->GetTextureOffset("_MainTex");
    if (seen.empty() || !(seen.back() == o)) seen.push_back(o);
  }
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], (Vector2{0, 0}));
  // Three steps split the finish offset evenly: (0.2, -0.1), (0.4, -0.2), then exactly (0.6,
  // -0.3).
  EXPECT_NEAR(seen[1].x, 0.2f, 1e-5f);
  EXPECT_NEAR(seen[2].y, -0.2f, 1e-5f);
  EXPECT_EQ(seen[3], (Vector2{0.6f, -0.3f}));
  EXPECT_EQ(go->GetComponent<MoveRenderTextureUV>(), nullptr);  // removed, the object stays
  EXPECT_EQ(renderer->material()->GetTextureOffset("_MainTex"), (Vector2{0.6f, -0.3f}));
}

TEST_F(AmbientTest, LoopingTextureSlideStartsOverFromItsStartOffset) {
  GameObject* go = GameObject::Create("Banner");
  auto* renderer = go->AddComponent<MeshRenderer>();
  // The material gets its offset before the component exists, so the slide picks up (0.5, 0.5) as
  // the value each loop returns to.
  renderer->material()->SetTextureOffset("_MainTex", {0.5f, 0.5f});
  auto* slide = go->AddComponent<MoveRenderTextureUV>();
  slide->IsLoop = true;
  slide->durationSecond = 0.2f;
  slide->updateSecond = 0.1f;
  slide->startWaitSecond = 0.1f;
  slide->finishWaitSecond = 0.1f;
  slide->finishOffset = {1, 0};
  int backToStart = 0;
  Vector2 last = {0.5f, 0.5f};
  for (int i = 0; i < 72 * 2; ++i) {
    RunFrames(1);
    Vector2 o = renderer->material()->GetTextureOffset("_MainTex");
    // Counts only changes back to the start offset, so the waiting frames there count once and the
    // initial wait not at all. A cycle takes about 0.1 + 0.2 + 0.1 = 0.4 s, so two seconds leave
    // room for three returns even with waits rounded to whole frames.
    if (o == Vector2{0.5f, 0.5f} && !(last == o)) ++backToStart;
    last = o;
  }
  EXPECT_GE(backToStart, 3);
  EXPECT_NE(go->GetComponent<MoveRenderTextureUV>(), nullptr);
  EXPECT_EQ(slide->defaultOffset, (Vector2{0.5f, 0.5f}));
}

}  // namespace
