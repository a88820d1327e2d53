#pragma once
// The window's pictures use the engine's PNG encoder (engine/image/Png.h) under the names the
// platform code has always called.
#include "engine/image/Png.h"

namespace platform {

using Image = engine::Image;
using engine::ReadPng;
using engine::WritePng;

}  // namespace platform
