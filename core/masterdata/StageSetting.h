#pragma once
// Stage set-up: laps, racers, partners, levels per difficulty, attack tuning and two map
// values per stage. Worksheet "StageSetting", stored as one array per column; worksheet
// row i+1 is position i. Users find a stage's row by searching `stage_id`.
#include <cstdint>
#include <vector>

#include "core/masterdata/MasterDataTable.h"

// Columns in worksheet order; I = int32, R = real. Field name = column key.
#define STAGE_SETTING_COLUMNS(I, R)                                                        \
  I(stage_id) I(rap) I(courseout_range) I(player_partner_id) I(cpu_num)                    \
  I(cpu1_id) I(cpu1_partner_id) I(cpu1_partner_broom_id)                                   \
  I(cpu1_level) I(cpu1_level_hard) I(cpu1_level_very_hard)                                 \
  I(cpu2_id) I(cpu2_partner_id) I(cpu2_partner_broom_id)                                   \
  I(cpu2_level) I(cpu2_level_hard) I(cpu2_level_very_hard)                                 \
  I(cpu3_id) I(cpu3_partner_id) I(cpu3_partner_broom_id)                                   \
  I(cpu3_level) I(cpu3_level_hard) I(cpu3_level_very_hard)                                 \
  R(cpu_attack_interval_min) R(cpu_attack_interval_max)                                    \
  R(cpu_attack_distance_min) R(cpu_attack_distance_max)                                    \
  R(cpu_attack_bullet_speed) R(cpu_attack_bullet_size)                                     \
  I(adjust_total_num_of_rings) R(distance_of_run_after_goal_max)

class StageSetting : public MasterDataTable {
 public:
  bool operator==(const StageSetting&) const = default;
  StageSetting();

  // Row count; a designer's setting. 0 keeps the stored arrays on a refresh.
  std::int32_t numberOfRow = 0;

#define STAGE_SETTING_DECL_I_(name) std::vector<std::int32_t> name;
#define STAGE_SETTING_DECL_R_(name) std::vector<float> name;
  STAGE_SETTING_COLUMNS(STAGE_SETTING_DECL_I_, STAGE_SETTING_DECL_R_)
#undef STAGE_SETTING_DECL_I_
#undef STAGE_SETTING_DECL_R_

  // Position of the first row whose stage_id is `stage`, or -1.
  int FindRow(int stage) const;

 protected:
  std::optional<engine::WorksheetError> Read(const engine::Worksheet& sheet, bool commit) override;
};
