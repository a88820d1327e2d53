#pragma once
// The supporters' names: they follow the credits, and their end brings the logo.
#include "story/cinematics/EndingScroll.h"

namespace Ending {

class EndingTextBacker : public EndingScroll {
 protected:
  void ScrollEnded() override;
};

}  // namespace Ending
