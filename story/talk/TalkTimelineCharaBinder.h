#pragma once
// Lets a talk scene's timeline animate a conversation character chosen by id: the track named
// after the id (its digits) is bound to that character's animator.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/timeline/PlayableDirector.h"

namespace Talk {

class TalkManager;

class TalkTimelineCharaBinder : public engine::Component {
 public:
  engine::Ref<engine::PlayableDirector> _director;
  engine::Ref<TalkManager> _talkManager;

  // False, with an error line, when the timeline has no such track or the character is missing.
  bool SetBind(int charaId);

  void Awake() override;
  void Fields(engine::Archive& ar) override;

 private:
  void FindManager();
};

}  // namespace Talk
