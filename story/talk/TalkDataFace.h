#pragma once
// A name for a face number, for the script's authors.
#include <cstdint>
#include <string>

struct TalkDataFace {
  std::int32_t id = 0;
  std::string face_name;

  template <class V>
  void Visit(V&& v) {
    v("id", id);
    v("face_name", face_name);
  }
};
