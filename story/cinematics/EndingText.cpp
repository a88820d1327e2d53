/*
 * Passes the end of the credits to the manager, which starts the supporters' names.
 */
#include "story/cinematics/EndingText.h"

#include "engine/Registry.h"
#include "story/cinematics/EndingManager.h"

namespace Ending {

void EndingText::ScrollEnded() {
  if (endingManager) endingManager->EndEndingTextScroll();
}

}  // namespace Ending

ENGINE_REGISTER_COMPONENT_AS(Ending::EndingText, EndingText)
