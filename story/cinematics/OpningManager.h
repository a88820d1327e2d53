#pragma once
// The opening: one video on a screen; at 61.7 s of it the screen turns white, the book flies
// towards the player and the view turns white again; the video's end leads to the first talk
// of the tutorial chain. Taking the headset off (or losing input focus) pauses the whole game
// and the video until it is back.
#include "core/sceneflow/BaseMasterSceneManager.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Reactive.h"
#include "engine/Tween.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/video/VideoPlayer.h"

class OpningManager : public BaseMasterSceneManager {
 public:
  // Video time at which the book sequence starts, and where debug mode starts the video.
  static constexpr double BookAnimationStartTime = 61.7;
  static constexpr double DebugStartTime = 59.0;
  // Unscaled seconds a preparation may take before the scene gives up on the video.
  static constexpr float PrepareTimeoutSeconds = 10.0f;
  static constexpr float MountResumeDelay = 1.0f;
  static constexpr float FocusResumeDelay = 0.5f;
  static constexpr float BookMoveTime = 3.0f;
  static constexpr float SecondFadeDelay = 0.5f;
  static inline const engine::Vector3 OutOfSightPosition{9999, 9999, 9999};

  // Designers' settings.
  engine::Ref<engine::VideoPlayer> videoPlayer;
  // The screen's renderer; its shared material is `screenMaterial`.
  engine::Ref<engine::Renderer> screen;
  bool isDebugMode = false;
  engine::Ref<engine::GameObject> book;
  engine::Ref<engine::SpriteRenderer> fadeOutWhite;
  float fadeOutAnimationTime = 0.5f;
  float fadeInAnimationTime = 3.5f;
  engine::Vector3 bookStartPosition{0, 0.8f, 2};
  engine::Vector3 bookStartRotation{60, 180, 0};  // Euler angles
  engine::Vector3 bookEndPosition{0, 1.2f, 0.95f};
  engine::Vector3 bookEndRotation{80, 180, 0};  // Euler angles
  float fadeOutAnimationPart2Time = 3.0f;

  // Run-time state.
  engine::MaterialPtr screenMaterial;
  bool isBookAnimation = false;
  float fadeOutAnimationAlphaNum = 0;
  float fadeInAnimationAlphaNum = 1;
  float fadeOutAnimationPart2AlphaNum = 0;
  bool isPauseByDeviceOperation = false;

  engine::Task<> SceneInit() override;
  void SceneStart() override;
  void Dispose() override;
  void Update() override;
  void Fields(engine::Archive& ar) override;

  void InitBookAnimation();
  void StartFadeOutAnimation();
  // The same as StartFadeOutAnimation.
  void StartFadeOutFadeInAnimation() { StartFadeOutAnimation(); }
  void OnCompletedLoad(engine::VideoPlayer& source);
  void EndReached(engine::VideoPlayer& source);
  void EndOpningMovie();

  // Headset handlers.
  void OnHMDUnmounted();
  void OnHMDMounted();
  void OnInputFocusLost();
  void OnInputFocusAcquired();

  bool hasEnded() const { return isEnd_; }

 private:
  void SetScreenColor(engine::Color color);
  void SetWhiteAlpha(float alpha);
  void PauseByDevice();
  void ResumeAfter(float seconds);
  void UnsubscribeHeadset();
  void StopVideoEvents();

  engine::Vector3 bookEuler_;
  int endReachedId_ = 0;
  int preparedId_ = 0;
  bool isEnd_ = false;
  bool preparing_ = false;
  float prepareElapsed_ = 0;
  engine::CompositeSubscription headset_;
};
