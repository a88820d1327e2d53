#pragma once
// The player's equipped set: one broom and five accessory slots. Holds the broom,
// accessory and battle-skill rows with maps by id, keeps the equipped ids in step with
// the save record, repairs an invalid set, and computes the set's maximum speed,
// acceleration and handling, which the flight status takes at the start of every flight
// scene. Lives in the instance scene; reached through GameInstance.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "core/masterdata/AccessoryStatus.h"
#include "core/masterdata/BattleSkill.h"
#include "core/masterdata/BattleSkillRow.h"
#include "core/masterdata/BroomStatus.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Reactive.h"

class SaveDataManager;

class BroomSettingStatusManager : public engine::Component {
 public:
  static constexpr int kSlotCount = 5;

  // The save manager; found among the loaded scenes' components when not set.
  engine::Ref<SaveDataManager> savedData;

  // Every broom and accessory row, in worksheet order, and the battle-skill table. When
  // the component wakes with these unset it takes the game's shared master data.
  std::vector<BroomStatus*> broomStatusArray;
  std::vector<AccessoryStatus*> accessoryStatusArray;
  BattleSkill* battleSkill = nullptr;

  // The rows by id (`ID` read as an unsigned 8-bit number; battle skills by skill_id).
  std::map<std::uint8_t, BroomStatus*> broomStatusDict;
  std::map<std::uint8_t, AccessoryStatus*> accessoryStatusDict;
  std::map<std::int32_t, BattleSkillRow> battleSkillDict;

  std::uint8_t equipedBroomID = 0;
  // Slots 1 to 5; 0 is an empty slot.
  std::array<std::uint8_t, kSlotCount> equipedAccessoryIDArray{};

  // The computed values of the set.
  float outputMaxSpeed() const { return outputMaxSpeed_; }
  float outputAcceleration() const { return outputAcceleration_; }
  float outputHandling() const { return outputHandling_; }

  // False at first; true once the equipped ids have been read from the save, and then for
  // good. A new subscriber gets the current value at once.
  engine::ReadOnlyReactiveProperty<bool>& IsLoaded() { return isLoaded; }

  void Awake() override;  // builds the maps
  void Start() override;  // Init

  // Loads the equipped ids from the save (validating them) and computes the set. The debug
  // save reset calls it again after a new-game record has been made.
  void Init();

  // The broom id, then the five slots.
  std::vector<std::uint8_t> GetEquipedID() const;
  std::vector<std::uint8_t> GetEquipedAccessoryID() const;
  // The equipped broom's row; nullptr when it has none.
  BroomStatus* GetEquipedBroomStatus() const;
  // The equipped accessories' rows in slot order; an empty slot (or an id without a row)
  // gives a nullptr entry, or is skipped when `removeEmpty` is set.
  std::vector<AccessoryStatus*> GetEquipedAccessoryStatusList(bool removeEmpty) const;
  // Some non-empty slot holds a row whose ID, read as an integer, is `accessoryId`.
  bool IsEquippedSpecificAccessory(int accessoryId) const;
  // Takes six ids (broom, then slots 1 to 5), validates, stores and saves. False when the
  // set was invalid (it has then been reset and saved), when the save refused it, or when
  // not exactly six ids were given (nothing changes then). Does not recompute the values.
  bool SetEquipedID(const std::vector<std::uint8_t>& ids);
  // Recomputes the set and returns [maximum speed, acceleration, handling].
  std::array<float, 3> GetSpeedParameter();

  // Steps of Init, public for the debug tools.
  void LoadEquipedBroomSettings();
  bool CheckBroomAndAccessoryID();
  void calcStatus();

 private:
  void BuildMaps();
  SaveDataManager* FindSaveManager();

  engine::ReactiveProperty<bool> isLoaded{false};
  float outputMaxSpeed_ = 0;
  float outputAcceleration_ = 0;
  float outputHandling_ = 0;
};
