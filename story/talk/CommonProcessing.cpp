/*
 * Stateless helpers that change the object or list handed in, or measure an angle. Those that take
 * objects do nothing, or answer 0, when one is null. Both angle helpers go through one
 * signed-angle routine, so their signs follow the same rule.
 */
#include "story/talk/CommonProcessing.h"

#include <utility>

#include "engine/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Renderer.h"

namespace Talk {
namespace {

constexpr float kBlendSrcAlpha = 5;
constexpr float kBlendOneMinusSrcAlpha = 10;

// Angle gives only the size, so the sign comes from the cross product's y: from (0,0,1) to (1,0,0)
// it is +1, giving 90, and to (-1,0,0) it is -1, giving -90. Height is not flattened out, so a
// target straight above also gives 90.
float SignedAngleAboutUp(engine::Vector3 from, engine::Vector3 to) {
  const float angle = engine::Vector3::Angle(from, to);
  return engine::Vector3::Cross(from, to).y < 0 ? -angle : angle;
}

}  // namespace

void CommonProcessing::ToEnableCollider(engine::GameObject* obj) {
  if (!obj) return;
  if (auto* box = obj->GetComponent<engine::BoxCollider>()) {
    box->SetEnabled(true);
  } else if (auto* mesh = obj->GetComponent<engine::MeshCollider>()) {
    mesh->SetEnabled(true);
  } else if (auto* capsule = obj->GetComponent<engine::CapsuleCollider>()) {
    capsule->SetEnabled(true);
  }
}

void CommonProcessing::ChangeMaterialToFadeMode(engine::GameObject* obj) {
  auto* renderer = obj ? obj->GetComponent<engine::Renderer>() : nullptr;
  if (!renderer) return;
  auto material = renderer->material();
  if (!material) return;
  material->SetFloat("_Mode", 2);
  // These two factors mix the object with what lies behind it: at alpha 0.25 a pixel is a quarter
  // object and three quarters background.
  material->SetInt("_SrcBlend", static_cast<int>(kBlendSrcAlpha));
  material->SetInt("_DstBlend", static_cast<int>(kBlendOneMinusSrcAlpha));
  material->SetInt("_ZWrite", 0);
  material->DisableKeyword("_ALPHATEST_ON");
  material->EnableKeyword("_ALPHABLEND_ON");
  material->DisableKeyword("_ALPHAPREMULTIPLY_ON");
}

float CommonProcessing::TargetAngle(engine::GameObject* self, engine::GameObject* target) {
  if (!self || !target) return 0;
  const engine::Vector3 toTarget = target->transform()->position() - self->transform()->position();
  return SignedAngleAboutUp(self->transform()->forward(), toTarget);
}

float CommonProcessing::ConvertVectorToAngle(engine::Vector3 v) { return SignedAngleAboutUp({1, 0, 0}, v); }

void CommonProcessing::ListShuffle(std::vector<engine::GameObject*>& list) {
  const int count = static_cast<int>(list.size());
  // Drawing from i onwards leaves the places already filled alone, so three objects have 3 * 2 * 1
  // = 6 draws, one for each order.
  for (int i = 0; i < count; ++i) std::swap(list[i], list[engine::Random::Range(i, count)]);
}

}  // namespace Talk
