/*
 * Init prepares the pictures and StartProgress starts the clock; Update waits for both. Each
 * picture then runs its own cycle, so neighbours can overlap: with 5 seconds here and one-second
 * fades, the first runs from 5 to 12 and the second starts at 10.
 */
#include "story/cinematics/EndingImageManager.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"

namespace Ending {

void EndingImageManager::Init() {
  isInit = true;
  InitImage();
}

void EndingImageManager::InitImage() {
  for (auto& image : endingImageArray)
    if (image) image->Init();
}

void EndingImageManager::StartProgress() {
  if (endingImageArray.empty()) {
    engine::Debug::LogError("EndingImageManager: the slideshow has no pictures");
    return;
  }
  isProgress = true;
}

void EndingImageManager::Update() {
  if (!isInit || !isProgress) return;
  elapsedTime += engine::Time::deltaTime();
  if (elapsedTime < imageDisplayTime) return;
  elapsedTime = 0;
  if (currentImageIndex < static_cast<int>(endingImageArray.size())) {
    currentEndingImage = endingImageArray[static_cast<size_t>(currentImageIndex)].get();
    // An empty entry shows nothing but still uses up its turn.
    if (currentEndingImage) currentEndingImage->StartProgress(imageDisplayTime);
    ++currentImageIndex;
  }
  // Stops only the clock; the last picture finishes through its own Update.
  if (currentImageIndex >= static_cast<int>(endingImageArray.size())) StopProgress();
}

void EndingImageManager::Fields(engine::Archive& ar) {
  ar("imageDisplayTime", imageDisplayTime);
  ar("endingImageArray", endingImageArray);
}

}  // namespace Ending

ENGINE_REGISTER_COMPONENT_AS(Ending::EndingImageManager, EndingImageManager)
