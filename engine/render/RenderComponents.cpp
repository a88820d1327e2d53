/*
 * Registers the canvas group and post-processing components so the engine's registry has them.
 */
#include "engine/Registry.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/PostProcess.h"

namespace engine {
ENGINE_REGISTER_COMPONENT(CanvasGroup)
ENGINE_REGISTER_COMPONENT(PostProcessVolume)
ENGINE_REGISTER_COMPONENT(PostProcessLayer)
}  // namespace engine
