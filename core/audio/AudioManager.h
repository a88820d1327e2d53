#pragma once
// Music, effects, ambience and voices. (Thin for now: the scene change's calls only.)
#include "engine/Component.h"
#include "engine/Task.h"

class AudioManager : public engine::Component {
 public:
  void Init() {}
  void Mute() { muted_ = true; }
  void Unmute() { muted_ = false; }
  bool IsMuted() const { return muted_; }
  void StopBGM(float fadeOutSeconds) {}
  engine::Task<> MasterSceneInit() { co_return; }
  engine::Task<> SCSceneInit() { co_return; }

 private:
  bool muted_ = false;
};
