#pragma once
// The credits: they scroll beside the slideshow, and their end brings the supporters' names.
#include "story/cinematics/EndingScroll.h"

namespace Ending {

class EndingText : public EndingScroll {
 protected:
  void ScrollEnded() override;
};

}  // namespace Ending
