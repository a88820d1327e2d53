/*
 * Starts SDL's video system, makes a window and creates a GL context on it, choosing between a
 * real display and the offscreen driver. Open does this in order and gives back nullptr at the
 * first step that fails; the destructor undoes it in reverse.
 */
#include "platform/render/GlContext.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace platform {

namespace {

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x && *x) || (wl && *wl);
}

}  // namespace

std::unique_ptr<GlContext> GlContext::Open(const Settings& settings, std::string& error) {
  const char* forced = std::getenv("SDL_VIDEODRIVER");
  // A driver named in SDL_VIDEODRIVER wins over both the offscreen choice and the display check.
  const bool offscreen = !settings.visible && !(forced && *forced) ;
  if (settings.visible && !HasDisplay() && !(forced && *forced)) {
    error = "no display to open a window on (DISPLAY is not set)";
    return nullptr;
  }
  // A hidden window never needs a display: the offscreen driver renders through EGL.
  if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("the video driver could not start: ") + SDL_GetError();
    return nullptr;
  }
  // SDL applies these attributes when it creates the window and context, so they must be set
  // first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  // Made as soon as video has started, so that each later early return runs the destructor, which
  // closes video again.
  std::unique_ptr<GlContext> ctx(new GlContext());
  Uint32 flags = SDL_WINDOW_OPENGL | (settings.visible ? SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE : SDL_WINDOW_HIDDEN);
  ctx->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  settings.width, settings.height, flags);
  if (!ctx->window_) {
    error = std::string("the window could not be made: ") + SDL_GetError();
    return nullptr;
  }
  ctx->gl_ = SDL_GL_CreateContext(ctx->window_);
  if (!ctx->gl_) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  // epoxy packs the version as ten times the major number plus the minor, so 3.3 is 33.
  if (epoxy_gl_version() < 33) {
    error = "the OpenGL driver is older than 3.3";
    return nullptr;
  }
  // The game paces its own frames; a swap never waits for the display.
  SDL_GL_SetSwapInterval(0);
  ctx->visible_ = settings.visible;
  return ctx;
}

GlContext::~GlContext() {
  // The context goes before the window it was made on.
  if (gl_) SDL_GL_DeleteContext(gl_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlContext::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void GlContext::Swap() { SDL_GL_SwapWindow(window_); }

std::string GlContext::RendererName() const {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "unknown";
}

}  // namespace platform
