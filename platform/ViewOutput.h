#pragma once
// What a person sees of a run: the headset camera's view in a window (one eye, or both side
// by side), and screenshots of it every few seconds of game time, also offscreen. Started
// only when the command line asks for a window or captures; it draws after the frame's
// LateUpdate and end-of-frame work (the engine's render phase) and never changes the scene.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/render/SceneRenderer.h"

namespace platform {

class GlContext;

struct ViewSettings {
  bool window = false;
  bool sideBySide = false;
  int width = 1280;   // the window's (or the offscreen view's) size
  int height = 720;
  std::filesystem::path captureFolder;  // empty: no screenshots
  double captureEvery = 10.0;           // seconds of game time between screenshots
  // The game's render scale and multisample count, read each frame (null: 1 and none).
  std::function<float()> renderScale;
  std::function<int()> samples;
  SceneRenderer::Settings renderer;
};

class ViewOutput {
 public:
  enum class StartResult { Started, Unavailable, Failed };
  // Unavailable: no display, no driver (logged in `error`; the run goes on headless).
  // Failed: a shader did not compile (the run must end with the error).
  static StartResult Start(const ViewSettings& settings, std::unique_ptr<ViewOutput>& out, std::string& error);
  ~ViewOutput();

  // One frame: events, draw, show, screenshot when due. Registered on the render phase by
  // Start; tests may call it directly.
  void Frame();
  // The window was closed.
  bool closed() const { return closed_; }
  int screenshotsWritten() const { return shots_; }
  const SceneRenderer& renderer() const { return *renderer_; }
  // The headset draws its eyes with the same renderer, in this view's GL context.
  SceneRenderer& sharedRenderer() { return *renderer_; }
  const FrameTarget& target() const { return target_; }

 private:
  ViewOutput() = default;
  void WriteScreenshot();

  ViewSettings settings_;
  std::unique_ptr<GlContext> gl_;
  std::unique_ptr<SceneRenderer> renderer_;
  FrameTarget target_;
  int step_ = -1;
  bool closed_ = false;
  int shots_ = 0;
  double nextShot_ = 0;
};

}  // namespace platform
