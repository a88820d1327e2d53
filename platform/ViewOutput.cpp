#include "platform/ViewOutput.h"

#include "engine/Files.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "platform/input/SdlInput.h"
#include "platform/render/GlContext.h"

namespace platform {

ViewOutput::StartResult ViewOutput::Start(const ViewSettings& settings, std::unique_ptr<ViewOutput>& out,
                                          std::string& error) {
  std::unique_ptr<ViewOutput> view(new ViewOutput());
  view->settings_ = settings;
  GlContext::Settings gs;
  gs.visible = settings.window;
  gs.width = settings.width;
  gs.height = settings.height;
  view->gl_ = GlContext::Open(gs, error);
  if (!view->gl_) return StartResult::Unavailable;
  view->renderer_ = SceneRenderer::Create(settings.renderer, error);
  if (!view->renderer_) return StartResult::Failed;
  engine::Debug::Log("[Render] drawing with " + view->gl_->RendererName() +
                     (settings.window ? " in a window" : " offscreen"));
  // The first picture is one interval in: the first frames only show the start-up.
  view->nextShot_ = std::max(settings.captureEvery, 1e-3);
  ViewOutput* raw = view.get();
  view->step_ = engine::Engine::AddSystem(engine::Phase::Render, "platform view", [raw] { raw->Frame(); });
  out = std::move(view);
  return StartResult::Started;
}

ViewOutput::~ViewOutput() {
  if (step_ >= 0) engine::Engine::RemoveSystem(step_);
  renderer_.reset();
}

void ViewOutput::Frame() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT && !closed_) {
      closed_ = true;
      engine::Application::Quit();
    } else if (settings_.window) {
      FeedInputEvent(e);
    }
  }
  // Without a window only the frames that become screenshots are drawn; render textures are
  // drawn every frame all the same, since the game may read their pixels at any time.
  const bool shotDue = !settings_.captureFolder.empty() && engine::Time::unscaledTimeAsDouble() + 1e-9 >= nextShot_;
  if (!settings_.window && !shotDue) {
    renderer_->RenderTexturesOnly();
    return;
  }
  int w = settings_.width, h = settings_.height;
  if (settings_.window) gl_->DrawableSize(w, h);
  const float scale = std::clamp(settings_.renderScale ? settings_.renderScale() : 1.0f, 0.25f, 2.0f);
  target_.Ensure(static_cast<int>(std::lround(w * scale)), static_cast<int>(std::lround(h * scale)),
                 settings_.samples ? settings_.samples() : 1);
  // Side by side, each eye sits half the distance between the eyes off the head's centre.
  constexpr float kHalfEyeDistance = 0.032f;
  std::vector<EyeView> eyes;
  if (settings_.sideBySide) eyes = {{-kHalfEyeDistance, 0.0f, 0.5f}, {kHalfEyeDistance, 0.5f, 0.5f}};
  else eyes = {{}};
  renderer_->SetListing(shotDue);
  renderer_->Render(target_, eyes);
  if (settings_.window) {
    target_.ShowOnScreen(w, h);
    gl_->Swap();
  }
  if (shotDue) {
    WriteScreenshot();
    nextShot_ += std::max(settings_.captureEvery, 1e-3);
  }
}

void ViewOutput::WriteScreenshot() {
  char name[32];
  std::snprintf(name, sizeof name, "shot-%04d.png", shots_ + 1);
  const auto path = settings_.captureFolder / name;
  std::string error;
  if (WritePng(path, target_.Read(), error)) {
    ++shots_;
    // Beside each picture, what it holds: a shape that needs explaining can be found by name.
    std::string listing;
    for (const std::string& line : renderer_->drawnList()) listing += line + "\n";
    auto text = path;
    engine::Files::WriteAll(text.replace_extension(".txt"), listing);
    engine::Debug::Log("[Render] screenshot " + path.string());
  } else {
    engine::Debug::LogWarning("[Render] the screenshot could not be written: " + error);
  }
}

}  // namespace platform
