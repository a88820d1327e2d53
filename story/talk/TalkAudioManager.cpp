/*
 * Builds a voice request from per-character tables and passes sound on to the game's audio
 * manager; without that manager nothing plays. Init fills the volume and viseme tables and belongs
 * before the first PlayVoice, which otherwise uses volume 1 and no lip sync. The source returned
 * for a line goes both to the speaker's blink controller and to the caller.
 */
#include "story/talk/TalkAudioManager.h"

#include "core/audio/AudioManager.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "story/talk/TalkManager.h"

namespace Talk {
namespace {

// Indexed by id - 1: id 3 plays at 0.7 and id 9 at 1.0, while id 11 is past the end and gets
// PlayVoice's default of 1.
constexpr float kVolumes[] = {0.8f, 0.5f, 0.7f, 0.5f, 0.7f, 0.8f, 0.5f, 0.9f, 1.0f, 0.9f};
// Blend-shape index of the vowels aa, E, ih, oh, ou on each face (ids 1 to 8); silence and
// the consonants drive nothing.
constexpr int kVowels[TalkAudioManager::kLipSyncCharacters][5] = {
    {7, 10, 8, 16, 9}, {0, 3, 1, 4, 2},    {7, 10, 8, 11, 9},   {7, 10, 8, 11, 9},
    {7, 10, 8, 11, 9}, {1, 4, 2, 5, 3},    {9, 13, 10, 14, 11}, {15, 18, 16, 19, 17},
};
constexpr int kVisemes = 15;
constexpr int kFirstVowel = 10;
constexpr float kBgmVolume = 0.5f;
constexpr float kFadeSeconds = 1.0f;
constexpr float kSceneSoundVolume = 0.5f;

// An index outside the table and an empty reference both come back as null, so callers need one
// test for either.
template <class T>
T* Entry(const std::vector<engine::Ref<T>>& table, int index) {
  return index >= 0 && static_cast<size_t>(index) < table.size() ? table[static_cast<size_t>(index)].get() : nullptr;
}

}  // namespace

// Looks the runner up by name on each call and asks it for the speaker; if either is missing, the
// voice sounds at this component's own position.
engine::Vector3 TalkAudioManager::StandPointOf(int charaId) const {
  // Without a voice position the voice sounds where the speaker stands.
  engine::GameObject* runner = engine::GameObject::Find(TalkManager::kObjectName);
  TalkManager* talk = runner ? runner->GetComponent<TalkManager>() : nullptr;
  engine::GameObject* speaker = talk ? talk->GetCharacterByID(charaId) : nullptr;
  return speaker ? speaker->transform()->position() : transform()->position();
}

void TalkAudioManager::Init() {
  volumeArray.assign(std::begin(kVolumes), std::end(kVolumes));
  // -1 marks a viseme that drives no shape. The vowels then fill places 10 to 14: for id 1, viseme
  // 10 gets shape 7 and viseme 14 gets shape 9. Assigning the whole table lets Init run again
  // without growing it.
  blendTargetArray.assign(kLipSyncCharacters, std::vector<int>(kVisemes, -1));
  for (int c = 0; c < kLipSyncCharacters; ++c)
    for (int v = 0; v < 5; ++v) blendTargetArray[static_cast<size_t>(c)][static_cast<size_t>(kFirstVowel + v)] = kVowels[c][v];
}

void TalkAudioManager::PlayBGM(const std::string& clipName) {
  if (AudioManager* audio = GameInstance::AudioManager())
    audio->PlayBGM(AudioContainerType::MasterScene, clipName, kBgmVolume, kFadeSeconds);
}

void TalkAudioManager::StopBGM() {
  if (AudioManager* audio = GameInstance::AudioManager()) audio->StopBGM(kFadeSeconds);
}

engine::AudioSource* TalkAudioManager::PlayVoice(int charaId, const std::string& clipName) {
  AudioManager* audio = GameInstance::AudioManager();
  if (!audio) return nullptr;
  // An id of 0 becomes -1, which the range tests below turn into the defaults.
  const int i = charaId - 1;
  AudioManager::VoiceData voice;
  voice.voiceName = clipName;
  voice.volume = i >= 0 && static_cast<size_t>(i) < volumeArray.size() ? volumeArray[static_cast<size_t>(i)] : 1.0f;
  if (engine::Transform* at = Entry(voicePositionArray, i)) voice.position = at->position();
  else voice.position = StandPointOf(charaId);
  // Lip sync needs an id from 1 to 8, a face mesh for it and a built viseme table; the last test
  // covers a call made before Init.
  if (charaId >= 1 && charaId <= kLipSyncCharacters && Entry(faceMeshArray, i) &&
      static_cast<size_t>(i) < blendTargetArray.size()) {
    voice.useLipSync = true;
    voice.faceMesh = faceMeshArray[static_cast<size_t>(i)];
    voice.visemeToBlendTargets = blendTargetArray[static_cast<size_t>(i)];
  }
  engine::AudioSource* source = audio->PlayVoice_3D(AudioContainerType::Scene, voice);
  // Handed over as it is, so the controller also receives null when the audio manager returns no
  // source.
  if (BlinkController* blink = Entry(blinkControllerArray, i)) blink->SetAudioSource(source);
  return source;
}

// The source only lends its position here; the clip is not played through it, unlike in the
// PlayVoice overload below.
void TalkAudioManager::PlaySE(engine::AudioSource* source, const std::string& clipName) {
  AudioManager* audio = GameInstance::AudioManager();
  if (!audio || !source) return;
  audio->PlaySE_3D(AudioContainerType::Scene, clipName, source->transform()->position(), kSceneSoundVolume);
}

void TalkAudioManager::PlayVoice(engine::AudioSource* source, const std::string& clipName) {
  AudioManager* audio = GameInstance::AudioManager();
  if (!audio || !source) return;
  audio->PlayVoice_3D(AudioContainerType::Scene, clipName, source, kSceneSoundVolume);
}

// The volume and viseme tables are left out because Init rebuilds them from the constants above.
void TalkAudioManager::Fields(engine::Archive& ar) {
  ar("faceMeshArray", faceMeshArray);
  ar("voicePositionArray", voicePositionArray);
  ar("blinkControllerArray", blinkControllerArray);
}

}  // namespace Talk

ENGINE_REGISTER_COMPONENT_AS(Talk::TalkAudioManager, TalkAudioManager)
