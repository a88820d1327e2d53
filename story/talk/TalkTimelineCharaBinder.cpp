/*
 * Connects a timeline track to a talk character at run time. The director comes from the stored
 * field or the component's own object, the manager from a lookup by object name. SetBind, also
 * callable as a scene event, asks the manager for the character and binds its animator's object to
 * the track whose name equals the id.
 */
#include "story/talk/TalkTimelineCharaBinder.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/animation/Animator.h"
#include "engine/events/EventList.h"
#include "story/talk/TalkManager.h"

namespace Talk {

void TalkTimelineCharaBinder::FindManager() {
  // Called from Awake and again from SetBind, because the manager may not exist yet when this
  // component wakes.
  if (_talkManager) return;
  if (engine::GameObject* runner = engine::GameObject::Find(TalkManager::kObjectName))
    _talkManager = engine::Ref<TalkManager>(runner->GetComponent<TalkManager>());
}

void TalkTimelineCharaBinder::Awake() {
  if (!_director) _director = engine::Ref<engine::PlayableDirector>(gameObject()->GetComponent<engine::PlayableDirector>());
  FindManager();
}

bool TalkTimelineCharaBinder::SetBind(int charaId) {
  FindManager();
  engine::PlayableDirector* director = _director.get();
  const TalkManager* talk = _talkManager.get();
  engine::GameObject* chara = talk ? talk->GetCharacterByID(charaId) : nullptr;
  engine::Animator* animator = chara ? chara->GetComponentInChildren<engine::Animator>(true) : nullptr;
  const std::string stream = std::to_string(charaId);
  if (!director || !animator) {
    engine::Debug::LogError("TalkTimelineCharaBinder: no timeline or no character " + stream + " to bind");
    return false;
  }
  for (const auto& output : director->outputs()) {
    // The id is compared as text: 3 matches a track named "3" but not "03".
    if (output.streamName != stream) continue;
    // The bound object is the one holding the animator, which may be a descendant of the
    // character's root.
    director->SetGenericBinding(stream, animator->gameObject());
    return true;
  }
  // Binding another track instead would animate the wrong character.
  engine::Debug::LogError("TalkTimelineCharaBinder: " + gameObject()->name() + "'s timeline has no track " + stream +
                          "; nothing is bound");
  return false;
}

void TalkTimelineCharaBinder::Fields(engine::Archive& ar) {
  ar("_director", _director);
}

namespace {
// The event drops SetBind's result, so a failed binding called this way shows only in the log.
const auto kSetBind = engine::EventOperationOf<TalkTimelineCharaBinder>(
    "TalkTimelineCharaBinder", "SetBind",
    [](TalkTimelineCharaBinder& b, const engine::EventArgument& a) { b.SetBind(a.intValue); });
}  // namespace

}  // namespace Talk

ENGINE_REGISTER_COMPONENT_AS(Talk::TalkTimelineCharaBinder, TalkTimelineCharaBinder)
