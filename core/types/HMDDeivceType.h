/*
 * Numbers the headset kinds from 0 through one member list, which ENGINE_ENUM expands into the
 * HMDDeivceType enum.
 */
#pragma once
#include "engine/Enum.h"

// Headset kinds.
#define HMD_DEVICE_TYPE_MEMBERS(X) \
  X(None, 0)                       \
  X(PlaystationVR, 1)              \
  X(OculusPC, 2)                   \
  X(OculusQuest, 3)                \
  X(OculusQuest2, 4)               \
  X(Steam, 5)

ENGINE_ENUM(HMDDeivceType, int, HMD_DEVICE_TYPE_MEMBERS)
