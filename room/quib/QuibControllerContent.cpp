// The mascot's routing into the open room object's own content: the shop board's tabs, list
// and buy button, and the broom customisation's brooms, category button and accessory slots.
// Each event is one switch on the edit mode; a screen adds its cases here.
#include "engine/GameObject.h"
#include "room/quib/QuibController.h"

void QuibController::ContentHandEnter(engine::GameObject* go) {
  (void)go;
  switch (cEditMode) {
    default:
      break;
  }
}

void QuibController::ContentHandExit(engine::GameObject* go) {
  (void)go;
  switch (cEditMode) {
    default:
      break;
  }
}

bool QuibController::ContentTrigger(engine::GameObject* go) {
  (void)go;
  switch (cEditMode) {
    default:
      return false;
  }
}

bool QuibController::ContentBeforeClose() {
  switch (cEditMode) {
    default:
      return false;
  }
}

void QuibController::ContentCarouselStep(bool next) {
  (void)next;
  switch (cEditMode) {
    default:
      break;
  }
}
