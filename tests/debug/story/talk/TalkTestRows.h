#pragma once
// Script rows a talk test writes for the first episode's going-out talk (stage 1, part 0).
#include <string>

#include "story/talk/TalkDataControl.h"

namespace talk_test {

// A line of Mirt's at stand point 1 whose text row is `text`.
inline TalkDataControl MirtLine(int id, int text, std::string object = {}) {
  TalkDataControl r;
  r.id = id;
  r.stage_id = 1;
  r.adv_part = 0;
  r.name_id = 1;
  r.position = 1;
  r.text_id = text;
  r.active_object = std::move(object);
  return r;
}

}  // namespace talk_test
