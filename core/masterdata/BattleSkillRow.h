#pragma once
// One battle skill as a record, the form in which the equipped broom set keys skills.
#include <cstdint>

struct BattleSkillRow {
  std::int32_t id = 0;
  std::int32_t skill_id = 0;
  std::int32_t bulletType = 0;
  float bulletSpeed = 0;
  float bulletSize = 0;
  float bulletFireInterval = 0;
  std::int32_t numOfBulletFire = 0;
  float bulletFireAngle = 0;
};
