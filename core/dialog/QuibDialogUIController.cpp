/*
 * Registers the QuibDialogUIController type with the engine as a component.
 */
#include "core/dialog/QuibDialogUIController.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(QuibDialogUIController)
