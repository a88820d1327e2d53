#pragma once
// The switch between the room's four lighting scenes: changing the lighting reloads the whole
// room with the other lighting scene.
#include <vector>

#include "core/types/SceneTypes.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/input/Keyboard.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"

#define MY_ROOM_LIGHTING_TYPE_MEMBERS(X) X(Morning, 0) X(Noon, 1) X(Sunset, 2) X(Night, 3) X(Count, 4)

class MyRoomLightingManager : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(LightingType, int, MY_ROOM_LIGHTING_TYPE_MEMBERS)
  static constexpr const char* SelfLitIntensityProperty = "_SelfLitIntensity";

  std::vector<engine::Ref<engine::Light>> lights;
  // The lamps' renderer; its shared material is the lamp material.
  engine::Ref<engine::Renderer> lampLight;
  LightingType currentLightingType = LightingType::Morning;

  // The lighting scene of a type; None for Count and any other value.
  static SC_SceneType SceneOf(LightingType type);
  void ChangeLighting(LightingType type);
  void ResetLighting();
  void Start() override;
  // Development builds: N steps to the next lighting (from the field, not from the scene loaded).
  void Update() override;
  engine::MaterialPtr lampLightMaterial() const { return lampLight ? lampLight->sharedMaterial() : nullptr; }

  void Fields(engine::Archive& ar) override {
    ar("lights", lights);
    ar("lampLight", lampLight);
    ar("currentLightingType", currentLightingType);
  }

 private:
  engine::KeyClaim debugKey_;
};

ENGINE_ENUM_TABLE(MyRoomLightingManager::LightingType, MY_ROOM_LIGHTING_TYPE_MEMBERS)
