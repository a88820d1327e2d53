#pragma once
// One recorded flight: when it started and ended, whether it was a clear, and per sample the
// player rig's position and Euler angles and the main camera's forward direction.
//
// Stored as an MS-NRBF stream whose root is a class "FlightData"; each list is a generic list
// record (`_items`, `_size`, `_version`) of "SerializeVector3" value records. Files come from
// anywhere, so reading checks everything: 0 <= `_size` <= the length of `_items`, the three
// lists of one length, a root named "FlightData"; a date's kind bits are dropped.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "debug/tools/SerializeVector3.h"

struct FlightData {
  static constexpr const char* ClassName = "FlightData";
  static constexpr const char* VectorClass = "SerializeVector3";
  static constexpr const char* LibraryName = "BroomGame, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
  static constexpr std::int64_t TicksPerSecond = 10000000;

  std::int64_t startDate{};  // ticks since 0001-01-01
  std::int64_t endDate{};
  bool isClear{};
  std::vector<SerializeVector3> positionList{};
  std::vector<SerializeVector3> rotationList{};
  std::vector<SerializeVector3> cameraForwardList{};

  // endDate - startDate in seconds.
  double PlayTime() const { return static_cast<double>(endDate - startDate) / TicksPerSecond; }

  // The stream of this flight (lists with a capacity of `capacity` when larger than the
  // samples, as a list that grew would have).
  std::vector<std::uint8_t> ToStream(int capacity = 0) const;

  enum class ReadResult { Flight, NotAFlight, Refused };
  // Reads a stream: Flight fills `out`; NotAFlight is a readable stream whose root is no
  // "FlightData"; Refused is a broken stream or a flight that breaks the rules above, with
  // the reason in `why`.
  static ReadResult FromStream(std::span<const std::uint8_t> bytes, FlightData& out, std::string* why = nullptr);
};
