#pragma once
// A trail left behind a moving object, as data: each frame the object's world position is
// added when it has moved at least minVertexDistance from the last point, and points older
// than `time` seconds (game time) fall away, so a trail that stands still fades out.
// Clear() empties the trail at once.
#include <vector>

#include "engine/Archive.h"
#include "engine/Math.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
 public:
  float time = 5;
  float minVertexDistance = 0.1f;
  bool emitting = true;
  float startWidth = 1;
  float endWidth = 1;
  float widthMultiplier = 1;
  Gradient colorGradient;

  ~TrailRenderer() override;

  int positionCount() const { return static_cast<int>(points_.size() - first_); }
  Vector3 GetPosition(int index) const;
  void Clear() {
    points_.clear();
    first_ = 0;
  }

  Color startColor() const { return colorGradient.Evaluate(0); }
  Color endColor() const { return colorGradient.Evaluate(1); }
  void SetStartColor(Color c);
  void SetEndColor(Color c);

  void OnEnable() override;
  void OnDisable() override;
  void Fields(Archive& ar) override;

  // One frame's step of every active trail (the engine calls it).
  static void StepAll();

 private:
  struct Point {
    Vector3 position;
    double bornAt = 0;
  };
  void Step();
  // Points oldest first; those before first_ have fallen away (they go in one move once
  // they are half the list, so a long trail costs the same each frame as a short one).
  std::vector<Point> points_;
  size_t first_ = 0;
  Vector3 lastSample_;
  bool sampled_ = false;
};

}  // namespace engine
