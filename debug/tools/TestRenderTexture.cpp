/*
 * Waits in Update until a fixed delay has passed since Start, then copies the render texture's
 * pixels into a picture, encodes it and writes the file. Two flags order this: one keeps Update
 * idle until Start has taken the time, the other once the save has been attempted.
 */
#include "debug/tools/TestRenderTexture.h"

#include <string>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/render/Texture2D.h"

ENGINE_REGISTER_COMPONENT(TestRenderTexture)

void TestRenderTexture::Start() {
  started_ = true;
  startTime_ = engine::Time::unscaledTimeAsDouble();
}

void TestRenderTexture::Update() {
  if (!started_ || saved_) return;
  // Unscaled: a paused scene still takes its picture.
  if (engine::Time::unscaledTimeAsDouble() - startTime_ < kDelaySeconds) return;
  // Set before the attempt, so a failed save is neither repeated nor logged again every frame.
  saved_ = true;
  savePng();
}

std::filesystem::path TestRenderTexture::SavedPath() {
  return engine::Application::PersistentDataPath().string() + kSavedPath;
}

bool TestRenderTexture::savePng() {
  if (!renderTexture) {
    engine::Debug::LogError("TestRenderTexture: no render texture to save");
    return false;
  }
  // RGB24 has no alpha channel, so the file carries none of the texture's transparency.
  engine::Texture2D picture(renderTexture->width, renderTexture->height, engine::TextureFormat::RGB24,
                            renderTexture->name);
  picture.ReadPixels(*renderTexture);
  picture.Apply();
  std::string error;
  const std::string png = picture.EncodeToPNG(&error);
  // Empty output is taken as a failed encoding, with the reason in `error`.
  if (png.empty()) {
    engine::Debug::LogError("TestRenderTexture: " + error);
    return false;
  }
  const auto path = SavedPath();
  if (!engine::Files::WriteAll(path, png)) {
    engine::Debug::LogError("TestRenderTexture: could not write " + path.string());
    return false;
  }
  engine::Debug::Log("TestRenderTexture: saved " + path.string());
  return true;
}

void TestRenderTexture::Fields(engine::Archive& ar) { ar("renderTexture", renderTexture); }
