#pragma once
// The slideshow beside the credits: every imageDisplayTime seconds the next picture starts,
// so picture k starts (k + 1) × imageDisplayTime after the scene starts.
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "story/cinematics/EndingImage.h"

namespace Ending {

class EndingImageManager : public engine::Component {
 public:
  bool isInit = false;
  bool isProgress = false;
  float elapsedTime = 0;
  int currentImageIndex = 0;
  EndingImage* currentEndingImage = nullptr;
  float imageDisplayTime = 5;
  std::vector<engine::Ref<EndingImage>> endingImageArray;

  void Init();
  void InitImage();
  void StartProgress();
  void StopProgress() { isProgress = false; }

  void Update() override;
  void Fields(engine::Archive& ar) override;
};

}  // namespace Ending
