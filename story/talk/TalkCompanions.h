#pragma once
// What the conversation runner asks of the scene's presentation: the speech windows, the
// choice panel, the talk audio, scripted scene objects, the characters' head look-at and
// the keeper of their stand-in positions. Each is implemented by a component of the talk
// scenes; the runner finds it by object name (or on the character) and works without it,
// skipping that step.
#include <string>

#include "engine/Math.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine

namespace Talk {

class TalkManager;

class SpeechWindows {
 public:
  virtual ~SpeechWindows() = default;
  virtual void SetManager(TalkManager* manager) = 0;
  // Closes every window.
  virtual void Init() = 0;
  // Opens the speaker's window at the stand point with the name and the line.
  virtual void SetNewData(int charaId, engine::Vector3 position, const std::string& name,
                          const std::string& text) = 0;
};

class ChoicePanel {
 public:
  virtual ~ChoicePanel() = default;
  virtual void SetManager(TalkManager* manager) = 0;
  // Hides the panel.
  virtual void Init() = 0;
  // Shows the choices; an empty text leaves its button out. The panel answers with
  // TalkManager::ChooseNext.
  virtual void SetChoices(const std::string& text1, const std::string& text2, const std::string& text3) = 0;
  virtual bool IsWaitingChoice() const = 0;
  // Hidden and no longer waiting.
  virtual void ResetPanel() = 0;
};

class TalkVoicePlayer {
 public:
  virtual ~TalkVoicePlayer() = default;
  virtual void Init() = 0;
  virtual void PlayBGM(const std::string& clipName) = 0;
  virtual void StopBGM() = 0;
  // Plays a line's clip for the speaker; the source that plays it (none when nothing plays).
  virtual engine::AudioSource* PlayVoice(int charaId, const std::string& clipName) = 0;
};

// A scripted scene object started by a row (lights, a timeline, a sound that holds the row).
class ScriptedTalkObject {
 public:
  virtual ~ScriptedTalkObject() = default;
  virtual void OnPlay(TalkManager* manager) = 0;
  // The next row started: end what this object does.
  virtual void EventOnDisabled() = 0;
};

class HeadLookTarget {
 public:
  virtual ~HeadLookTarget() = default;
  virtual void SetNewTarget(engine::Transform* target) = 0;
  virtual void UnsetTarget() = 0;
};

// Records where the characters stand when the scene is set up.
class CharacterPositionKeeper {
 public:
  virtual ~CharacterPositionKeeper() = default;
  virtual void GetCharacterPosition() = 0;
};

// A timeline that holds the current row while it plays.
class TalkTimelineBlocker {
 public:
  virtual ~TalkTimelineBlocker() = default;
  virtual bool IsTimelinePlaying() const = 0;
};

}  // namespace Talk
