#pragma once
// The vertical hue bar: while the dominant trigger is held on it, the handle follows the
// pointer's height and the hue goes from 0 at the bar's bottom edge to 1 at its top edge.
// The component sits at the bar's centre; the handle's parent is unscaled and upright.
#include <functional>
#include <map>
#include <string>

#include "core/state/InputManager.h"
#include "core/ui/BaseControl.h"
#include "core/ui/UIRaycaster.h"
#include "engine/Archive.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureSprite.h"

class HueColorPickerManager;

class ColorPickerSlider : public BaseControl {
 public:
  static constexpr float HandleStartY = -0.46f;

  float hueValue = 0;
  float NormalizedValue = 0;
  float MaxExtent = 0;
  engine::Vector3 handlerLocalPosition;
  engine::Ref<engine::Transform> spectramColorTr;
  engine::Ref<engine::Transform> spectramHandlerTr;
  engine::Ref<HueColorPickerManager> hueColorPickerManager;
  std::string spectrumColorScreen = "SpectrumColor";
  std::map<std::string, std::function<void()>> dicAction;
  engine::Ref<UIRaycaster> dominantRayCaster;
  engine::Ref<InputManager> inputManager;

  void Init();
  void IsStaySpectrumScreen();
  void SetHandlerPosition();
  void Refresh() override;
  // Pixels of the sprite's rect per world unit of its width.
  static float CalculatePixelUnits(const engine::TextureSprite& sprite);

  void Start() override;
  void Fields(engine::Archive& ar) override;
};
