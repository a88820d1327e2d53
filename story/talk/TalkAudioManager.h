#pragma once
// The talk scene's sound: the talk music from the story master scene's clips, and each line's
// voice from the talk scene's own clips at the speaker's voice position, with the speaker's
// volume and, for the characters with animated faces (ids 1 to 8), lip sync on the face mesh.
// The speaker's blink controller learns which source carries the voice.
//
// Every per-character table is indexed by id - 1 and may be shorter than the cast: a missing
// entry means volume 1, the stand point's position, no lip sync or no blink controller.
#include <string>
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"
#include "story/cinematics/BlinkController.h"
#include "story/talk/TalkCompanions.h"

namespace Talk {

class TalkAudioManager : public engine::Component, public TalkVoicePlayer {
 public:
  static constexpr int kLipSyncCharacters = 8;

  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> faceMeshArray;
  std::vector<float> volumeArray;
  std::vector<engine::Ref<engine::Transform>> voicePositionArray;
  std::vector<std::vector<int>> blendTargetArray;
  std::vector<engine::Ref<BlinkController>> blinkControllerArray;

  // The volume and viseme tables of the cast.
  void Init() override;
  void PlayBGM(const std::string& clipName) override;
  void StopBGM() override;
  engine::AudioSource* PlayVoice(int charaId, const std::string& clipName) override;
  // For scenes to bind: a clip of the talk scene at a source, or on it.
  void PlaySE(engine::AudioSource* source, const std::string& clipName);
  void PlayVoice(engine::AudioSource* source, const std::string& clipName);

  void Fields(engine::Archive& ar) override;

 private:
  engine::Vector3 StandPointOf(int charaId) const;
};

}  // namespace Talk
