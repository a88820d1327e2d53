#pragma once
// The recorded-flight viewer of a development scene. When the scene starts it reads every
// "*.bin" under the streaming-assets folder and below (sorted by path), logs each file's path,
// draws every flight's track as red developer lines and logs "Ave Play Time = " and, when a
// flight was a clear, "Ave Clear Time = " (seconds, two decimals). SetReplayData replays
// samples on the player rig and the main camera, one per fixed step.
//
// Two things a designer may not expect, kept on purpose: a track is never joined to the
// origin, so a sample exactly at (0, 0, 0) is not joined to the next one either; and a replay
// stops before its last sample.
//
// An entry whose file held no flight (another root, a broken or hostile stream, lists of
// different lengths) stays in the list empty; averages and drawings skip it.
#include <filesystem>
#include <optional>
#include <vector>

#include "debug/tools/FlightData.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/debug/DebugDraw.h"

class DebugFlightDateVisualizer : public engine::Component, public engine::GizmoSource {
 public:
  std::vector<std::optional<FlightData>> dataList;
  std::vector<engine::Vector3> posList, rotList, camForList;
  int replayFrameCount = 0;
  engine::Ref<engine::Transform> playerTransform;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDrawGizmos() override;

  void LoadUserData();
  // The flight in the file; nothing when the file is missing or holds no flight (logged when
  // it is refused).
  static std::optional<FlightData> LoadFromBinaryFile(const std::filesystem::path& path);
  void Visualize(const FlightData& flight);
  void SetReplayData(std::vector<engine::Vector3> positions, std::vector<engine::Vector3> eulerAngles,
                     std::vector<engine::Vector3> cameraForwards);
};
