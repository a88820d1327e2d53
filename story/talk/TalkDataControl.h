#pragma once
// One step of a conversation: a line, a choice, a move or a piece of staging. All
// conversations of all stages share one list; a talk scene keeps the rows of its stage and
// part (see TalkManager).
#include <cstdint>
#include <string>

struct TalkDataControl {
  std::int32_t id = 0;
  std::int32_t stage_id = 0;
  std::int32_t adv_part = 0;
  std::int32_t name_id = 0;
  std::int32_t face_id = 0;
  std::int32_t motion_id = 0;
  std::int32_t position = 0;
  std::string look_target;
  std::int32_t text_id = 0;
  std::int32_t voice_id = 0;
  std::int32_t choice1_text_id = 0;
  std::int32_t choice1_go_to_id = -1;
  std::int32_t choice2_text_id = 0;
  std::int32_t choice2_go_to_id = -1;
  std::int32_t choice3_text_id = 0;
  std::int32_t choice3_go_to_id = -1;
  std::int32_t union_id = 0;
  std::string active_object;
  std::string bgm_play;

  // Every field with its worksheet column, in stored order.
  template <class V>
  void Visit(V&& v) {
    v("id", id);
    v("stage_id", stage_id);
    v("adv_part", adv_part);
    v("name_id", name_id);
    v("face_id", face_id);
    v("motion_id", motion_id);
    v("position", position);
    v("look_target", look_target);
    v("text_id", text_id);
    v("voice_id", voice_id);
    v("choice1_text_id", choice1_text_id);
    v("choice1_go_to_id", choice1_go_to_id);
    v("choice2_text_id", choice2_text_id);
    v("choice2_go_to_id", choice2_go_to_id);
    v("choice3_text_id", choice3_text_id);
    v("choice3_go_to_id", choice3_go_to_id);
    v("union_id", union_id);
    v("active_object", active_object);
    v("bgm_play", bgm_play);
  }
};
