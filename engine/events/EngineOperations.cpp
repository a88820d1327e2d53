// Operations of the engine's own components that scenes wire in event lists.
#include "engine/audio/AudioSource.h"
#include "engine/events/EventList.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {
const auto kParticlePlay =
    EventOperationOf<ParticleSystem>("ParticleSystem", "Play", [](ParticleSystem& p, const EventArgument&) { p.Play(); });
const auto kParticleStop =
    EventOperationOf<ParticleSystem>("ParticleSystem", "Stop", [](ParticleSystem& p, const EventArgument&) { p.Stop(); });
const auto kAudioPlay = EventOperationOf<AudioSource>("AudioSource", "Play", [](AudioSource& a, const EventArgument&) { a.Play(); });
const auto kAudioStop = EventOperationOf<AudioSource>("AudioSource", "Stop", [](AudioSource& a, const EventArgument&) { a.Stop(); });
}  // namespace
}  // namespace engine
