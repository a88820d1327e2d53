#pragma once
// The sky drawn behind a camera that clears to its skybox: a gradient from a hazy horizon up
// to a deeper zenith, a darker haze below the horizon, and the sun's glow and disc toward the
// scene's sun. Drawn as one screen-filling triangle at the far plane, before anything else.
#include <memory>
#include <string>

#include "engine/Math.h"

namespace platform {

class ShaderProgram;

struct SkyColors {
  engine::Color zenith{0.22f, 0.45f, 0.85f, 1};
  engine::Color horizon{0.74f, 0.85f, 0.95f, 1};
  engine::Color below{0.52f, 0.6f, 0.68f, 1};
  engine::Color sun{1.0f, 0.93f, 0.78f, 1};
};

class ProceduralSky {
 public:
  // nullptr with the driver's log when the program does not compile. Needs a current GL context.
  static std::unique_ptr<ProceduralSky> Create(std::string& error);
  ~ProceduralSky();
  ProceduralSky(const ProceduralSky&) = delete;
  ProceduralSky& operator=(const ProceduralSky&) = delete;

  // `projection` is the eye's column-major projection, `right`, `up` and `forward` its axes
  // in the world, `toSun` the direction toward the sun. Leaves the depth buffer as it was.
  void Draw(const float (&projection)[16], const engine::Vector3& right, const engine::Vector3& up,
            const engine::Vector3& forward, const engine::Vector3& toSun, const SkyColors& colors = {});

 private:
  ProceduralSky() = default;
  std::unique_ptr<ShaderProgram> program_;
  unsigned vao_ = 0;
};

// Inverts a column-major 4x4; false (and `out` untouched) for a singular one.
bool InvertMatrix(const float (&m)[16], float (&out)[16]);

}  // namespace platform
