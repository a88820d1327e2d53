/*
 * Builds small scenes around the water, shadow and wind effects of the flight game, runs engine
 * frames and checks what ends up in materials, particle systems and transforms. Each fixture's
 * SetUp wires one component to its inputs before a frame has run, so the first frame also covers
 * its start-up. A test then moves the player or sets steering values, runs a frame and reads the
 * result. State carries over between frames within a test, so the order of the steps matters. A
 * separate test covers the copy and draw rules of render textures, which the water's height map
 * depends on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "flight/move/MagicBroomMove.h"
#include "flight/worldfx/PlayerShadowMeshManager.h"
#include "flight/worldfx/PlayerWindEffectBender.h"
#include "flight/worldfx/WaterController.h"
#include "support/EngineFixture.h"
#include "support/core/IdleManagers.h"

using namespace engine;

namespace {

class WaterTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    gm = testing_support::IdleGameManager();  // only its player rig is read
    rig = GameObject::Create("PF_PlayerRig");
    gm->PlayerObject = rig;

    GameObject* cam = GameObject::Create("CenterEyeAnchor");
    cam->SetTag("MainCamera");
    // The pitch of 20 is there to be dropped: the plane may take only the yaw of 30 from the
    // camera.
    cam->transform()->SetEulerAngles({20, 30, 0});
    cam->AddComponent<Camera>();

    plane = GameObject::Create("WaterPlane");
    planeMaterial = std::make_shared<Material>("M_Water");
    plane->AddComponent<MeshRenderer>()->SetSharedMaterial(planeMaterial);
    splash = GameObject::Create("Splash")->AddComponent<ParticleSystem>();

    GameObject* go = GameObject::Create("WaterController");
    // The x and z differ from the player positions used below, so a mix-up of the two transforms
    // shows.
    go->transform()->SetPosition({3, kWater, -7});
    water = go->AddComponent<WaterController>();
    water->transformWaterPlane = plane->transform();
    water->particleSystemSplash = splash;
  }
  void TearDown() override {
    GameInstance::Clear();
    EngineFixture::TearDown();
  }
  // One frame with the player at (x, water + above, z).
  void FlyAt(float x, float above, float z = 0) {
    // The height is given relative to the water, so above = -1.5 puts the player at y = 8.5, under
    // the surface.
    rig->transform()->SetPosition({x, kWater + above, z});
    RunFrames(1);
  }

  static constexpr float kWater = 10;
  GameManager* gm = nullptr;
  GameObject* rig = nullptr;
  GameObject* plane = nullptr;
  MaterialPtr planeMaterial;
  ParticleSystem* splash = nullptr;
  WaterController* water = nullptr;
};

TEST_F(WaterTest, HeightStrengthAndShadowAlphaFollowThePlayersHeight) {
  struct Case {
    float above, strength;
  };
  // The expected strength is min(0, above - 3): nothing from 3 upwards, then one unit down for
  // each unit lower, so 2 gives -1 and -1.5 gives -4.5.
  for (Case c : {Case{5, 0}, Case{3, 0}, Case{2, -1}, Case{0, -3}, Case{-1.5f, -4.5f}}) {
    FlyAt(0, c.above);
    EXPECT_FLOAT_EQ(planeMaterial->GetFloat("_Height_Strengh"), c.strength) << c.above;
    const float y = kWater + c.above;
    // The alpha uses the world height, not the height above the water. At above = 5, y is 15 and
    // the alpha is 1 - 15/20 = 0.25, so the shader gets 0.55.
    const float alpha = Mathf::Clamp01(1.0f - y / (10.0f + kWater));
    EXPECT_FLOAT_EQ(water->GetHeightAlpha(), alpha);
    EXPECT_FLOAT_EQ(planeMaterial->GetFloat("_ShadowAlpha"), alpha + 0.3f);
  }
  // Continuous at 3 above the water.
  FlyAt(0, 2.999f);
  EXPECT_NEAR(planeMaterial->GetFloat("_Height_Strengh"), -0.001f, 1e-4f);
  // High above, the alpha bottoms out at 0 and the shader value at 0.3.
  FlyAt(0, 100);
  // Here y is 110 and 1 - 110/20 is -4.5, which clamps to 0 before the 0.3 is added.
  EXPECT_FLOAT_EQ(planeMaterial->GetFloat("_ShadowAlpha"), 0.3f);
  // The vector is the controller's own position from SetUp with w = 0; the player is at (0, 110,
  // 0) in this frame.
  EXPECT_EQ(planeMaterial->GetVector("_PlayerPosition"), (Vector4{3, kWater, -7, 0}));
}

TEST_F(WaterTest, SplashBurstsOnlyInTheSplashZoneAndGrowAsThePlayerSkimsTheWater) {
  struct Case {
    float x, above;
    int count;
  };
  // Inside the zone the count follows (6 - above) * 24, held between 0 and 120: 5 gives 24, 3.5
  // gives 60, and 1 or lower gives 120. The zone lies on the negative x side; x = -1100 is already
  // outside it, where the count is 0 at every height tried.
  for (Case c : {Case{-1200, 6, 0}, Case{-1200, 5, 24}, Case{-1200, 3.5f, 60}, Case{-1200, 1, 120},
                 Case{-1200, 0.5f, 120}, Case{-1200, -4, 120}, Case{-1100, 0.5f, 0}, Case{-1099, -2, 0},
                 Case{500, 1, 0}}) {
    FlyAt(c.x, c.above);
    EXPECT_EQ(water->splashBurstCountNum, c.count) << c.x << " " << c.above;
    // The case list runs on one particle system, so a count of 1 in each frame shows that the
    // burst is replaced and not added to the earlier ones.
    ASSERT_EQ(splash->emission.burstCount(), 1);
    EXPECT_EQ(splash->emission.GetBurst(0).count, c.count);
    EXPECT_EQ(splash->emission.GetBurst(0).time, 0.0f);
    // Emission stays on even when the count is 0; the empty burst alone keeps the splash from
    // showing.
    EXPECT_TRUE(splash->emission.enabled);
    ASSERT_EQ(water->splashBurstArray.size(), 1u);
    EXPECT_EQ(water->splashBurstArray[0].count, c.count);
  }
}

TEST_F(WaterTest, PlaneFollowsThePlayerAtWaterHeightTurnedToTheCameraYaw) {
  FlyAt(40, 7, -12);
  EXPECT_EQ(plane->transform()->position(), (Vector3{40, kWater, -12}));
  Vector3 e = plane->transform()->localEulerAngles();
  EXPECT_NEAR(e.x, 0, 1e-3f);
  EXPECT_NEAR(e.y, 30, 1e-3f);
  EXPECT_NEAR(e.z, 0, 1e-3f);
  // The water's height was fixed at start.
  water->transform()->SetPosition({0, 50, 0});
  // The controller now stands at y = 50, yet the plane has to come out at kWater.
  FlyAt(1, 1, 1);
  EXPECT_EQ(plane->transform()->position(), (Vector3{1, kWater, 1}));
}

TEST_F(WaterTest, HeightMapIsBakedFromLastFramesMapAndScrollsWithThePlayer) {
  // A reference to the member, bound before the first frame, so it shows the map the controller
  // holds at each later check.
  auto& hm = water->renderTextureHeightMap;
  FlyAt(130, 5, -20);
  ASSERT_TRUE(hm && water->renderTextureHeightMap_2);
  EXPECT_NEAR(water->materialHeightBake->GetFloat("_U"), 0.2f, 1e-5f);  // frac(-1.3 - 0.5)
  EXPECT_NEAR(water->materialHeightBake->GetFloat("_V"), 0.7f, 1e-5f);  // frac(0.2 - 0.5)
  Vector2 offset = planeMaterial->GetTextureOffset("_HeightTex");
  // The offset is frac(-x/100), frac(-z/100): -1.3 gives 0.7 and 0.2 stays 0.2. The bake
  // coordinates above are the same values shifted by half a tile.
  EXPECT_NEAR(offset.x, 0.7f, 1e-5f);
  EXPECT_NEAR(offset.y, 0.2f, 1e-5f);

  // The id has to be read before the next frame runs, because that frame bakes new content into
  // the map.
  long long previous = hm->content().id;
  for (int frame = 0; frame < 3; ++frame) {
    FlyAt(130 + 10.0f * frame, 5, -20);
    // Each frame draws from the height map into the second texture and then copies the result
    // back. The copy carries the content id along, which is how the test can follow the chain from
    // frame to frame.
    const TextureContent& baked = water->renderTextureHeightMap_2->content();
    EXPECT_EQ(baked.sourceId, previous);           // drawn from last frame's map
    EXPECT_EQ(hm->content().id, baked.id);          // and copied back
    ASSERT_TRUE(baked.material);
    // The content keeps the material it was drawn with, so the scroll value used for the bake can
    // be compared with the controller's current one.
    EXPECT_NEAR(baked.material->GetFloat("_U"), water->materialHeightBake->GetFloat("_U"), 1e-7f);
    previous = hm->content().id;
  }
}

TEST_F(WaterTest, WithoutAPlayerRigTheWaterStaysStill) {
  // The rig is taken away before the first frame, so the controller starts without it. It must log
  // this and neither splash nor bake: a content id of 0 means nothing was drawn into the map.
  gm->PlayerObject.reset();
  RunFrames(2);
  EXPECT_TRUE(log.ContainsSubstring("WaterController: no player rig"));
  EXPECT_EQ(water->splashBurstCountNum, 0);
  EXPECT_EQ(water->renderTextureHeightMap->content().id, 0);
}

TEST(RenderTextureTest, CopyNeedsTheSameSizeAndFormat) {
  LogCapture log;
  RenderTexture a(64, 64, 0, RenderTextureFormat::ARGBHalf, "A"), b(64, 64, 0, RenderTextureFormat::ARGBHalf, "B");
  RenderTexture small(32, 64, 0, RenderTextureFormat::ARGBHalf, "Small"), other(64, 64, 0, RenderTextureFormat::RFloat, "Other");
  // Drawing without a source texture still counts as new content: the target gets its own id and a
  // sourceId of 0.
  Graphics::Blit(static_cast<const RenderTexture*>(nullptr), &a);
  EXPECT_NE(a.content().id, 0);
  EXPECT_EQ(a.content().sourceId, 0);
  EXPECT_TRUE(Graphics::CopyTexture(&a, &b));
  EXPECT_EQ(b.content().id, a.content().id);
  // One refusal for a different width, one for a different format at equal size. A refused copy
  // returns false, logs one error and leaves the target's content alone.
  EXPECT_FALSE(Graphics::CopyTexture(&a, &small));
  EXPECT_FALSE(Graphics::CopyTexture(&a, &other));
  EXPECT_EQ(small.content().id, 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  // A draw without a target is an error too, the third in this log.
  Graphics::Blit(&a, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

class ShadowTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    player = GameObject::Create("Player");
    player->SetTag("Player");
    GameObject* ground = GameObject::Create("Ground");
    // A box 1 high centred at -0.5 has its top at y = 0, so with a vertical sun the player's
    // height is also the length of the ray to the ground.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
    sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({90, 0, 0});  // straight down
    sun->AddComponent<Light>();
    GameObject* blob = GameObject::Create("Shadow");
    sprite = blob->AddComponent<SpriteRenderer>();
    shadow = GameObject::Create("PlayerShadowMeshManager")->AddComponent<PlayerShadowMeshManager>();
    shadow->shadowMeshTr = blob->transform();
    // The fade works on squared distances, so 20 becomes the 400 that the tests divide by.
    shadow->maxDistance = 20;
  }
  void At(float height) {
    player->transform()->SetPosition({2, height, -3});
    RunFrames(1);
  }
  Vector3 Scale() { return shadow->shadowMeshTr->localScale(); }

  GameObject* player = nullptr;
  GameObject* sun = nullptr;
  SpriteRenderer* sprite = nullptr;
  PlayerShadowMeshManager* shadow = nullptr;
};

TEST_F(ShadowTest, FadesAndWidensWithTheDistanceToTheGround) {
  At(10);  // the first frame has no direction yet: hidden
  EXPECT_EQ(Scale(), (Vector3{0, 0, 0}));
  EXPECT_EQ(shadow->sqrMaxDistance, 400.0f);
  EXPECT_EQ(shadow->playerTr.get(), player->transform());

  struct Case {
    float height, alpha, scale;
  };
  // With c = height² / 400, the alpha is 0.8 - c and the scale is 5c but at least 1. Height 10
  // gives c = 0.25, alpha 0.55 and scale 1.25; height 2 gives c = 0.01 and the scale stays at 1.
  // At 19 the alpha is -0.1025, as it is not clamped at 0.
  for (Case c : {Case{2, 0.8f - 0.01f, 1}, Case{10, 0.55f, 1.25f}, Case{16, 0.8f - 0.64f, 3.2f},
                 Case{19, 0.8f - 0.9025f, 4.5125f}}) {
    At(c.height);
    EXPECT_NEAR(sprite->color.a, c.alpha, 1e-5f) << c.height;
    EXPECT_EQ(sprite->color.r, 0.0f);
    EXPECT_NEAR(Scale().x, c.scale, 1e-5f) << c.height;
    EXPECT_EQ(Scale().x, Scale().z);
    Vector3 p = shadow->shadowMeshTr->position();
    EXPECT_NEAR(p.x, 2, 1e-4f);
    EXPECT_NEAR(p.y, 0, 1e-4f);
    EXPECT_NEAR(p.z, -3, 1e-4f);
  }
  // The alpha reaches 0 at c = 0.8, about 0.89 of the ray's length.
  At(std::sqrt(0.8f) * 20.0f);
  EXPECT_NEAR(sprite->color.a, 0.0f, 1e-5f);
  EXPECT_NEAR(Scale().x, 4.0f, 1e-4f);
}

TEST_F(ShadowTest, AMissHidesTheShadowUntilTheNextHit) {
  // The first frame only finds the light's direction; the second one casts the ray and shows the
  // shadow.
  At(10);
  At(10);
  EXPECT_NEAR(Scale().x, 1.25f, 1e-5f);
  At(25);  // beyond the ray
  EXPECT_EQ(Scale(), (Vector3{0, 0, 0}));
  At(30);
  EXPECT_EQ(Scale(), (Vector3{0, 0, 0}));
  // A hit after two misses brings the shadow back with its normal size; 5 * 16/400 is 0.2, so the
  // lower bound of 1 applies.
  At(4);
  EXPECT_NEAR(Scale().x, 1.0f, 1e-5f);
}

TEST_F(ShadowTest, WithoutALightTheRayGoesDownDiagonally) {
  // The sun goes before the first frame, so the manager finds no light when it starts and falls
  // back to a fixed direction.
  Object::DestroyImmediate(sun);
  At(10);
  EXPECT_EQ(shadow->sunLightDir, (Vector3{1, -1, 1}));
  At(10);
  Vector3 p = shadow->shadowMeshTr->position();
  // From (2, 10, -3) along (1, -1, 1) the ray reaches the ground after 10 units on each axis, at
  // (12, 0, 7).
  EXPECT_NEAR(p.x, 12, 1e-3f);
  EXPECT_NEAR(p.y, 0, 1e-3f);
  EXPECT_NEAR(p.z, 7, 1e-3f);
  // 300 squared units of 400: alpha 0.8 - 0.75.
  EXPECT_NEAR(sprite->color.a, 0.05f, 1e-4f);
}

class WindTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject* player = GameObject::Create("Player");
    player->SetTag("Player");
    broom = player->AddComponent<MagicBroomMove>();
    broom->SetEnabled(false);  // only its steering values are read
    pivot = GameObject::Create("EffectPivot");
    // Fills the four members through their addresses, as children of the pivot, so that moving the
    // pivot carries the effects along.
    for (auto** ps : {&low, &mid, &high, &dash}) *ps = GameObject::Create("Wind", pivot->transform())->AddComponent<ParticleSystem>();
    bender = GameObject::Create("PlayerWindEffectBender")->AddComponent<PlayerWindEffectBender>();
    bender->Low = low;
    bender->Mid = mid;
    bender->High = high;
    bender->Dash = dash;
    bender->EffectPivot = pivot;
  }
  MagicBroomMove* broom = nullptr;
  GameObject* pivot = nullptr;
  ParticleSystem *low = nullptr, *mid = nullptr, *high = nullptr, *dash = nullptr;
  PlayerWindEffectBender* bender = nullptr;
};

TEST_F(WindTest, BendFollowsTheTurnAndBendsThePivotAndParticles) {
  struct Case {
    float z, steer, rate;
  };
  // The rate is smoothedZ, capped at 0.8, times the sign of the steering value. The size of the
  // steering plays no part: 1.2 with 0.3 gives 0.8, and -0.3 with -1 gives 0.3.
  for (Case c : {Case{0.5f, 1, 0.5f}, Case{1.2f, 0.3f, 0.8f}, Case{0.4f, -0.2f, -0.4f}, Case{-0.3f, 1, -0.3f},
                 Case{-0.3f, -1, 0.3f}}) {
    broom->smoothedZ = c.z;
    broom->rotationSensitivityPoint = c.steer;
    RunFrames(1);
    EXPECT_FLOAT_EQ(bender->YawBendRate, c.rate) << c.z << " " << c.steer;
    EXPECT_EQ(pivot->transform()->localPosition(), (Vector3{-0.6f * c.rate, 0, 3}));
    // DeltaAngle brings the yaw into a signed range; an angle of -5 degrees may be read back as
    // 355.
    EXPECT_NEAR(Mathf::DeltaAngle(0, pivot->transform()->localEulerAngles().y), -10.0f * c.rate, 1e-3f);
    for (ParticleSystem* ps : {low, mid, high, dash}) EXPECT_FLOAT_EQ(ps->velocityOverLifetime.orbitalY.constant, c.rate);
  }
  // SetUp does not assign the broom, so the bender has to find it by itself.
  EXPECT_EQ(bender->magicBroomMove.get(), broom);
}

TEST_F(WindTest, StraightFlightDecaysTheBendAndFlickersAroundZero) {
  broom->smoothedZ = 0.5f;
  broom->rotationSensitivityPoint = 1;
  RunFrames(1);
  broom->smoothedZ = 0;
  RunFrames(1);
  const float dt = static_cast<float>(kFrame);
  EXPECT_FLOAT_EQ(bender->YawBendRate, 0.5f - dt);

  // Each frame steps by dt towards zero, and a rate of exactly 0 is stepped upwards. From 0 it
  // therefore goes to dt, back to 0, and so on.
  bender->YawBendRate = 0;
  std::vector<float> rates;
  for (int i = 0; i < 4; ++i) {
    RunFrames(1);
    rates.push_back(bender->YawBendRate);
  }
  EXPECT_FLOAT_EQ(rates[0], dt);
  EXPECT_FLOAT_EQ(rates[1], 0);
  EXPECT_FLOAT_EQ(rates[2], dt);
  EXPECT_FLOAT_EQ(rates[3], 0);

  // A wind effect that is gone is skipped.
  Object::DestroyImmediate(dash->gameObject());
  // With one of the four effects destroyed, the others must still get the new rate and no error
  // may be logged.
  broom->smoothedZ = 0.6f;
  RunFrames(1);
  EXPECT_FLOAT_EQ(high->velocityOverLifetime.orbitalY.constant, 0.6f);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
