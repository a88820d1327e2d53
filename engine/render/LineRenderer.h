#pragma once
// A line through a list of points, as data: positions, widths and colours.
#include <vector>

#include "engine/Archive.h"
#include "engine/Math.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
 public:
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 1;
  float endWidth = 1;
  float widthMultiplier = 1;
  Gradient colorGradient;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Growing keeps the existing points and adds zero points; shrinking drops the last ones.
  void SetPositionCount(int count);
  // Out-of-range indexes are ignored (and read as zero).
  void SetPosition(int index, Vector3 position);
  Vector3 GetPosition(int index) const;
  void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
  const std::vector<Vector3>& GetPositions() const { return positions_; }

  // The colours at the two ends (through the gradient).
  Color startColor() const { return colorGradient.Evaluate(0); }
  Color endColor() const { return colorGradient.Evaluate(1); }
  void SetStartColor(Color c);
  void SetEndColor(Color c);

  void Fields(Archive& ar) override;

 private:
  std::vector<Vector3> positions_;
};

// Replaces the key at one end of a gradient (colour and alpha), keeping the other keys.
void SetGradientEnd(Gradient& gradient, bool atStart, Color c);

}  // namespace engine
