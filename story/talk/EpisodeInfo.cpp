/*
 * Registers the component under its name without the namespace.
 */
#include "story/talk/EpisodeInfo.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT_AS(Talk::EpisodeInfo, EpisodeInfo)
