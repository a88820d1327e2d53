#pragma once
// The private room's page: currencies, owned brooms and accessories, stage clears, a shop
// purchase, the room's tutorial steps, the partner gift notice and the cup-race partners.
// Scene components are looked up when an option is used; a missing one is the option's error.
#include "debug/console/BaseDebugConsoleOptions.h"

class MyRoomOptions : public BaseDebugConsoleOptions {
 public:
  static constexpr const char* Category = "MyRoom";
  static constexpr int MaxOfBroom = 5;
  static constexpr int MaxOfAccessory = 9;
  static constexpr int MaxOfStage = 13;

  std::vector<engine::ConsoleOption> Options() override;

  int OmbrahavenPoint();
  void OmbrahavenPoint(int amount);
  int MagicStone();
  void MagicStone(int amount);
  void InitHavedBroom();
  void InitHavedAccessory();
  int HaveBroomCount();
  void HaveBroomCount(int n);
  int HaveAccessoryCount();
  void HaveAccessoryCount(int n);
  void ResetStageClearCount();
  int ClearStage();
  void ClearStage(int n);
  int PurchaseShopItem() const { return 1001; }
  void PurchaseShopItem(int shopId);
  void ResetMyRoomTutorial();
  void ResetMyRoomFocusIconTutorial();
  void ClearMyRoomTutorial();
  void AddPartnerLevelUpGift();
  void ResetPartnersJoinedInLumethCup();
  void ClearPartnersJoinedInLumethCup();
  int ClearPartnersJoinedInLumethCupExcludeOne() const { return 1; }
  void ClearPartnersJoinedInLumethCupExcludeOne(int n);
};
