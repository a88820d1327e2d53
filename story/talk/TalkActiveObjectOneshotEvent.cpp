/*
 * Runs two designer-wired lists and lets the operations in them act on the conversation runner.
 * The runner calls OnPlay, which stores the manager and invokes the first list; operations there
 * may call back to set a blocker or advance. The second list runs when the runner moves on, when
 * AutoNextEvent is called or when the object is switched off.
 */
#include "story/talk/TalkActiveObjectOneshotEvent.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "story/talk/TalkManager.h"

namespace Talk {

void TalkActiveObjectOneshotEvent::SetManager(TalkManager* manager) { _talkManager = engine::Ref<TalkManager>(manager); }

void TalkActiveObjectOneshotEvent::OnPlay(TalkManager* manager) {
  // The manager is stored before the list runs, because a wired SetBlockerAudio or AutoNextEvent
  // reaches the runner through it and does nothing without one.
  SetManager(manager);
  PlayEvent();
}

void TalkActiveObjectOneshotEvent::PlayEvent() { onPlayEvents.Invoke(gameObject()->name() + ".OnPlay"); }

void TalkActiveObjectOneshotEvent::EventOnDisabled() {
  onDisabledEvents.Invoke(gameObject()->name() + ".EventOnDisabled");
}

// The list can run again for one play: after the runner or AutoNextEvent has invoked it, switching
// the object off invokes it once more. Wired operations have to bear that.
void TalkActiveObjectOneshotEvent::OnDisable() {
  // Switched off in play; an object going with its scene has nothing left to end.
  if (!gameObject()->IsDestroyRequested()) EventOnDisabled();
}

void TalkActiveObjectOneshotEvent::SetBlockerAudio(engine::AudioSource* source) {
  if (TalkManager* talk = _talkManager.get()) talk->SetBlocker(source, nullptr);
}

void TalkActiveObjectOneshotEvent::SetBlockerParticle(engine::ParticleSystem* particle) {
  if (TalkManager* talk = _talkManager.get()) talk->SetBlocker(nullptr, particle);
}

void TalkActiveObjectOneshotEvent::SetBlockerTimeline(engine::PlayableDirector* director) {
  // Stored before this object is handed over as the blocker, since IsTimelinePlaying answers from
  // this reference.
  timeline_ = engine::Ref<engine::PlayableDirector>(director);
  if (TalkManager* talk = _talkManager.get())
    talk->SetBlocker(nullptr, nullptr, InterfaceRef<TalkTimelineBlocker>(this, this));
}

// A director that is unset, destroyed, paused or stopped answers false and so no longer holds the
// row.
bool TalkActiveObjectOneshotEvent::IsTimelinePlaying() const {
  const engine::PlayableDirector* d = timeline_.get();
  return d && d->state() == engine::PlayState::Playing;
}

void TalkActiveObjectOneshotEvent::AutoNextEvent() {
  // Ends this object's own effects before the runner is asked to advance; the list runs even when
  // no manager is set.
  EventOnDisabled();
  if (TalkManager* talk = _talkManager.get()) talk->AutoRunNext();
}

void TalkActiveObjectOneshotEvent::Fields(engine::Archive& ar) {
  onPlayEvents.Fields(ar, "OnPlay");
  onDisabledEvents.Fields(ar, "EventOnDisabled");
}

namespace {
using Event = TalkActiveObjectOneshotEvent;
// Each constant below ties an operation name to a call on the object. The link is by these
// strings, so a method can be renamed freely while its string has to match what the designers'
// lists contain.
constexpr const char* kType = "TalkActiveObjectOneshotEvent";
const auto kPlayEvent = engine::EventOperationOf<Event>(kType, "PlayEvent", [](Event& e, const engine::EventArgument&) { e.PlayEvent(); });
const auto kAutoNext =
    engine::EventOperationOf<Event>(kType, "AutoNextEvent", [](Event& e, const engine::EventArgument&) { e.AutoNextEvent(); });
const auto kAudio = engine::EventOperationOf<Event>(kType, "SetBlockerAudio", [](Event& e, const engine::EventArgument& a) {
  e.SetBlockerAudio(a.ObjectAs<engine::AudioSource>());
});
const auto kParticle = engine::EventOperationOf<Event>(kType, "SetBlockerParticle", [](Event& e, const engine::EventArgument& a) {
  e.SetBlockerParticle(a.ObjectAs<engine::ParticleSystem>());
});
const auto kTimeline = engine::EventOperationOf<Event>(kType, "SetBlockerTimeline", [](Event& e, const engine::EventArgument& a) {
  e.SetBlockerTimeline(a.ObjectAs<engine::PlayableDirector>());
});
}  // namespace

}  // namespace Talk

ENGINE_REGISTER_COMPONENT_AS(Talk::TalkActiveObjectOneshotEvent, TalkActiveObjectOneshotEvent)
