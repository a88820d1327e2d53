#pragma once
// A development scene's render-texture snapshot: 8 s of unscaled time after its start it copies
// `renderTexture` into an RGB texture of the same size and writes it as a PNG file under the
// data folder (SavedPath). A missing texture is logged and nothing is written.
#include <filesystem>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/render/RenderTexture.h"

class TestRenderTexture : public engine::Component {
 public:
  static constexpr float kDelaySeconds = 8.0f;
  // Below the data folder; fixed, never taken from outside.
  static constexpr const char* kSavedPath = "/KORVEX/RawData/SavedRenderTexture/saved_render_texture_02.png";

  // Designers' data.
  engine::RenderTexturePtr renderTexture;

  void Start() override;
  void Update() override;

  // Writes the texture's picture; false (and an error in the log) when it cannot.
  bool savePng();
  static std::filesystem::path SavedPath();
  // The unscaled time of its start, from which the 8 s count.
  double startTime() const { return startTime_; }

  void Fields(engine::Archive& ar) override;

 private:
  double startTime_ = 0;
  bool started_ = false;
  bool saved_ = false;
};
