/*
 * Turns the pointer's height on the hue bar into a hue and passes it to the colour square. A stay
 * event on the bar's object leads to SetHandlerPosition only while the dominant trigger is
 * pressed. That method moves the handle first, then calls Refresh, which measures the handle and
 * not the pointer, and last sends the new hue on; in another order the square would get the
 * previous hue.
 */
#include "room/avatar/ColorPickerSlider.h"

#include <algorithm>

#include "core/sceneflow/GameInstance.h"
#include "core/ui/UIRaycastManager.h"
#include "engine/Registry.h"
#include "engine/render/TextureSprite.h"
#include "room/avatar/HueColorPickerManager.h"

ENGINE_REGISTER_COMPONENT(ColorPickerSlider)

void ColorPickerSlider::Start() {
  inputManager = GameInstance::InputManager();
  Init();
  dicAction[spectrumColorScreen] = [this] { IsStaySpectrumScreen(); };
  UIRaycastManager* pointers = GameInstance::UIRaycastManager();
  dominantRayCaster = pointers ? pointers->DominantHandRaycaster : engine::Ref<UIRaycaster>{};
  if (UIRaycaster* pointer = dominantRayCaster.get())
    pointer->AddOnRaycastStayEvent(
        [this](engine::GameObject* hit) {
          if (!hit) return;
          auto it = dicAction.find(hit->name());
          if (it != dicAction.end()) it->second();
        },
        this);
}

void ColorPickerSlider::Init() {
  // Moves the handle alone: hueValue stays as it was until the next Refresh.
  // HueColorPickerManager::Init also calls this while it sets its own hue back to 0.
  if (engine::Transform* handle = spectramHandlerTr.get()) handle->SetLocalPosition({0, HandleStartY, 0});
}

void ColorPickerSlider::IsStaySpectrumScreen() {
  if (InputManager* input = inputManager.get(); input && input->dominantTriggerPress) SetHandlerPosition();
}

void ColorPickerSlider::SetHandlerPosition() {
  UIRaycaster* pointer = dominantRayCaster.get();
  engine::Transform* bar = spectramColorTr.get();
  engine::Transform* handle = spectramHandlerTr.get();
  if (!pointer || !bar || !handle) return;
  // A difference of world heights is used as a local height, so the handle lands level with the
  // pointer only if its parent is at the bar's height.
  handlerLocalPosition.y = pointer->GetRaycastHitPosition().y - bar->position().y;
  handle->SetLocalPosition(handlerLocalPosition);
  Refresh();
  if (HueColorPickerManager* square = hueColorPickerManager.get()) square->UpdateHueValue(hueValue);
}

void ColorPickerSlider::Refresh() {
  engine::Transform* bar = spectramColorTr.get();
  engine::Transform* handle = spectramHandlerTr.get();
  auto* barRenderer = bar ? bar->gameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (!barRenderer || !handle) return;
  const engine::Bounds b = barRenderer->bounds();
  // Half the bar's height in world units, taken from the renderer's bounds so that the bar's scale
  // is included.
  MaxExtent = (b.max().y - b.min().y) / 2.0f;
  const engine::Vector3 self = transform()->position();
  Offset = {self.x, self.y};
  // A bar without height would otherwise cause a division by zero.
  if (MaxExtent <= 0) {
    NormalizedValue = 0;
  } else {
    // With a half height of 0.5 and the handle 0.25 above the centre, this is (0.25 + 0.5) / 0.5 *
    // 0.5 = 0.75.
    NormalizedValue = ((handle->position().y - Offset.y) + MaxExtent) / MaxExtent * 0.5f;
  }
  // Only hueValue is limited; NormalizedValue still shows how far the handle lies past an edge.
  hueValue = std::clamp(NormalizedValue, 0.0f, 1.0f);
}

float ColorPickerSlider::CalculatePixelUnits(const engine::TextureSprite& sprite) {
  // A rect 100 pixels wide shown 0.5 units wide gives 200. A sprite without width gets the
  // default, which avoids dividing by zero.
  return sprite.size.x > 0 ? sprite.rect.width / sprite.size.x : engine::TextureSprite::kDefaultPixelsPerUnit;
}

void ColorPickerSlider::Fields(engine::Archive& ar) {
  ar("spectramColorTr", spectramColorTr);
  ar("spectramHandlerTr", spectramHandlerTr);
  ar("hueColorPickerManager", hueColorPickerManager);
}
