#pragma once
// A development scene's dialog trial on the keyboard (debug builds only): S shows the text with
// a picture ("device not found" with picture 1), T the text dialog ("data corrupted"), N the
// same text as the mascot's dialog, C closes the open dialog, U replaces its text. Dialogs open
// without a position, a callback or a hidden OK button.
#include "engine/Component.h"

class TestDialogActivate : public engine::Component {
 public:
  static constexpr int kPicture = 1;
  static constexpr const char* kReplacedText = "あははははははははははははははははは";

  void Update() override;
};
