/*
 * Writes the first clear's stone count into its text, raises isShow when the count is positive,
 * and passes both button calls to the shared OpenRewardPanelButton.
 */
#include "race/result/RewardInFirstTime.h"

#include <string>
#include "engine/Registry.h"
#include "race/result/RewardPanelButton.h"

ENGINE_REGISTER_COMPONENT(RewardInFirstTime)

void RewardInFirstTime::Fields(engine::Archive& ar) {
  ar("ombraTicketNumText", ombraTicketNumText);
  ar("btnOk", btnOk);
  ar("btnOkCollider", btnOkCollider);
}

void RewardInFirstTime::SetParams(const Params& params) {
  // The text is written for 0 too; such a call leaves isShow as it was.
  if (engine::TextMesh* t = ombraTicketNumText.get()) t->SetText(std::to_string(params.firstTimeGetOmbraTicketNum));
  if (params.firstTimeGetOmbraTicketNum > 0) isShow = true;
}

void RewardInFirstTime::OpenBtnOK() { OpenRewardPanelButton(btnOk, btnOkCollider, true); }
void RewardInFirstTime::CloseBtnOK() { OpenRewardPanelButton(btnOk, btnOkCollider, false); }
