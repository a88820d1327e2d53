/*
 * Keeps the hair colour as hue, saturation and brightness and derives selectedColor from them. The
 * hue arrives from ColorPickerSlider through UpdateHueValue, which also passes it to the square's
 * material. Saturation and brightness come from the point where the pointer rests on the square
 * while the dominant trigger is pressed. Both paths end in UpdateSelectedColor, so
 * GetSelectedColor only returns a stored result.
 */
#include "room/avatar/HueColorPickerManager.h"

#include <algorithm>

#include "core/sceneflow/GameInstance.h"
#include "core/ui/UIRaycastManager.h"
#include "engine/Registry.h"
#include "room/avatar/ColorPickerSlider.h"

ENGINE_REGISTER_COMPONENT(HueColorPickerManager)

engine::Color HueColorPickerManager::HSVToRGB(float h, float s, float v, float alpha) {
  float r = v, g = v, b = v;
  // Without saturation all three channels stay at v and the hue is not read, so even a hue above
  // one turn gives grey here.
  if (s != 0.0f) {
    const float H = h * 360.0f;
    // For h = 0.25, s = 0.5, v = 0.8: H is 90, dif 0.4 and min 0.4, so the second branch gives r =
    // 30 * 0.4 / 60 + 0.4 = 0.6, g = 0.8, b = 0.4.
    const float max = v, dif = v * s, min = v - dif;
    if (H < 60) {
      r = max, g = H * dif / 60 + min, b = min;
    } else if (H < 120) {
      r = (120 - H) * dif / 60 + min, g = max, b = min;
    } else if (H < 180) {
      r = min, g = max, b = (H - 120) * dif / 60 + min;
    } else if (H < 240) {
      r = min, g = (240 - H) * dif / 60 + min, b = max;
    } else if (H < 300) {
      r = (H - 240) * dif / 60 + min, g = min, b = max;
    } else if (H <= 360) {
      r = max, g = min, b = (360 - H) * dif / 60 + min;
    } else {
      r = g = b = 0;
    }
  }
  // Saturation and brightness come from a hit point that is not limited beforehand, so channels
  // can leave the range. Alpha passes through as given.
  return {std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f), std::clamp(b, 0.0f, 1.0f), alpha};
}

engine::Material* HueColorPickerManager::pickerMaterial() {
  engine::Renderer* r = pickerRenderer.get();
  // Null when the renderer or its material is missing, so callers test the result before setting
  // the hue.
  return r ? r->material().get() : nullptr;
}

void HueColorPickerManager::Start() {
  UpdateSelectedColor();
  Init();
  dicAction[colorPickerScreen] = [this] { IsStayColorPickerScreen(); };
  UIRaycastManager* pointers = GameInstance::UIRaycastManager();
  dominantRayCaster = pointers ? pointers->DominantHandRaycaster : engine::Ref<UIRaycaster>{};
  if (UIRaycaster* pointer = dominantRayCaster.get()) {
    if (!pointer->EnableUpdateRaycasting()) pointer->EnableUpdateRaycasting(true);
    pointer->AddOnRaycastStayEvent(
        [this](engine::GameObject* hit) {
          if (!hit) return;
          auto it = dicAction.find(hit->name());
          if (it != dicAction.end()) it->second();
        },
        this);
  }
  value_Hue = value_Saturation = value_Brightness = 0;
  inputManager = GameInstance::InputManager();
}

void HueColorPickerManager::Init() {
  // (0, -1) is the corner where SetSelecterPosition would read saturation 0 and brightness 0, so
  // the selector agrees with the values reset below.
  if (engine::Transform* selector = selectorTr.get()) selector->SetLocalPosition({0, -1, 0});
  if (ColorPickerSlider* slider = colorPickerSlider.get()) slider->Init();
  if (engine::Material* m = pickerMaterial()) m->SetFloat(HueValue, 0.0f);
  value_Hue = value_Saturation = value_Brightness = 0;
  UpdateSelectedColor();
}

void HueColorPickerManager::IsStayColorPickerScreen() {
  if (InputManager* input = inputManager.get(); input && input->dominantTriggerPress) SetSelecterPosition();
}

void HueColorPickerManager::SetSelecterPosition() {
  UIRaycaster* pointer = dominantRayCaster.get();
  engine::Transform* square = colorPickerTr.get();
  if (!pointer || !square) return;
  // In the square's own space x runs from 0 to 1 and y from -1 to 0, so position and scale in the
  // world drop out. A hit at (0.7, -0.25) gives saturation 0.7 and brightness 0.75.
  hitPointInPickerScreen = square->InverseTransformPoint(pointer->GetRaycastHitPosition());
  if (engine::Transform* selector = selectorTr.get())
    selector->SetLocalPosition({hitPointInPickerScreen.x, hitPointInPickerScreen.y, SelectorDepth});
  value_Saturation = hitPointInPickerScreen.x;
  value_Brightness = hitPointInPickerScreen.y + 1.0f;
  UpdateSelectedColor();
}

void HueColorPickerManager::UpdateHueValue(float hue) {
  value_Hue = hue;
  if (engine::Material* m = pickerMaterial()) m->SetFloat(HueValue, hue);
  UpdateSelectedColor();
}

void HueColorPickerManager::UpdateSelectedColor() {
  selectedColor = HSVToRGB(value_Hue, value_Saturation, value_Brightness, 1.0f);
}

void HueColorPickerManager::Fields(engine::Archive& ar) {
  ar("colorPickerTr", colorPickerTr);
  ar("selectorTr", selectorTr);
  ar("pickerRenderer", pickerRenderer);
  ar("colorPickerSlider", colorPickerSlider);
}
