#pragma once
// A speaker's name in both languages; the id is the speaker's character id.
#include <cstdint>
#include <string>

struct TalkDataName {
  std::int32_t id = 0;
  std::string name;
  std::string en_name;

  template <class V>
  void Visit(V&& v) {
    v("id", id);
    v("name", name);
    v("en_name", en_name);
  }
};
