#pragma once
// Save cheats of the development instance scene: CheatMode gives the save a player's state
// after the first thirteen stages with plenty of currency, SaveDataClear takes the stage
// progress and the first tutorial back. Both write the save at once and say so in a system
// dialog. The general page of the debug console has a button for each.
#include "engine/Component.h"
#include "engine/Object.h"

class SaveDataManager;

class SaveDataDebugManager : public engine::Component {
 public:
  static constexpr int CheatStages = 13;
  static constexpr const char* CheatText =
      "======DEBUG====== \n Save Data Update \n \n [All Stage Clear] \n [First Tutorial Clear] \n [Add 100,000 "
      "OmbraPoints] \n [Add 100 Tickets]";
  static constexpr const char* ClearText =
      "======DEBUG====== \n Save Data Update \n \n [All Stage Not Clear] \n [Tutorial Not Clear]";

  engine::Ref<SaveDataManager> saveManager;

  void Start() override;
  void CheatMode();
  void SaveDataClear();

 private:
  SaveDataManager* Save();
};
