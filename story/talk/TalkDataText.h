#pragma once
// A line of the script in both languages; "-1" stands for an empty line.
#include <cstdint>
#include <string>

struct TalkDataText {
  std::int32_t id = 0;
  std::string jp_text;
  std::string en_text;

  template <class V>
  void Visit(V&& v) {
    v("id", id);
    v("jp_text", jp_text);
    v("en_text", en_text);
  }
};
