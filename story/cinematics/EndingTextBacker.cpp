/*
 * Starts the logo directly through the manager's reference when the names have scrolled out;
 * without a logo nothing follows.
 */
#include "story/cinematics/EndingTextBacker.h"

#include "engine/Registry.h"
#include "story/cinematics/EndingLogo.h"
#include "story/cinematics/EndingManager.h"

namespace Ending {

void EndingTextBacker::ScrollEnded() {
  if (endingManager && endingManager->endingLogo) endingManager->endingLogo->StartShow();
}

}  // namespace Ending

ENGINE_REGISTER_COMPONENT_AS(Ending::EndingTextBacker, EndingTextBacker)
