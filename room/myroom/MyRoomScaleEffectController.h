#pragma once
// The room's shader effect while a room object is open: the room model's materials fade to
// the effect and the room's menu objects shrink away; closing brings both back.
#include <memory>
#include <string>
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/input/Keyboard.h"
#include "engine/render/PostProcess.h"
#include "engine/render/Renderer.h"

class MyRoomScaleEffectController : public engine::Component {
 public:
  struct ShaderPropertyID {
    static constexpr const char* Keyword = "MyRoomScaleEffect_ON";
    static constexpr const char* ScaleEffectValue = "_MyRoomScaleEffectValue";
    static constexpr const char* TransitionEffectValue = "_MyRoomTransitionEffectValue";
    static constexpr const char* HighlightColorPower = "_HighlightColorPower";
    static constexpr const char* EffectTexture = "_MyRoomEffect_Texture";
    static constexpr const char* EffectColor = "_MyRoomEffectColor";
  };
  static constexpr const char* RoomModelName = "PF_MyRoomModel";
  static constexpr const char* OldRoomModelName = "OLD_MyRoomModel";

  // Designers' data.
  std::string effectTexture;  // texture name
  engine::Color effectColor = engine::Color::white();
  std::vector<engine::Ref<engine::Transform>> menuObjectArray;

  // Run-time state.
  std::vector<engine::Ref<engine::Renderer>> meshRenderers;
  bool hasMeshRenderers = false;
  std::vector<engine::Vector3> scaleCacheArray;
  engine::Ref<engine::PostProcessVolume> postProcessVolume;

  void Init();
  void EnableScaleEffect();
  void DisableScaleEffect();
  void ResetScaleEffect();
  void InitScaleEffectSetting(engine::GameObject* myRoomModel);
  void Start() override;
  // Development builds: P plays the open effect, O the close effect.
  void Update() override;

  void Fields(engine::Archive& ar) override;

 private:
  // Each shared material of the driven renderers, once.
  std::vector<engine::MaterialPtr> Materials() const;
  void SetFloat(const char* property, float value);
  engine::KeyClaim enableKey_, disableKey_;
};
