#pragma once
// The game's one sound manager, on the instance scene. It owns every sound source that no
// scene object owns: the music source, up to ten effect sources, three looping ambient
// sources and three lip-synced voice slots, and the mixer with its four exposed volumes.
//
// Sounds are addressed by a container kind and a clip id (an index into the container; the
// clip enums of core/audio/AudioClipEnums.h name them) or a clip name. Each kind holds one
// loaded clip container: the instance scene's (loaded at start-up and when the voice
// language changes) and the current master and child scene's (replaced by every scene
// change). A request for a kind that has no loaded container is dropped with one warning.
//
// Effects requested during a frame are queued and started together at the end of the frame
// (the engine's audio step) on the effect sources idle then; a request that finds no idle
// source is dropped with a warning. Music cross-fades with tweens on scaled time. When the
// application pauses or loses focus every bank is paused and the master volume muted.
//
// When the designers give no sources the manager builds its banks as child objects
// ("BGM_AudioSource", "SE_AudioSource_0".., "Ambient_AudioSource_0".., "VoiceLipSync_0"..).
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/audio/AudioContainer.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "engine/Tween.h"

namespace engine {
class AudioMixer;
class AudioMixerGroup;
class AudioSource;
class LipSyncContext;
class LipSyncMorphTarget;
class SkinnedMeshRenderer;
}  // namespace engine

#define AUDIO_CONTAINER_TYPE_MEMBERS(X) X(GameInstance, 0) X(MasterScene, 1) X(Scene, 2)
ENGINE_ENUM(AudioContainerType, int, AUDIO_CONTAINER_TYPE_MEMBERS)

class AudioManager : public engine::Component {
 public:
  // One queued sound effect.
  struct SEData {
    AudioContainerType containerType = AudioContainerType::GameInstance;
    int id = 0;
    float volume = 1.0f;
    engine::AudioMixerGroup* audioMixerGroup = nullptr;
    bool is3D = false;
    engine::Vector3 position;
  };

  // One lip-synced voice.
  struct VoiceData {
    std::string voiceName;
    float volume = 1.0f;
    bool useLipSync = false;  // carried, not read
    engine::Vector3 position;
    engine::Ref<engine::SkinnedMeshRenderer> faceMesh;
    std::vector<int> visemeToBlendTargets;  // blend-shape index per viseme (15)
  };

  static constexpr const char* MixerGroupMaster = "MasterVolume";
  static constexpr const char* MixerGroupBGM = "BGMVolume";
  static constexpr const char* MixerGroupSE = "SEVolume";
  static constexpr const char* MixerGroupVoice = "VoiceVolume";
  static constexpr const char* AudioPath = "Audio/";
  static constexpr int kMaxSE = 10;
  // Room the effect queue starts with: more than a busy frame asks for.
  static constexpr size_t kQueuedSERoom = 64;
  static constexpr int kMaxAmbient = 3;
  static constexpr int kMaxVoice = 3;
  static constexpr float kMutedDecibel = -80.0f;

  AudioManager();
  ~AudioManager() override;

  // Designers' settings.
  std::string qyxMixerAsset = "audio/GameAudioMixer";
  engine::Ref<engine::AudioSource> BGM_AudioSource;
  std::vector<engine::Ref<engine::AudioSource>> SE_AudioSourceArray;
  std::vector<engine::Ref<engine::AudioSource>> Ambient_AudioSourceArray;
  std::vector<engine::Ref<engine::LipSyncContext>> VoiceLipSyncContextArray;
  std::vector<engine::Ref<engine::LipSyncMorphTarget>> VoiceMorphTargetArray;
  std::string masterGroupName = "Master", bgmGroupName = "BGM", seGroupName = "SE", voiceGroupName = "Voice";
  void Fields(engine::Archive& archive) override;

  // Resolved from the settings.
  std::shared_ptr<engine::AudioMixer> qyxMixer;
  engine::AudioMixerGroup* masterGroup = nullptr;
  engine::AudioMixerGroup* bgmGroup = nullptr;
  engine::AudioMixerGroup* seGroup = nullptr;
  engine::AudioMixerGroup* voiceGroup = nullptr;

  // Run-time state.
  std::shared_ptr<AudioContainer> instanceAudioContainer;
  std::shared_ptr<AudioContainer> masterSceneAudioContainer;
  std::shared_ptr<AudioContainer> childSceneAudioContainer;
  // Emptied every frame; it keeps its room, so queuing a sound costs no allocation.
  std::vector<SEData> seQueue;
  engine::TweenPtr bgmFadeAnimation;
  bool isPaused = false;
  std::array<bool, kMaxSE> isSEPlayed{};
  std::array<bool, kMaxAmbient> isAmbietPlayed{};
  std::array<bool, kMaxVoice> isVoicePlayed{};
  bool isBGMPlayed = false;
  bool isBGMFaded = false;

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

  void Init();
  void LoadGameInstanceAudioContainer();
  void SetOptionVolume();
  engine::Task<> MasterSceneInit();
  engine::Task<> SCSceneInit();
  AudioContainer* GetAudioContainer(AudioContainerType type) const;

  // Effects, queued for the end of the frame. The mixer-group argument is ignored: effects
  // always go to the effect group.
  void PlaySE_2D(AudioContainerType type, int id, float volume, engine::AudioMixerGroup* ignored = nullptr);
  void PlaySE_2D(AudioContainerType type, std::string_view clipName, float volume,
                 engine::AudioMixerGroup* ignored = nullptr);
  void PlaySE_3D(AudioContainerType type, int id, engine::Vector3 position, float volume,
                 engine::AudioMixerGroup* ignored = nullptr);
  void PlaySE_3D(AudioContainerType type, std::string_view clipName, engine::Vector3 position, float volume,
                 engine::AudioMixerGroup* ignored = nullptr);
  // Plays at once on the caller's source through the voice group; the source keeps its volume.
  void PlaySE_2D(AudioContainerType type, std::string_view clipName, engine::AudioSource* source);
  void PlayVoice_3D(AudioContainerType type, int id, engine::AudioSource* source, float ignoredVolume = 1.0f,
                    engine::AudioMixerGroup* ignored = nullptr);
  void PlayVoice_3D(AudioContainerType type, std::string_view clipName, engine::AudioSource* source,
                    float ignoredVolume = 1.0f, engine::AudioMixerGroup* ignored = nullptr);
  // A lip-synced voice on a voice slot; returns the slot's source (nullptr when dropped).
  engine::AudioSource* PlayVoice_3D(AudioContainerType type, const VoiceData& voice,
                                    engine::AudioMixerGroup* ignored = nullptr);
  int GetLipSyincEmptyNum();
  void AllVoiceStop();
  void AllVoicePause();
  void AllVoicePlay();

  void PlayAmbient(AudioContainerType type, int id, float volume);
  void PlayAmbient(AudioContainerType type, std::string_view clipName, float volume);
  void StopAmbient(AudioContainerType type, int id);
  void StopAmbient(AudioContainerType type, std::string_view clipName);
  void SetAmibientVolume(AudioContainerType type, int id, float volume);
  void SetAmibientVolume(AudioContainerType type, std::string_view clipName, float volume);
  void PauseAmbient();
  void ReStartAmbient();

  void AllPauseSE();
  void RestartSE();
  // The effect source whose current clip is that clip, or nullptr.
  engine::AudioSource* GetSE_AS(AudioContainerType type, int id);
  engine::AudioSource* GetSE_AS(AudioContainerType type, std::string_view clipName);

  void PlayBGM(AudioContainerType type, int id, float volume, float fadeSeconds);
  void PlayBGM(AudioContainerType type, std::string_view clipName, float volume, float fadeSeconds);
  void StopBGM(float fadeSeconds);
  void PauseBGM();
  void RePlayBGM();
  void BGMFadeAnimClear();

  void Mute();
  void Unmute();
  // The master volume is at the mute level.
  bool IsMuted() const;

  // Clip ids given as members of a clip enum.
  template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
  void PlaySE_2D(AudioContainerType t, E id, float volume, engine::AudioMixerGroup* g = nullptr) {
    PlaySE_2D(t, static_cast<int>(id), volume, g);
  }
  template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
  void PlaySE_3D(AudioContainerType t, E id, engine::Vector3 p, float volume, engine::AudioMixerGroup* g = nullptr) {
    PlaySE_3D(t, static_cast<int>(id), p, volume, g);
  }
  template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
  void PlayVoice_3D(AudioContainerType t, E id, engine::AudioSource* s, float v = 1.0f,
                    engine::AudioMixerGroup* g = nullptr) {
    PlayVoice_3D(t, static_cast<int>(id), s, v, g);
  }
  template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
  void PlayAmbient(AudioContainerType t, E id, float volume) { PlayAmbient(t, static_cast<int>(id), volume); }
  template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
  void StopAmbient(AudioContainerType t, E id) { StopAmbient(t, static_cast<int>(id)); }
  template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
  void SetAmibientVolume(AudioContainerType t, E id, float v) { SetAmibientVolume(t, static_cast<int>(id), v); }
  template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
  engine::AudioSource* GetSE_AS(AudioContainerType t, E id) { return GetSE_AS(t, static_cast<int>(id)); }
  template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
  void PlayBGM(AudioContainerType t, E id, float volume, float fade) { PlayBGM(t, static_cast<int>(id), volume, fade); }

  // Asset path of a scene's clip container ("Audio/MS_InGame_AC", with "_ja_JP"/"_en_US" for
  // the localised variant in the given voice language).
  static std::string GetPath(int sceneBuildIndex, bool localized, int voiceLanguage);

  // The end-of-frame start of queued effects (the engine's audio step runs it).
  void DrainSEQueue();

 private:
  void EnsureReady();
  void BuildMissingBanks();
  void ResolveMixer();
  AudioContainer* ContainerOrWarn(AudioContainerType type, const char* what) const;
  engine::Task<> LoadSceneContainer(int buildIndex, std::shared_ptr<AudioContainer>& slot, const char* label);
  void PlayAmbientClip(const engine::AudioClipPtr& clip, float volume);
  // Whether one of the three loaded containers holds the clip.
  bool InLoadedContainer(const engine::AudioClipPtr& clip) const;
  void StopAmbientClip(const engine::AudioClipPtr& clip);
  void SetAmbientClipVolume(const engine::AudioClipPtr& clip, float volume);
  engine::AudioSource* FindSEWithClip(const engine::AudioClipPtr& clip);
  void PlayBGMClip(const engine::AudioClipPtr& clip, float volume, float fadeSeconds);
  void PlayOnCallerSource(AudioContainer* container, int id, engine::AudioSource* source);
  void PauseAll(bool focusLost);
  void ResumeAll(bool focusRegained);
  bool InStoryScene() const;
  engine::AudioSource* VoiceSource(int slot) const;
  int drainHook_ = 0;
  bool ready_ = false;
};
