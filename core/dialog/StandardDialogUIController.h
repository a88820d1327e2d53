#pragma once
// The standard look of the dialog: the base behaviour with its own designers' objects.
#include "core/dialog/BaseDialogUIController.h"

class StandardDialogUIController : public BaseDialogUIController {
 public:
  void UpdateDialogContent(const DialogDataPtr& request) override { BaseDialogUIController::UpdateDialogContent(request); }
  void UpdateText(const std::string& text) override { BaseDialogUIController::UpdateText(text); }
};
