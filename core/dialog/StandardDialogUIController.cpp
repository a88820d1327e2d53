/*
 * Registers the standard view; its two overrides just forward to the base.
 */
#include "core/dialog/StandardDialogUIController.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(StandardDialogUIController)
