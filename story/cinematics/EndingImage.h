#pragma once
// One picture of the ending's slideshow: it fades in, stays, fades out and hides itself.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/render/Material.h"

#define ENDING_IMAGE_STATE_MEMBERS(X) X(WAIT, 0) X(FADE_IN, 1) X(DISPLAYING, 2) X(FADE_OUT, 3)

namespace Ending {

class EndingImage : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(State, int, ENDING_IMAGE_STATE_MEMBERS)

  bool isInit = false;
  bool isProgress = false;
  // This image's own copy of its renderer's material; "_BaseColor"'s alpha shows it.
  engine::MaterialPtr material;
  State state = State::WAIT;
  float currentAlpha = 0;
  float addAlpha = 1;       // per second
  float decreaseAlpha = 1;  // per second
  float imageDisplayTime = 0;
  float elapsedTimeInDisplayTime = 0;

  void Init();
  void StartProgress(float displayTime);
  void StopProgress() { isProgress = false; }
  void Show();
  void Remove() { state = State::FADE_OUT; }
  float alpha() const;

  void Update() override;
  void Fields(engine::Archive& ar) override;

 private:
  void ApplyAlpha();
};

}  // namespace Ending

ENGINE_ENUM_TABLE(Ending::EndingImage::State, ENDING_IMAGE_STATE_MEMBERS)
