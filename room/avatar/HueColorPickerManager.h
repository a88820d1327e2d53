#pragma once
// The hair colour square: while the dominant trigger is held on it, the selector follows the
// pointer; across is saturation, up is brightness, and the hue comes from the bar beside it.
#include <functional>
#include <map>
#include <string>

#include "core/state/InputManager.h"
#include "core/ui/UIRaycaster.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/render/Renderer.h"

class ColorPickerSlider;

class HueColorPickerManager : public engine::Component {
 public:
  static constexpr const char* HueValue = "_HueValue";
  static constexpr float SelectorDepth = -0.0001f;

  // Hue as a fraction of a turn; h, s and v need not lie within 0 to 1, the result is
  // clamped channel by channel (a hue above one turn gives black).
  static engine::Color HSVToRGB(float h, float s, float v, float alpha = 1.0f);

  float value_Hue = 0, value_Saturation = 0, value_Brightness = 0;
  engine::Color selectedColor = engine::Color::black();
  engine::Ref<engine::Transform> colorPickerTr;
  engine::Ref<engine::Transform> selectorTr;
  // The square's renderer, whose material takes "_HueValue".
  engine::Ref<engine::Renderer> pickerRenderer;
  engine::Ref<ColorPickerSlider> colorPickerSlider;
  std::string colorPickerScreen = "ColorPickerScreen";
  std::map<std::string, std::function<void()>> dicAction;
  engine::Vector3 hitPointInPickerScreen;
  engine::Ref<UIRaycaster> dominantRayCaster;
  engine::Ref<InputManager> inputManager;

  void Init();
  void IsStayColorPickerScreen();
  void SetSelecterPosition();
  void UpdateHueValue(float hue);
  void UpdateSelectedColor();
  engine::Color GetSelectedColor() const { return selectedColor; }
  engine::Material* pickerMaterial();

  void Start() override;
  void Fields(engine::Archive& ar) override;
};
