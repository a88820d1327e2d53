#pragma once
// A scripted scene object that a script row starts by name: its designer-wired OnPlay says
// what happens when the row starts it, EventOnDisabled what happens when the conversation
// moves past it (or the object is switched off). It can hold the row until a sound, a particle
// system or a timeline has finished, or advance the conversation by itself.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/audio/AudioSource.h"
#include "engine/events/EventList.h"
#include "engine/render/ParticleSystem.h"
#include "engine/timeline/PlayableDirector.h"
#include "story/talk/TalkCompanions.h"

namespace Talk {

class TalkActiveObjectOneshotEvent : public engine::Component, public ScriptedTalkObject, public TalkTimelineBlocker {
 public:
  // The designers' lists, "OnPlay" and "EventOnDisabled" in documents.
  engine::EventList onPlayEvents;
  engine::EventList onDisabledEvents;
  engine::Ref<TalkManager> _talkManager;

  void SetManager(TalkManager* manager);
  void PlayEvent();
  void SetBlockerAudio(engine::AudioSource* source);
  void SetBlockerParticle(engine::ParticleSystem* particle);
  void SetBlockerTimeline(engine::PlayableDirector* director);
  void AutoNextEvent();

  // The runner's side.
  void OnPlay(TalkManager* manager) override;
  void EventOnDisabled() override;
  bool IsTimelinePlaying() const override;

  void OnDisable() override;
  void Fields(engine::Archive& ar) override;

 private:
  engine::Ref<engine::PlayableDirector> timeline_;
};

}  // namespace Talk
