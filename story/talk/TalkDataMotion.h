#pragma once
// A name for a motion number, for the script's authors; the game hands the number itself to
// the animators.
#include <cstdint>
#include <string>

struct TalkDataMotion {
  std::int32_t id = 0;
  std::string motion_name;

  template <class V>
  void Visit(V&& v) {
    v("id", id);
    v("motion_name", motion_name);
  }
};
