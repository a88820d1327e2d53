#pragma once
// What a step (or one part of a step) says each frame it is ticked.
namespace driver {

enum class Status { Running, Done, Failed };

}  // namespace driver
