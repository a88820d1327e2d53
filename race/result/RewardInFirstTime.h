#pragma once
// The result board's panel of the first clear's magic stones.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/TextMesh.h"

class RewardInFirstTime : public engine::Component {
 public:
  struct Params {
    int firstTimeGetOmbraTicketNum = 0;
  };

  engine::Ref<engine::TextMesh> ombraTicketNumText;
  engine::Ref<engine::GameObject> btnOk;
  engine::Ref<engine::GameObject> btnOkCollider;
  // Set by a first clear that paid stones; never set back.
  bool isShow = false;

  void SetParams(const Params& params);
  void OpenBtnOK();
  void CloseBtnOK();

  void Fields(engine::Archive& ar) override;
};
