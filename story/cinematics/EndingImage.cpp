/*
 * Init hides the picture and must come first; StartProgress then runs one cycle through fade in,
 * display and fade out, driven by Update. Alpha is kept in currentAlpha and copied to the
 * material. With both rates at 1 and a display time of 5, the cycle takes about 7 seconds.
 */
#include "story/cinematics/EndingImage.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/render/Renderer.h"

namespace Ending {

void EndingImage::Init() {
  if (auto* renderer = GetComponent<engine::Renderer>()) material = renderer->material();
  currentAlpha = 0;
  ApplyAlpha();
  gameObject()->SetActive(false);
  isInit = true;
}

void EndingImage::StartProgress(float displayTime) {
  imageDisplayTime = displayTime;
  elapsedTimeInDisplayTime = 0;
  isProgress = true;
  Show();
}

void EndingImage::Show() {
  // Alpha is not reset, so the fade goes on from the current value. Update moves it only while
  // isProgress is set.
  state = State::FADE_IN;
  gameObject()->SetActive(true);
}

void EndingImage::Update() {
  if (!isInit || !isProgress) return;
  const float dt = engine::Time::deltaTime();
  switch (state) {
    case State::FADE_IN:
      currentAlpha += addAlpha * dt;
      if (currentAlpha >= 1) {
        // Held at 1 so that the fade out starts from exactly full.
        currentAlpha = 1;
        state = State::DISPLAYING;
      }
      ApplyAlpha();
      break;
    case State::DISPLAYING:
      elapsedTimeInDisplayTime += dt;
      if (elapsedTimeInDisplayTime >= imageDisplayTime) {
        elapsedTimeInDisplayTime = 0;
        state = State::FADE_OUT;
      }
      break;
    case State::FADE_OUT:
      currentAlpha -= decreaseAlpha * dt;
      if (currentAlpha <= 0) {
        currentAlpha = 0;
        state = State::WAIT;
        StopProgress();
        gameObject()->SetActive(false);
      }
      // Also runs on the last step, after the object is hidden, so the material ends at alpha 0.
      ApplyAlpha();
      break;
    case State::WAIT:
      break;
  }
}

float EndingImage::alpha() const { return material ? material->GetColor("_BaseColor").a : 0.0f; }

void EndingImage::ApplyAlpha() {
  if (!material) return;
  engine::Color c = material->GetColor("_BaseColor");
  c.a = currentAlpha;
  material->SetColor("_BaseColor", c);
}

void EndingImage::Fields(engine::Archive& ar) {
  ar("addAlpha", addAlpha);
  ar("decreaseAlpha", decreaseAlpha);
}

}  // namespace Ending

ENGINE_REGISTER_COMPONENT_AS(Ending::EndingImage, EndingImage)
