#pragma once
// Random blinks of a conversation character, and its "Talking" flag while its voice plays.
#include <string>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"

class BlinkController : public engine::Component {
 public:
  float blinkTimer = 0;
  float blinkInterval = 6.0f;
  float probability = 0.1f;
  float talkingCheckTimer = 0;
  float talkingCheckInterval = 0.1f;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::AudioSource> voiceAudioSource;
  std::string currentVoiceName;

  // The source that now carries this character's voice, with the clip it holds.
  void SetAudioSource(engine::AudioSource* source);
  // Whether the character's own clip plays on its source.
  bool IsTalking() const;

  void Start() override;
  void Update() override;
  void Fields(engine::Archive& ar) override;
};
