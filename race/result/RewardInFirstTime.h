#pragma once
// The result board's panel of the first clear's magic stones.
// Until its behaviour is built, every operation here does nothing.
#include "engine/Archive.h"
#include "engine/Component.h"

class RewardInFirstTime : public engine::Component {
 public:
  struct Params {
    int firstTimeGetOmbraTicketNum = 0;
  };

  bool isShow = false;

  void SetParams(const Params& params);
  void OpenBtnOK();
  void CloseBtnOK();

  void Fields(engine::Archive& ar) override;
};
