#pragma once
// The clip a line is spoken with, by its name in the talk scene's clip container; "-1" or
// empty for none.
#include <cstdint>
#include <string>

struct TalkDataVoice {
  std::int32_t id = 0;
  std::string file_name;

  template <class V>
  void Visit(V&& v) {
    v("id", id);
    v("file_name", file_name);
  }
};
