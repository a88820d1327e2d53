/*
 * Plays the room's scale effect by animating shader values on the room model's shared materials,
 * while the menu objects shrink or grow back and the post-process volume is switched off or on.
 * Init has to run first: it collects the renderers, menu scales and volume that the other methods
 * use. Enable and Disable are opposite tweens, and ResetScaleEffect puts the normal look back at
 * once.
 */
#include "room/myroom/MyRoomScaleEffectController.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/Find.h"
#include "engine/Registry.h"
#include "room/myroom/RoomTweens.h"

namespace {
constexpr float kScaleSeconds = 0.5f;
constexpr float kTransitionInSeconds = 0.2f;
constexpr float kTransitionOutSeconds = 0.3f;
constexpr float kMenuSeconds = 0.3f;
}  // namespace

void MyRoomScaleEffectController::Init() {
  InitScaleEffectSetting(engine::GameObject::Find(RoomModelName));
  InitScaleEffectSetting(engine::GameObject::Find(OldRoomModelName));
  scaleCacheArray.clear();
  // Scales are cached before the reset below writes them back, so Init must run while the menu has
  // its normal size. A null entry still gets a placeholder, which keeps both arrays matched by
  // index.
  for (auto& t : menuObjectArray) scaleCacheArray.push_back(t ? t->localScale() : engine::Vector3(1, 1, 1));
  // The room's own volume; the instance scene carries one too.
  postProcessVolume = {};
  // If several volumes share this object's scene, the last one found is kept; a volume from
  // elsewhere is used only when there is none.
  for (auto* v : engine::FindObjectsOfType<engine::PostProcessVolume>())
    if (v->gameObject()->scene() == gameObject()->scene()) postProcessVolume = v;
  if (!postProcessVolume) postProcessVolume = engine::FindObjectOfType<engine::PostProcessVolume>();
  ResetScaleEffect();
}

void MyRoomScaleEffectController::InitScaleEffectSetting(engine::GameObject* myRoomModel) {
  // A missing model returns before the list is cleared, so renderers collected by an earlier call
  // stay in use.
  if (!myRoomModel) return;
  meshRenderers.clear();
  for (auto* r : myRoomModel->GetComponentsInChildren<engine::MeshRenderer>(true)) meshRenderers.push_back(r);
  // This flag opens the gate in EnableScaleEffect, DisableScaleEffect and Update; until a model
  // has been found they do nothing.
  hasMeshRenderers = true;
  // A single texture object is made from effectTexture and shared by all the materials.
  auto texture = std::make_shared<engine::Texture>(effectTexture);
  for (auto& m : Materials()) {
    m->EnableKeyword(ShaderPropertyID::Keyword);
    m->SetTexture(ShaderPropertyID::EffectTexture, texture);
    m->SetTextureOffset(ShaderPropertyID::EffectTexture, {2, 2});
    m->SetColor(ShaderPropertyID::EffectColor, effectColor);
  }
}

std::vector<engine::MaterialPtr> MyRoomScaleEffectController::Materials() const {
  std::vector<engine::MaterialPtr> out;
  for (auto& r : meshRenderers) {
    if (!r) continue;
    engine::MaterialPtr m = r->sharedMaterial();
    // Renderers often share a material, so each one is listed once: three renderers using
    // materials A, A and B give A and B. The list is rebuilt on each call and follows later
    // material changes.
    if (m && std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
  }
  return out;
}

void MyRoomScaleEffectController::SetFloat(const char* property, float value) {
  for (auto& m : Materials()) m->SetFloat(property, value);
}

void MyRoomScaleEffectController::ResetScaleEffect() {
  // Resting values: volume at full weight, both effect values at 0 and highlight power at 1.
  // DisableScaleEffect ends on the same values.
  if (auto* v = postProcessVolume.get()) v->weight = 1;
  if (hasMeshRenderers) {
    SetFloat(ShaderPropertyID::ScaleEffectValue, 0);
    SetFloat(ShaderPropertyID::TransitionEffectValue, 0);
    SetFloat(ShaderPropertyID::HighlightColorPower, 1);
  }
  // Both sizes are checked because before Init the cache is empty, and then no scale is touched.
  for (size_t i = 0; i < menuObjectArray.size() && i < scaleCacheArray.size(); ++i) {
    if (auto* t = menuObjectArray[i].get()) {
      t->gameObject()->SetActive(true);
      t->SetLocalScale(scaleCacheArray[i]);
    }
  }
}

void MyRoomScaleEffectController::Start() {
  if (!engine::Application::IsDebugBuild()) return;
  enableKey_ = engine::Keyboard::Claim(engine::KeyCode::P);
  disableKey_ = engine::Keyboard::Claim(engine::KeyCode::O);
}

void MyRoomScaleEffectController::Update() {
  if (!engine::Application::IsDebugBuild() || !hasMeshRenderers) return;
  if (engine::Keyboard::GetKeyDown(engine::KeyCode::P)) EnableScaleEffect();
  if (engine::Keyboard::GetKeyDown(engine::KeyCode::O)) DisableScaleEffect();
}

void MyRoomScaleEffectController::EnableScaleEffect() {
  if (!hasMeshRenderers) return;
  // The volume and the highlight power change at once, while the two effect values are tweened.
  if (auto* v = postProcessVolume.get()) v->weight = 0;
  SetFloat(ShaderPropertyID::HighlightColorPower, 0);
  roomtweens::Value(0, 1, kScaleSeconds, [this](float v) { SetFloat(ShaderPropertyID::ScaleEffectValue, v); }, this);
  // The transition value rises for 0.2 s and then falls for 0.3 s, so the pulse lasts 0.5 s, about
  // as long as the scale tween. The falling half starts from the completion callback because both
  // halves drive the same property.
  roomtweens::Value(0, 1, kTransitionInSeconds, [this](float v) { SetFloat(ShaderPropertyID::TransitionEffectValue, v); },
                    this)
      ->OnComplete([this] {
        roomtweens::Value(1, 0, kTransitionOutSeconds,
                          [this](float v) { SetFloat(ShaderPropertyID::TransitionEffectValue, v); }, this);
      });
  for (auto& t : menuObjectArray)
    if (t) roomtweens::LocalScale(t.get(), {0, 0, 0}, kMenuSeconds);
}

void MyRoomScaleEffectController::DisableScaleEffect() {
  if (!hasMeshRenderers) return;
  if (auto* v = postProcessVolume.get()) v->weight = 1;
  roomtweens::Value(1, 0, kScaleSeconds,
                    [this](float v) {
                      SetFloat(ShaderPropertyID::ScaleEffectValue, v);
                      SetFloat(ShaderPropertyID::TransitionEffectValue, v);
                      // One tween drives all three values, with the highlight running the opposite
                      // way: when v is 0.25 the highlight power is 0.75, and at the end v is 0 and
                      // the power is 1.
                      SetFloat(ShaderPropertyID::HighlightColorPower, 1 - v);
                    },
                    this);
  for (size_t i = 0; i < menuObjectArray.size() && i < scaleCacheArray.size(); ++i) {
    if (auto* t = menuObjectArray[i].get()) {
      // Activated before the tween so that an object hidden in the meantime is visible as it grows
      // back to its cached scale.
      t->gameObject()->SetActive(true);
      roomtweens::LocalScale(t, scaleCacheArray[i], kMenuSeconds);
    }
  }
}

void MyRoomScaleEffectController::Fields(engine::Archive& ar) {
  // Only the designers' data is archived; the renderers, cached scales and volume are found again
  // by Init.
  ar("effectTexture", effectTexture);
  ar("effectColor", effectColor);
  ar("menuObjectArray", menuObjectArray);
}

ENGINE_REGISTER_COMPONENT(MyRoomScaleEffectController)
