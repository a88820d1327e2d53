/*
 * Plays effects, voices, ambient loops and music on fixed banks of sources, with clips from three
 * containers: the game instance's, the master scene's and the child scene's. An effect is only
 * queued when asked for and reaches a source when the audio system calls the drain hook; the other
 * kinds act on a source at once. Init loads the instance container and the two scene coroutines
 * load the others; a request for a container that is not loaded is skipped with a warning. Pausing
 * marks the sources it silenced, and resuming uses those marks to decide what continues.
 */
#include "core/audio/AudioManager.h"

#include "engine/SceneManager.h"

#include <regex>

#include "core/localize/LocalizeManager.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/types/EnumExtensions.h"
#include "core/types/SceneTypes.h"
#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/LipSync.h"
#include "engine/render/Renderer.h"

ENGINE_REGISTER_COMPONENT(AudioManager)

using engine::AudioClipPtr;
using engine::AudioSource;
using engine::Debug;

namespace {

// Cuts the locale out of a scene name: "MS_Adventure_ja_JP" becomes "MS_Adventure". It matches an
// underscore and two characters, twice over, whatever the characters are.
const std::regex kLocaleInName("_.._..");

// "Play" as the engine's sources understood it when this manager was designed: a paused
// source continues, any other starts its clip from the beginning.
void PlayOrResume(AudioSource* source) {
  if (source->isPaused() && source->clipPlaying()) source->UnPause();
  else source->Play();
}

// The plain pointer behind a reference. Callers test it for null, because a bank entry may have no
// source.
template <class T>
T* Live(const engine::Ref<T>& ref) {
  return ref.get();
}

}  // namespace

AudioManager::AudioManager() = default;

// The hook's lambda captures this, so it must not outlive the manager. OnDestroy normally removes
// it and sets the handle to 0, which keeps it from being removed twice.
AudioManager::~AudioManager() {
  if (drainHook_) engine::AudioSystem::RemoveDrainHook(drainHook_);
}

void AudioManager::Fields(engine::Archive& ar) {
  // The quoted names are the keys in the stored data and can differ from the members: "qyxMixer"
  // fills qyxMixerAsset, a path or name that ResolveMixer loads later.
  ar("qyxMixer", qyxMixerAsset);
  ar("BGM_AudioSource", BGM_AudioSource);
  ar("SE_AudioSourceArray", SE_AudioSourceArray);
  ar("Ambient_AudioSourceArray", Ambient_AudioSourceArray);
  ar("VoiceLipSyncContextArray", VoiceLipSyncContextArray);
  ar("VoiceMorphTargetArray", VoiceMorphTargetArray);
  ar("masterGroup", masterGroupName);
  ar("bgmGroup", bgmGroupName);
  ar("seGroup", seGroupName);
  ar("voiceGroup", voiceGroupName);
}

void AudioManager::Awake() { EnsureReady(); }

void AudioManager::EnsureReady() {
  // Start-up may call Init before this object has woken.
  if (ready_) return;
  // The mixer comes before the banks, because a music source made there is connected to bgmGroup
  // at once. The hook comes last, when the sources that it walks exist.
  ready_ = true;
  ResolveMixer();
  BuildMissingBanks();
  seQueue.reserve(kQueuedSERoom);
  if (!drainHook_) drainHook_ = engine::AudioSystem::AddDrainHook([this] { DrainSEQueue(); });
}

void AudioManager::OnDestroy() {
  if (drainHook_) engine::AudioSystem::RemoveDrainHook(drainHook_);
  drainHook_ = 0;
}

void AudioManager::ResolveMixer() {
  if (!qyxMixer) qyxMixer = engine::AudioMixer::Load(qyxMixerAsset);
  if (!qyxMixer) {
    // Without the designers' mixer the game still needs the four volumes.
    qyxMixer = std::make_shared<engine::AudioMixer>("GameAudioMixer");
    // The last argument is the name of the group's volume parameter, the same constant that
    // SetOptionVolume, Mute and Unmute write to.
    qyxMixer->AddGroup("Master", "", MixerGroupMaster);
    qyxMixer->AddGroup("BGM", "Master", MixerGroupBGM);
    qyxMixer->AddGroup("SE", "Master", MixerGroupSE);
    qyxMixer->AddGroup("Voice", "Master", MixerGroupVoice);
  }
  masterGroup = qyxMixer->FindGroup(masterGroupName);
  bgmGroup = qyxMixer->FindGroup(bgmGroupName);
  seGroup = qyxMixer->FindGroup(seGroupName);
  voiceGroup = qyxMixer->FindGroup(voiceGroupName);
}

// Fills only the banks that the scene data left empty; a bank with even one entry is taken as it
// is.
void AudioManager::BuildMissingBanks() {
  auto child = [this](const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name, transform());
    return go;
  };
  if (!BGM_AudioSource) {
    auto* src = child("BGM_AudioSource")->AddComponent<AudioSource>();
    src->loop = true;
    src->SetOutputAudioMixerGroup(bgmGroup, qyxMixer);
    BGM_AudioSource = src;
  }
  if (SE_AudioSourceArray.empty())
    for (int i = 0; i < kMaxSE; ++i)
      SE_AudioSourceArray.emplace_back(child("SE_AudioSource_" + std::to_string(i))->AddComponent<AudioSource>());
  if (Ambient_AudioSourceArray.empty())
    for (int i = 0; i < kMaxAmbient; ++i)
      Ambient_AudioSourceArray.emplace_back(child("Ambient_AudioSource_" + std::to_string(i))->AddComponent<AudioSource>());
  if (VoiceLipSyncContextArray.empty()) {
    // Contexts and morph targets are paired by index, so leftover targets must go before new pairs
    // are added.
    VoiceMorphTargetArray.clear();
    for (int i = 0; i < kMaxVoice; ++i) {
      engine::GameObject* slot = child("VoiceLipSync_" + std::to_string(i));
      auto* src = slot->AddComponent<AudioSource>();
      // Fully spatial, because each voice is placed at its speaker's position.
      src->spatialBlend = 1.0f;
      auto* ctx = slot->AddComponent<engine::LipSyncContext>();
      ctx->audioSource = src;
      auto* morph = slot->AddComponent<engine::LipSyncMorphTarget>();
      morph->context = ctx;
      VoiceLipSyncContextArray.emplace_back(ctx);
      VoiceMorphTargetArray.emplace_back(morph);
    }
  }
  // The flag arrays hold 10, 3 and 3 entries; sources beyond them are never walked.
  if (SE_AudioSourceArray.size() > kMaxSE) SE_AudioSourceArray.resize(kMaxSE);
  if (Ambient_AudioSourceArray.size() > kMaxAmbient) Ambient_AudioSourceArray.resize(kMaxAmbient);
  if (VoiceLipSyncContextArray.size() > kMaxVoice) VoiceLipSyncContextArray.resize(kMaxVoice);
}

// ---- containers ----

std::string AudioManager::GetPath(int sceneBuildIndex, bool localized, int voiceLanguage) {
  // Builds AudioPath + scene name + "_AC", plus "_" and the locale when localized. Master scenes
  // are tested first, so a number defined in both enums counts as a master scene. Several of them
  // share one container: the title, room and opening scenes all give "MS_OutGame_AC". A number
  // outside both enums and the build list becomes its own digits, so the load fails with a
  // readable path in the log.
  std::string path;
  path.reserve(100);
  path += AudioPath;
  const auto master = static_cast<ISMS_SceneType>(sceneBuildIndex);
  if (engine::EnumIsDefined(master)) {
    using E = ISMS_SceneType;
    auto is = [&](E ja) { return EnumExtensions::Equals(master, ja, true); };
    if (is(E::MS_SinglePlayer_Gameplay_ja_JP) || is(E::MS_MultiPlayer_Gameplay_ja_JP) || is(E::MS_NetTestInGame_ja_JP)) {
      path += "MS_InGame";
    } else if (is(E::MS_TitleScreen_ja_JP) || is(E::MS_MyRoom_ja_JP) || is(E::MS_Opning_ja_JP)) {
      path += "MS_OutGame";
    } else if (is(E::MS_Adventure_ja_JP)) {
      path += "MS_Adventure";
    } else {
      path += std::regex_replace(engine::EnumName(master), kLocaleInName, "");
    }
  } else if (engine::EnumIsDefined(static_cast<SC_SceneType>(sceneBuildIndex))) {
    path += engine::EnumName(static_cast<SC_SceneType>(sceneBuildIndex));
  } else {
    // A scene after the game's own in the build list (a test scene) has a container of its
    // own name.
    const auto& list = engine::SceneManager::BuildList();
    path += sceneBuildIndex >= 0 && sceneBuildIndex < static_cast<int>(list.size())
                ? list[static_cast<std::size_t>(sceneBuildIndex)]
                : std::to_string(sceneBuildIndex);
  }
  path += "_AC";
  if (localized) {
    path += "_";
    path += LocalizeManager::LocaleName(voiceLanguage);
  }
  return path;
}

namespace {
// Japanese stands in while there is no localize manager, so a path can be built early in start-up.
int VoiceLanguage() {
  auto lm = GameInstance::LocalizeManager();
  return lm ? lm->CurrentVoiceLanguage() : LocalizeManager::kJapanese;
}
}  // namespace

void AudioManager::LoadGameInstanceAudioContainer() {
  const int instance = static_cast<int>(ISMS_SceneType::IS_GameInstance);
  std::string path = GetPath(instance, false, VoiceLanguage());
  instanceAudioContainer = AudioContainer::Load(path);
  // A container is stored either once for all languages or once per language, so the first miss is
  // only a plain log; missing both is the error.
  if (instanceAudioContainer) return;
  Debug::Log("instanceAudioContainer == Null \npath = " + path);
  path = GetPath(instance, true, VoiceLanguage());
  instanceAudioContainer = AudioContainer::Load(path);
  if (!instanceAudioContainer) Debug::LogError("instanceAudioContainer == Null \npath = " + path);
}

// EnsureReady must come first: Awake may not have run yet, and SetOptionVolume does nothing
// without a mixer.
void AudioManager::Init() {
  EnsureReady();
  LoadGameInstanceAudioContainer();
  SetOptionVolume();
}

// Copies the four saved volumes to the mixer. This writes the master parameter too, so a call
// while muted ends the mute.
void AudioManager::SetOptionVolume() {
  auto save = GameInstance::SaveDataManager();
  if (!save || !qyxMixer) return;
  qyxMixer->SetFloat(MixerGroupMaster, save->GetMasterVolume());
  qyxMixer->SetFloat(MixerGroupBGM, save->GetBGMVolume());
  qyxMixer->SetFloat(MixerGroupSE, save->GetSEVolume());
  qyxMixer->SetFloat(MixerGroupVoice, save->GetVoiceVolume());
}

engine::Task<> AudioManager::LoadSceneContainer(int buildIndex, std::shared_ptr<AudioContainer>& slot,
                                                const char* label) {
  // Released before loading, so a failed load leaves the slot empty instead of holding the
  // previous scene's clips. slot refers to a member of the manager, which has to outlive the
  // coroutine.
  slot = nullptr;
  std::string path = GetPath(buildIndex, false, VoiceLanguage());
  // Loading reads the stored asset in one go, so the load is done when asked; the poll every
  // 0.1 s remains for a backend that streams.
  slot = AudioContainer::Load(path);
  if (slot) co_return;
  Debug::Log(std::string(label) + " == Null \npath = " + path);
  path = GetPath(buildIndex, true, VoiceLanguage());
  slot = AudioContainer::Load(path);
  if (!slot) Debug::LogError(std::string(label) + " == Null \npath = " + path);
  co_return;
}

engine::Task<> AudioManager::MasterSceneInit() {
  auto gm = GameInstance::GameManager();
  const int master = gm ? static_cast<int>(gm->currentMasterSceneType) : 0;
  co_await LoadSceneContainer(master, masterSceneAudioContainer, "masterSceneAudioContainer");
  // The marks belong to the previous scene's sounds; left set, they would let the next resume
  // restart them.
  isPaused = false;
  isBGMPlayed = false;
  isVoicePlayed.fill(false);
  isAmbietPlayed.fill(false);
}

engine::Task<> AudioManager::SCSceneInit() {
  auto gm = GameInstance::GameManager();
  // Without a child scene, or in the player's room, the slot is emptied, so requests for the Scene
  // container are skipped with a warning.
  if (!gm || gm->currentChildSceneType == SC_SceneType::None ||
      EnumExtensions::Equals(gm->currentMasterSceneType, ISMS_SceneType::MS_MyRoom_ja_JP, true)) {
    childSceneAudioContainer = nullptr;
    co_return;
  }
  co_await LoadSceneContainer(static_cast<int>(gm->currentChildSceneType), childSceneAudioContainer,
                              "childSceneAudioContainer");
}

AudioContainer* AudioManager::GetAudioContainer(AudioContainerType type) const {
  switch (type) {
    case AudioContainerType::GameInstance: return instanceAudioContainer.get();
    case AudioContainerType::MasterScene: return masterSceneAudioContainer.get();
    case AudioContainerType::Scene: return childSceneAudioContainer.get();
  }
  // Reached only by a value outside the enum; callers treat it like a container that is not
  // loaded.
  return nullptr;
}

// The gate in front of each request: it names the skipped call in the warning, and the caller
// returns on null.
AudioContainer* AudioManager::ContainerOrWarn(AudioContainerType type, const char* what) const {
  AudioContainer* c = GetAudioContainer(type);
  if (!c) {
    Debug::LogWarning(engine::Format("AudioContainer がロードされていないため {0} をスキップしました。container = {1}",
                                     what, engine::EnumName(type)));
  }
  return c;
}

// ---- effects ----

void AudioManager::PlaySE_2D(AudioContainerType type, int id, float volume, engine::AudioMixerGroup*) {
  if (!ContainerOrWarn(type, "PlaySE_2D")) return;
  // Stores the container type and the id, not the clip, so the clip is looked up when the queue is
  // drained, in the container loaded by then. The group argument is not used; the request carries
  // seGroup.
  seQueue.push_back(SEData{type, id, volume, seGroup, false, {}});
}

void AudioManager::PlaySE_2D(AudioContainerType type, std::string_view clipName, float volume,
                             engine::AudioMixerGroup*) {
  AudioContainer* c = ContainerOrWarn(type, "PlaySE_2D");
  if (!c) return;
  // An unknown name has been logged by the lookup and gives -1; the request is still queued and
  // finds no clip when drained.
  seQueue.push_back(SEData{type, c->GetAudioClipID(clipName), volume, seGroup, false, {}});
}

void AudioManager::PlaySE_3D(AudioContainerType type, int id, engine::Vector3 position, float volume,
                             engine::AudioMixerGroup*) {
  if (!ContainerOrWarn(type, "PlaySE_3D")) return;
  seQueue.push_back(SEData{type, id, volume, seGroup, true, position});
}

void AudioManager::PlaySE_3D(AudioContainerType type, std::string_view clipName, engine::Vector3 position,
                             float volume, engine::AudioMixerGroup*) {
  AudioContainer* c = ContainerOrWarn(type, "PlaySE_3D");
  if (!c) return;
  seQueue.push_back(SEData{type, c->GetAudioClipID(clipName), volume, seGroup, true, position});
}

// Hands the queued requests, oldest first, to sources that are not playing. Each free source takes
// one request, even one whose clip is missing. With sources 0 to 2 free, the others busy and four
// requests, the second without a clip: the first plays on 0, the second logs an error, the third
// plays on 2 and the fourth is dropped with a warning. Nothing is carried over to the next drain.
void AudioManager::DrainSEQueue() {
  const size_t bank = std::min<size_t>(SE_AudioSourceArray.size(), kMaxSE);
  size_t next = 0;  // the first request not yet taken
  for (size_t i = 0; i < bank && next < seQueue.size(); ++i) {
    AudioSource* src = Live(SE_AudioSourceArray[i]);
    if (!src || src->isPlaying()) continue;
    SEData request = seQueue[next++];
    AudioContainer* container = GetAudioContainer(request.containerType);
    AudioClipPtr clip = container ? container->GetAudioClip(request.id) : nullptr;
    if (!clip) {
      Debug::LogError("audio clip not found !");
      continue;
    }
    src->SetClip(clip);
    // Flat and positioned effects share the bank, so blend, position, group and volume are set
    // anew each time; otherwise a source would keep those of its last effect.
    src->spatialBlend = request.is3D ? 1.0f : 0.0f;
    src->transform()->SetPosition(request.position);
    src->SetOutputAudioMixerGroup(request.audioMixerGroup, qyxMixer);
    src->volume = request.volume;
    src->Play();
  }
  for (; next < seQueue.size(); ++next) {
    const SEData& dropped = seQueue[next];
    Debug::LogWarning(engine::Format("SEの再生がスキップされました！ container = {0}, id = {1}",
                                     engine::EnumName(dropped.containerType), dropped.id));
  }
  // Finished sources let go of their clips, so GetSE_AS does not find an effect that is over. A
  // source marked by AllPauseSE keeps its clip, which RestartSE needs.
  for (size_t i = 0; i < bank; ++i) {
    AudioSource* src = Live(SE_AudioSourceArray[i]);
    if (src && !src->isPlaying() && !isSEPlayed[i]) src->SetClip(nullptr);
  }
  seQueue.clear();
}

// Marks only sources that are playing at this moment. A second pause in a row finds them silent
// and leaves the earlier marks as they are.
void AudioManager::AllPauseSE() {
  for (size_t i = 0; i < SE_AudioSourceArray.size() && i < kMaxSE; ++i) {
    AudioSource* src = Live(SE_AudioSourceArray[i]);
    if (src && src->isPlaying()) {
      src->Pause();
      isSEPlayed[i] = true;
    }
  }
}

// Continues only the marked sources and clears each mark, so an effect that had ended by itself
// before the pause stays silent.
void AudioManager::RestartSE() {
  for (size_t i = 0; i < SE_AudioSourceArray.size() && i < kMaxSE; ++i) {
    AudioSource* src = Live(SE_AudioSourceArray[i]);
    if (src && !src->isPlaying() && isSEPlayed[i]) {
      PlayOrResume(src);
      isSEPlayed[i] = false;
    }
  }
}

// Compares clip objects, not names; the clip cache in AudioContainer keeps that valid when a
// container is reloaded. With the same effect on several sources the first is returned, and an
// effect still waiting in the queue is not found.
AudioSource* AudioManager::FindSEWithClip(const AudioClipPtr& clip) {
  if (!clip) return nullptr;
  for (auto& ref : SE_AudioSourceArray)
    if (AudioSource* src = Live(ref); src && src->clip() == clip) return src;
  return nullptr;
}

AudioSource* AudioManager::GetSE_AS(AudioContainerType type, int id) {
  AudioContainer* c = ContainerOrWarn(type, "GetSE_AS");
  return c ? FindSEWithClip(c->GetAudioClip(id)) : nullptr;
}

AudioSource* AudioManager::GetSE_AS(AudioContainerType type, std::string_view clipName) {
  AudioContainer* c = ContainerOrWarn(type, "GetSE_AS");
  return c ? FindSEWithClip(c->GetAudioClip(clipName)) : nullptr;
}

// ---- sounds on the caller's source ----

void AudioManager::PlayOnCallerSource(AudioContainer* container, int id, AudioSource* source) {
  // The callers have already checked the container. The source's volume is left alone, so the
  // volume argument of the PlayVoice_3D overloads that take a source has no effect, and the sound
  // goes through the voice group.
  if (!source) return;
  source->SetClip(container->GetAudioClip(id));
  source->SetOutputAudioMixerGroup(voiceGroup, qyxMixer);
  PlayOrResume(source);
}

void AudioManager::PlaySE_2D(AudioContainerType type, std::string_view clipName, AudioSource* source) {
  AudioContainer* c = ContainerOrWarn(type, "PlaySE_2D");
  if (c) PlayOnCallerSource(c, c->GetAudioClipID(clipName), source);
}

void AudioManager::PlayVoice_3D(AudioContainerType type, int id, AudioSource* source, float,
                                engine::AudioMixerGroup*) {
  AudioContainer* c = ContainerOrWarn(type, "PlayVoice_3D");
  if (c) PlayOnCallerSource(c, id, source);
}

void AudioManager::PlayVoice_3D(AudioContainerType type, std::string_view clipName, AudioSource* source, float,
                                engine::AudioMixerGroup*) {
  AudioContainer* c = ContainerOrWarn(type, "PlayVoice_3D");
  if (c) PlayOnCallerSource(c, c->GetAudioClipID(clipName), source);
}

// ---- lip-synced voices ----

AudioSource* AudioManager::VoiceSource(int slot) const {
  // Gives null for a slot out of range, a context that is gone or a context without a source.
  if (slot < 0 || static_cast<size_t>(slot) >= VoiceLipSyncContextArray.size()) return nullptr;
  engine::LipSyncContext* ctx = Live(VoiceLipSyncContextArray[static_cast<size_t>(slot)]);
  return ctx ? ctx->source() : nullptr;
}

// Returns the first slot whose source is idle. When none is, slot 0 gives way: its voice is cut
// off, its clip cleared and 0 returned, so a new line is heard at the cost of the one in slot 0.
// If slot 0 has no source either, the caller finds that out through VoiceSource.
int AudioManager::GetLipSyincEmptyNum() {
  const int slots = static_cast<int>(std::min<size_t>(VoiceLipSyncContextArray.size(), kMaxVoice));
  for (int i = 0; i < slots; ++i)
    if (AudioSource* src = VoiceSource(i); src && !src->isPlaying()) return i;
  if (AudioSource* first = VoiceSource(0)) {
    first->Stop();
    first->SetClip(nullptr);
  }
  return 0;
}

AudioSource* AudioManager::PlayVoice_3D(AudioContainerType type, const VoiceData& voice, engine::AudioMixerGroup*) {
  AudioContainer* c = ContainerOrWarn(type, "PlayVoice_3D");
  if (!c) return nullptr;
  AudioClipPtr clip = c->GetAudioClip(c->GetAudioClipID(voice.voiceName));
  const int slot = GetLipSyincEmptyNum();
  AudioSource* src = VoiceSource(slot);
  if (!src) {
    Debug::LogError("PlayVoice_3D: ボイス用のAudioSourceがありません");
    return nullptr;
  }
  // Slots are reused by different speakers, so the mouth shapes must be pointed at this speaker's
  // face before the voice starts. A bank may have fewer morph targets than contexts; the voice
  // then plays without moving a face.
  if (static_cast<size_t>(slot) < VoiceMorphTargetArray.size())
    if (engine::LipSyncMorphTarget* morph = Live(VoiceMorphTargetArray[static_cast<size_t>(slot)]))
      morph->SetFace(voice.faceMesh, voice.visemeToBlendTargets);
  src->transform()->SetPosition(voice.position);
  src->SetClip(clip);
  src->volume = voice.volume;
  src->SetOutputAudioMixerGroup(voiceGroup, qyxMixer);
  PlayOrResume(src);
  return src;
}

void AudioManager::AllVoiceStop() {
  for (int i = 0; i < static_cast<int>(VoiceLipSyncContextArray.size()) && i < kMaxVoice; ++i) {
    if (AudioSource* src = VoiceSource(i); src && src->isPlaying()) {
      src->Stop();
      src->SetClip(nullptr);
    }
  }
}

// Works like AllPauseSE: only voices playing now are marked, and AllVoicePlay continues just
// those.
void AudioManager::AllVoicePause() {
  for (int i = 0; i < static_cast<int>(VoiceLipSyncContextArray.size()) && i < kMaxVoice; ++i) {
    if (AudioSource* src = VoiceSource(i); src && src->isPlaying()) {
      src->Pause();
      isVoicePlayed[static_cast<size_t>(i)] = true;
    }
  }
}

void AudioManager::AllVoicePlay() {
  for (int i = 0; i < static_cast<int>(VoiceLipSyncContextArray.size()) && i < kMaxVoice; ++i) {
    AudioSource* src = VoiceSource(i);
    // A source that is already playing again, or has lost its clip, is left alone and its mark
    // stays.
    if (src && !src->isPlaying() && src->clip() && isVoicePlayed[static_cast<size_t>(i)]) {
      PlayOrResume(src);
      isVoicePlayed[static_cast<size_t>(i)] = false;
    }
  }
}

// ---- ambient loops ----

void AudioManager::PlayAmbientClip(const AudioClipPtr& clip, float volume) {
  if (!clip) return;  // nothing to play; a failed name lookup has been reported
  // The first pass takes the earliest source that holds this clip or none at all. StopAmbientClip
  // leaves the clip on its source, so a stopped loop comes back to the same place: with wind on 0,
  // rain on 1 and 2 empty, rain takes 1.
  AudioSource* free = nullptr;
  for (size_t i = 0; i < Ambient_AudioSourceArray.size() && i < kMaxAmbient && !free; ++i) {
    AudioSource* src = Live(Ambient_AudioSourceArray[i]);
    if (src && (src->clip() == clip || !src->clip())) free = src;
  }
  // A stopped loop whose clip no loaded container holds any more belongs to a scene that has
  // gone: nothing can ask for it again, so its source is free for this one.
  for (size_t i = 0; i < Ambient_AudioSourceArray.size() && i < kMaxAmbient && !free; ++i) {
    AudioSource* src = Live(Ambient_AudioSourceArray[i]);
    // Paused loops are passed over, marked or not, since ReStartAmbient may still want them.
    if (src && !src->isPlaying() && !src->isPaused() && !isAmbietPlayed[i] && !InLoadedContainer(src->clip()))
      free = src;
  }
  if (!free) {
    Debug::LogError(engine::Format("余っているAmbient用のAudioSourceは有りません！\n鳴らせるのは最大 {0} 個まで",
                                   static_cast<int>(Ambient_AudioSourceArray.size())));
    return;
  }
  free->loop = true;
  free->volume = volume;
  free->SetClip(clip);
  // Ambient loops have no mixer group of their own; they follow the effects volume.
  free->SetOutputAudioMixerGroup(seGroup, qyxMixer);
  free->Play();
}

// Compares clip objects across the three loaded containers; an empty slot is passed over.
bool AudioManager::InLoadedContainer(const AudioClipPtr& clip) const {
  for (const AudioContainer* c : {instanceAudioContainer.get(), masterSceneAudioContainer.get(), childSceneAudioContainer.get()})
    if (c)
      for (const auto& e : c->audioDataList)
        if (e.audioClip == clip) return true;
  return false;
}

void AudioManager::PlayAmbient(AudioContainerType type, int id, float volume) {
  if (AudioContainer* c = ContainerOrWarn(type, "PlayAmbient")) PlayAmbientClip(c->GetAudioClip(id), volume);
}

void AudioManager::PlayAmbient(AudioContainerType type, std::string_view clipName, float volume) {
  if (AudioContainer* c = ContainerOrWarn(type, "PlayAmbient")) PlayAmbientClip(c->GetAudioClip(clipName), volume);
}

// Stops the first source holding the clip and does nothing when there is none. The clip stays on
// the source, which PlayAmbientClip relies on to find it again.
void AudioManager::StopAmbientClip(const AudioClipPtr& clip) {
  if (!clip) return;
  for (auto& ref : Ambient_AudioSourceArray)
    if (AudioSource* src = Live(ref); src && src->clip() == clip) {
      src->Stop();
      return;
    }
}

void AudioManager::StopAmbient(AudioContainerType type, int id) {
  if (AudioContainer* c = ContainerOrWarn(type, "StopAmbient")) StopAmbientClip(c->GetAudioClip(id));
}

void AudioManager::StopAmbient(AudioContainerType type, std::string_view clipName) {
  if (AudioContainer* c = ContainerOrWarn(type, "StopAmbient")) StopAmbientClip(c->GetAudioClip(clipName));
}

// Sets the volume directly, without a fade, on the first source holding the clip, whether or not
// it is playing.
void AudioManager::SetAmbientClipVolume(const AudioClipPtr& clip, float volume) {
  if (!clip) return;
  for (auto& ref : Ambient_AudioSourceArray)
    if (AudioSource* src = Live(ref); src && src->clip() == clip) {
      src->volume = volume;
      return;
    }
}

void AudioManager::SetAmibientVolume(AudioContainerType type, int id, float volume) {
  if (AudioContainer* c = ContainerOrWarn(type, "SetAmibientVolume")) SetAmbientClipVolume(c->GetAudioClip(id), volume);
}

void AudioManager::SetAmibientVolume(AudioContainerType type, std::string_view clipName, float volume) {
  if (AudioContainer* c = ContainerOrWarn(type, "SetAmibientVolume"))
    SetAmbientClipVolume(c->GetAudioClip(clipName), volume);
}

void AudioManager::PauseAmbient() {
  for (size_t i = 0; i < Ambient_AudioSourceArray.size() && i < kMaxAmbient; ++i) {
    AudioSource* src = Live(Ambient_AudioSourceArray[i]);
    if (src && src->clip() && src->isPlaying()) {
      src->Pause();
      isAmbietPlayed[i] = true;
    }
  }
}

void AudioManager::ReStartAmbient() {
  for (size_t i = 0; i < Ambient_AudioSourceArray.size() && i < kMaxAmbient; ++i) {
    AudioSource* src = Live(Ambient_AudioSourceArray[i]);
    // The mark alone decides: a loop stopped before the pause still holds its clip but was never
    // marked, so it stays stopped.
    if (src && src->clip() && isAmbietPlayed[i]) {
      PlayOrResume(src);
      isAmbietPlayed[i] = false;
    }
  }
}

// ---- music ----

void AudioManager::BGMFadeAnimClear() {
  // Ends the fade held in bgmFadeAnimation before a caller makes the next one, so the two do not
  // both write the music's volume.
  if (bgmFadeAnimation && bgmFadeAnimation->IsPlaying()) bgmFadeAnimation->Kill(true);
  if (bgmFadeAnimation) bgmFadeAnimation->Kill();
}

// Three cases follow. A silent source starts the clip at 0 and fades it in. A source already
// playing a track of the same name is left to play on. Otherwise the old track fades out first and
// the new one fades in after it, so with fadeSeconds = 1 the change takes about two seconds.
void AudioManager::PlayBGMClip(const AudioClipPtr& clip, float volume, float fadeSeconds) {
  AudioSource* bgm = Live(BGM_AudioSource);
  if (!bgm) return;
  if (!clip) return;  // no track: the music that plays is left alone
  BGMFadeAnimClear();
  // The fades run on after this call, so their lambdas hold a reference that they test each time
  // instead of a plain pointer.
  engine::Ref<AudioSource> ref(bgm);
  auto get = [ref] { return ref ? ref->volume : 0.0f; };
  auto set = [ref](float v) {
    if (ref) ref->volume = v;
  };
  if (!bgm->isPlaying()) {
    bgm->volume = 0.0f;
    bgmFadeAnimation = engine::Tweens::To(get, set, volume, fadeSeconds);
    bgmFadeAnimation->SetLink(this);
    bgm->SetClip(clip);
    PlayOrResume(bgm);
    return;
  }
  // Compared by name, so the same track from another container also counts as already playing.
  if (bgm->clip() && bgm->clip()->name() == clip->name()) return;
  bgmFadeAnimation = engine::Tweens::To(get, set, 0.0f, fadeSeconds);
  bgmFadeAnimation->SetLink(this);
  // The lambda holds its own copy of the clip pointer, so the new track survives even if its
  // container is unloaded during the fade-out.
  bgmFadeAnimation->OnComplete([this, ref, clip, volume, fadeSeconds, get, set] {
    if (!ref) return;
    ref->Stop();
    engine::Tweens::To(get, set, volume, fadeSeconds)->SetLink(this);
    ref->SetClip(clip);
    ref->Play();
  });
}

void AudioManager::PlayBGM(AudioContainerType type, int id, float volume, float fadeSeconds) {
  if (AudioContainer* c = ContainerOrWarn(type, "PlayBGM")) PlayBGMClip(c->GetAudioClip(id), volume, fadeSeconds);
}

void AudioManager::PlayBGM(AudioContainerType type, std::string_view clipName, float volume, float fadeSeconds) {
  if (AudioContainer* c = ContainerOrWarn(type, "PlayBGM")) PlayBGMClip(c->GetAudioClip(clipName), volume, fadeSeconds);
}

// Fades the music to silence and then stops it. isBGMFaded stays set while that is under way, so
// RePlayBGM can tell music that was on its way out from music that should come back.
void AudioManager::StopBGM(float fadeSeconds) {
  AudioSource* bgm = Live(BGM_AudioSource);
  if (!bgm) return;
  BGMFadeAnimClear();
  engine::Ref<AudioSource> ref(bgm);
  isBGMFaded = true;
  bgmFadeAnimation = engine::Tweens::To([ref] { return ref ? ref->volume : 0.0f; },
                                        [ref](float v) {
                                          if (ref) ref->volume = v;
                                        },
                                        0.0f, fadeSeconds);
  bgmFadeAnimation->SetLink(this);
  bgmFadeAnimation->OnComplete([this, ref] {
    if (ref) ref->Stop();
    isBGMPlayed = false;
    // If the fade ends during a pause the flag is kept, and RePlayBGM then goes through the
    // fade-out again instead of bringing the music back.
    if (!isPaused) isBGMFaded = false;
  });
}

void AudioManager::PauseBGM() {
  AudioSource* bgm = Live(BGM_AudioSource);
  if (bgm && bgm->isPlaying()) {
    bgm->Pause();
    // Set only when music was really playing, so a second pause in a row does not lose the mark.
    isBGMPlayed = true;
  }
}

void AudioManager::RePlayBGM() {
  AudioSource* bgm = Live(BGM_AudioSource);
  if (!bgm) return;
  // Tested before isBGMPlayed: music paused during its fade-out carries both flags, and ending it
  // takes precedence. Otherwise the same clip fades in to 0.5 over one second.
  if (isBGMFaded) {
    StopBGM(1.0f);
    isBGMPlayed = false;
  } else if (isBGMPlayed) {
    PlayBGMClip(bgm->clip(), 0.5f, 1.0f);
    isBGMPlayed = false;
  }
}

// ---- master volume, pause and focus ----

void AudioManager::Mute() {
  // Only the master parameter changes; the other three volumes and the save stay as they are, so
  // Unmute can read the right value back from the save.
  if (qyxMixer) qyxMixer->SetFloat(MixerGroupMaster, kMutedDecibel);
}

void AudioManager::Unmute() {
  auto save = GameInstance::SaveDataManager();
  // Without a save manager (tests of a partial instance scene) a new record's 0 dB.
  if (qyxMixer) qyxMixer->SetFloat(MixerGroupMaster, save ? save->GetMasterVolume() : 0.0f);
}

bool AudioManager::IsMuted() const {
  auto db = qyxMixer ? qyxMixer->GetFloat(MixerGroupMaster) : std::nullopt;
  // A saved master volume at or below kMutedDecibel counts as muted too; without a mixer or a
  // value the answer is false.
  return db && *db <= kMutedDecibel;
}

bool AudioManager::InStoryScene() const {
  auto gm = GameInstance::GameManager();
  return gm && EnumExtensions::Equals(gm->currentMasterSceneType, ISMS_SceneType::MS_Adventure_ja_JP, true);
}

// Can run twice in a row, once for the pause and once for the lost focus: the marks are set only
// for sources still playing, so the second run does not disturb them. Game time is stopped only in
// a story scene, and only when the focus is lost.
void AudioManager::PauseAll(bool focusLost) {
  if (focusLost && InStoryScene()) engine::Time::SetTimeScale(0.0f);
  isPaused = true;
  PauseAmbient();
  AllVoicePause();
  PauseBGM();
  AllPauseSE();
  Mute();
}

void AudioManager::ResumeAll(bool focusRegained) {
  // Pause and focus can both report the return; the first call resumes the sound and later ones
  // end here. It also ignores a focus event that no pause came before.
  if (!isPaused) return;
  isPaused = false;
  ReStartAmbient();
  // Voices continue only in a story scene; elsewhere a paused line is not taken up again.
  if (InStoryScene()) {
    AllVoicePlay();
    if (focusRegained) engine::Time::SetTimeScale(1.0f);
  }
  RePlayBGM();
  RestartSE();
  Unmute();
}

void AudioManager::OnApplicationPause(bool paused) {
  if (paused) PauseAll(false);
  else ResumeAll(false);
}

void AudioManager::OnApplicationFocus(bool focused) {
  if (!focused) PauseAll(true);
  else ResumeAll(true);
}

namespace {
// Scene documents name a sound source's clip by its clip list and name; the list is read as the
// game reads it, without the language first and then in the voice language.
engine::AudioClipPtr FindClipForDocument(const std::string& list, const std::string& clip) {
  if (list.empty() || clip.empty()) return nullptr;
  for (bool localized : {false, true}) {
    std::string path = "Audio/" + list;
    if (localized) path += "_" + LocalizeManager::LocaleName(VoiceLanguage());
    // The first container that loads decides: if it lacks the clip, the voice language's one is
    // not tried. Names are compared here rather than through GetAudioClip, which would log an
    // error for a miss. The container may be released on return; the clip lives on through its own
    // pointer.
    if (auto container = AudioContainer::Load(path)) {
      for (const auto& e : container->audioDataList)
        if (e.audioName == clip) return e.audioClip;
      return nullptr;
    }
  }
  return nullptr;
}
// The comma expression installs the finder while static objects are initialised; the constant
// exists only to have it run then.
const bool kClipFinderInstalled = (engine::SetAudioClipFinder(FindClipForDocument), true);
}  // namespace
