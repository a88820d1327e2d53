#pragma once
// Slides its renderer's main texture offset from the start value to finishOffset in even
// steps, waits at each end, and repeats (IsLoop) or removes itself, leaving the end offset.
// All times are on scaled time.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "engine/render/Material.h"

class MoveRenderTextureUV : public engine::Component {
 public:
  static constexpr const char* MainTex = "_MainTex";

  bool IsLoop = false;
  engine::Vector2 finishOffset{0, 0};
  float startWaitSecond = 2;
  float finishWaitSecond = 2;
  float durationSecond = 10;
  float updateSecond = 0.1f;
  engine::MaterialPtr material;
  engine::Vector2 defaultOffset;
  engine::Vector2 offset;

  // Steps from start to end: ceil(durationSecond / updateSecond), in single precision.
  static int StepCount(float durationSecond, float updateSecond);

  void Start() override;
  void Fields(engine::Archive& ar) override;

 private:
  engine::Task<> Slide();
  void Apply(engine::Vector2 value);
};
