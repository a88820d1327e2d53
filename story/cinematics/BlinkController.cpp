/*
 * Two timers run in Update: one draws a chance to fire the Blink trigger, the other refreshes the
 * Talking flag. The flag depends on the source and clip name last given to SetAudioSource. Until
 * that is called, IsTalking is false.
 */
#include "story/cinematics/BlinkController.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"

void BlinkController::Start() {
  if (!anim) anim = engine::Ref<engine::Animator>(gameObject()->GetComponent<engine::Animator>());
  // Every character re-seeds the one shared generator with the whole seconds of game time.
  engine::Random::InitState(static_cast<std::uint64_t>(engine::Time::time()));
  if (engine::Animator* a = anim.get()) a->ResetTrigger("Blink");
  blinkTimer = 0;
}

void BlinkController::SetAudioSource(engine::AudioSource* source) {
  voiceAudioSource = engine::Ref<engine::AudioSource>(source);
  currentVoiceName = source && source->clip() ? source->clip()->name() : std::string();
}

bool BlinkController::IsTalking() const {
  const engine::AudioSource* source = voiceAudioSource.get();
  // If the source is later given a clip of another name, that clip does not count as this
  // character talking.
  return source && !currentVoiceName.empty() && source->clip() && source->clip()->name() == currentVoiceName &&
         source->isPlaying();
}

void BlinkController::Update() {
  const float dt = engine::Time::deltaTime();
  engine::Animator* a = anim.get();
  blinkTimer += dt;
  if (blinkTimer >= blinkInterval) {
    // Subtracting keeps the overshoot: a check at 6.05 s leaves 0.05 s towards the next. With the
    // defaults, ten draws a minute at 0.1 give about one blink a minute.
    blinkTimer -= blinkInterval;
    if (engine::Random::Value() <= probability && a) a->SetTrigger("Blink");
  }
  talkingCheckTimer += dt;
  if (talkingCheckTimer >= talkingCheckInterval) {
    talkingCheckTimer -= talkingCheckInterval;
    if (a) a->SetBool("Talking", IsTalking());
  }
}

void BlinkController::Fields(engine::Archive& ar) {
  ar("blinkInterval", blinkInterval);
  ar("probability", probability);
  ar("talkingCheckInterval", talkingCheckInterval);
  ar("anim", anim);
}

ENGINE_REGISTER_COMPONENT(BlinkController)
