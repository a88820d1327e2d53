/*
 * Adds up frame time and swaps the renderer's sprite in steps, at most one per frame.
 */
#include "core/sceneflow/LoadingImage.h"

#include "engine/Archive.h"
#include "engine/Registry.h"
#include "engine/Time.h"

ENGINE_REGISTER_COMPONENT(LoadingImage)

void LoadingImage::Fields(engine::Archive& ar) {
  ar("spriteRenderer", spriteRenderer);
  ar("sprites", sprites);
  ar("animationCountPerSec", animationCountPerSec);
}

void LoadingImage::Show() {
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (spriteRenderer && index_ >= 0 && index_ < static_cast<int>(sprites.size()))
    spriteRenderer->sprite = sprites[static_cast<size_t>(index_)];
}

void LoadingImage::OnEnable() {
  // With no sprites this gives -1, which the range check in Show rejects.
  index_ = static_cast<int>(sprites.size()) - 1;
  elapsed_ = 0.0f;
  Show();
}

void LoadingImage::Update() {
  if (sprites.empty()) return;
  elapsed_ += engine::Time::deltaTime();
  if (elapsed_ > 0.0625f / animationCountPerSec) {
    // Wraps from the first frame to the last: with 4 sprites the order is 3, 2, 1, 0, 3.
    index_ = index_ <= 0 ? static_cast<int>(sprites.size()) - 1 : index_ - 1;
    Show();
    elapsed_ = 0.0f;
  }
}
