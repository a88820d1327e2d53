#pragma once
// A renderer in front of the eyes whose material closes the view by a radius ("_Radius":
// 1 fully open, 0 fully closed).
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/render/Renderer.h"

class PlayerScreenWipe : public engine::Component {
 public:
  PlayerScreenWipe();

  engine::Ref<engine::GameObject> focusObject;
  bool OUT = false;
  bool IN = false;
  engine::Ref<engine::Renderer> renderer;
  engine::MaterialPtr wipeMaterial;
  float changeValue = 1.0f;
  bool isUpdateMaterial = false;
  bool isWiping = false;
  int ShaderPropertyID_Radius;

  // Closes the view over `seconds`.
  void WipeOUT(float seconds);
  // Opens it over `seconds`.
  void WipeIN(float seconds);
  void ForceSetWipeValue(float radius);
  void SetWipeCenter(engine::GameObject* target) { focusObject = target; }

  void Awake() override;
  void Update() override;
  void Fields(engine::Archive& ar) override;

 private:
  void WriteRadius(float value);
  void StartWipe(float from, float to, float seconds);
  engine::TweenPtr tween_;
};
