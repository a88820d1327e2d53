#pragma once
// An OpenGL 3.3 core context on an SDL window. A visible window needs a display; without
// one (a capture-only run, the tests) the window is hidden and SDL's offscreen driver gives
// the context, so no X server is needed.
#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

class GlContext {
 public:
  struct Settings {
    bool visible = false;
    int width = 1280;
    int height = 720;
    std::string title = "broom";
  };

  // nullptr with the reason in `error` (no display for a visible window, no GL 3.3 driver).
  static std::unique_ptr<GlContext> Open(const Settings& settings, std::string& error);
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  bool visible() const { return visible_; }
  SDL_Window* window() const { return window_; }
  // The drawable size of the window in pixels.
  void DrawableSize(int& width, int& height) const;
  void Swap();
  // The GL renderer's name (for the start-up log line).
  std::string RendererName() const;

 private:
  GlContext() = default;
  SDL_Window* window_ = nullptr;
  void* gl_ = nullptr;
  bool visible_ = false;
};

}  // namespace platform
