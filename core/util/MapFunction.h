#pragma once

class MapFunction {
 public:
  static float mapNomalize(float value, float start1, float stop1) { return (value - start1) / (stop1 - start1); }
  // Not clamped: values outside [start1, stop1] map outside [start2, stop2].
  static float Map(float value, float start1, float stop1, float start2, float stop2) {
    return (value - start1) / (stop1 - start1) * (stop2 - start2) + start2;
  }
};
