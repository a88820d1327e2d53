/*
 * Drives the water from the player's position in two places: Update sets the plane, material and
 * splash, and a routine started in OnEnable runs the height-map pass at the end of the frame.
 * Start looks up the player and camera once and sets ready_ last, which holds the pass back until
 * the textures exist. Without a player both parts return early and leave everything as it was.
 */
#include "flight/worldfx/WaterController.h"

#include <cmath>

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {
// Floor makes negative input wrap upwards: -0.25 gives 0.75, where cutting off the whole part
// would give -0.25.
float Frac(float a) { return a - std::floor(a); }
}  // namespace

void WaterController::OnEnable() { StartRoutine(EndOfFrameLoop()); }

void WaterController::Start() {
  if (!materialWater)
    if (Transform* plane = transformWaterPlane.get())
      if (auto* r = plane->gameObject()->GetComponent<Renderer>()) materialWater = r->sharedMaterial();
  if (!materialHeightBake) materialHeightBake = std::make_shared<Material>(heightBakeMaterialName);
  // Both maps need the same size and format, because HeightMapPass copies one onto the other.
  const int size = heightMapSize > 0 ? heightMapSize : 256;
  if (!renderTextureHeightMap)
    renderTextureHeightMap = std::make_shared<RenderTexture>(size, size, 0, RenderTextureFormat::ARGBHalf, "HeightMap");
  if (!renderTextureHeightMap_2)
    renderTextureHeightMap_2 =
        std::make_shared<RenderTexture>(size, size, 0, RenderTextureFormat::ARGBHalf, "HeightMap_2");
  // The water level is read once here; moving the object later does not change it.
  waterHeightNum = transform()->position().y;
  if (GameManager* gm = GameInstance::GameManager())
    if (GameObject* rig = gm->PlayerObject.get()) transformPlayerTransform = rig->transform();
  if (Camera* cam = Camera::main()) transformCamera = cam->transform();
  if (!transformPlayerTransform) Debug::LogError("WaterController: no player rig; the water stays still");
  ready_ = true;
}

float WaterController::GetHeightAlpha() const {
  const float y = transformPlayerTransform ? transformPlayerTransform->position().y : 0.0f;
  // With a blend height of 10 and water at 0, a player at y = 5 gives 0.5, and at 10 or higher 0.
  // The sum must stay above zero for the value to fall with height.
  return Mathf::Clamp01(1.0f - y / (maxVertexBlendHeightNum + waterHeightNum));
}

void WaterController::Update() {
  Transform* player = transformPlayerTransform.get();
  if (!player) return;
  const Vector3 p = player->position();

  if (Transform* plane = transformWaterPlane.get()) {
    plane->SetPosition({p.x, waterHeightNum, p.z});
    const float yaw = transformCamera ? transformCamera->eulerAngles().y : 0.0f;
    plane->SetLocalRotation(Quaternion::Euler(0, yaw, 0));
  }

  if (Material* water = materialWater.get()) {
    const Vector3 own = transform()->position();
    water->SetVector(PropPlayerPosition, Vector4{own.x, own.y, own.z, 0});
    water->SetFloat(PropShadowAlpha, GetHeightAlpha() + 0.3f);
    // Zero or negative, with no jump at the limit: for water at 0, a player at y = 1 gives -2, and
    // from 3 upwards it is 0.
    const float strength = p.y < waterHeightNum + 3.0f ? p.y - (waterHeightNum + 3.0f) : 0.0f;
    water->SetFloat(PropHeightStrength, strength);
  }

  int count = 0;
  if (p.x < SplashZoneMaxX) {
    const float c = Mathf::Clamp01((waterHeightNum - p.y + 6.0f) / 5.0f);
    // For water at 0 and a maximum of 60, y = 3.5 gives c = 0.5 and 60 particles; y = 1 or lower
    // gives 120, and 6 or higher none. Cutting to a whole number before doubling keeps the count
    // even.
    count = static_cast<int>(c * static_cast<float>(maxSplashBurstCountNum)) * 2;
  }
  ParticleBurst burst;
  burst.time = 0;
  burst.count = count;
  splashBurstCountNum = count;
  // A count of 0 is passed on too, replacing the last burst, so the splash ends when the player
  // climbs or leaves the zone.
  splashBurstArray = {burst};
  if (ParticleSystem* splash = particleSystemSplash.get()) {
    splash->emission.enabled = true;
    splash->emission.SetBursts(splashBurstArray);
  }
}

void WaterController::HeightMapPass() {
  Transform* player = transformPlayerTransform.get();
  if (!player) return;
  const Vector3 p = player->position();
  if (Material* bake = materialHeightBake.get()) {
    // The scroll repeats every planeSizeNum units, which must not be zero. At x = 25 and size 100,
    // the bake gets 0.25 and the water offset below 0.75, half a texture apart.
    bake->SetFloat(PropU, Frac(-p.x / planeSizeNum - 0.5f));
    bake->SetFloat(PropV, Frac(-p.z / planeSizeNum - 0.5f));
  }
  if (Material* water = materialWater.get())
    water->SetTextureOffset(PropHeightTex, {Frac(-p.x / planeSizeNum), Frac(-p.z / planeSizeNum)});
  // Ping-pong: the bake reads last frame's map and the result becomes this frame's.
  if (renderTextureHeightMap && renderTextureHeightMap_2) {
    Graphics::Blit(renderTextureHeightMap.get(), renderTextureHeightMap_2.get(), materialHeightBake.get());
    // Copying back keeps the newest map in the first texture, so the next bake can read it without
    // swapping the two.
    Graphics::CopyTexture(renderTextureHeightMap_2.get(), renderTextureHeightMap.get());
  }
}

Task<> WaterController::EndOfFrameLoop() {
  for (;;) {
    co_await EndOfFrame{};
    if (ready_) HeightMapPass();
  }
}

void WaterController::Fields(Archive& ar) {
  ar("transformWaterPlane", transformWaterPlane);
  ar("maxVertexBlendHeightNum", maxVertexBlendHeightNum);
  ar("particleSystemSplash", particleSystemSplash);
  ar("planeSizeNum", planeSizeNum);
  ar("maxSplashBurstCountNum", maxSplashBurstCountNum);
  ar("heightBakeMaterialName", heightBakeMaterialName);
  ar("heightMapSize", heightMapSize);
}

ENGINE_REGISTER_COMPONENT(WaterController)
