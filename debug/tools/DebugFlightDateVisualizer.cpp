/*
 * Loads recorded flights, logs their average times and draws their tracks, and separately plays
 * back samples handed to it. LoadUserData fills dataList, which Start uses for the averages and
 * OnDrawGizmos for drawing. The replay has its own three lists: SetReplayData fills them and
 * FixedUpdate walks them with replayFrameCount. No loaded flight is passed to the replay here.
 */
#include "debug/tools/DebugFlightDateVisualizer.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/render/Camera.h"

ENGINE_REGISTER_COMPONENT(DebugFlightDateVisualizer)

namespace {

std::string TwoDecimals(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

constexpr engine::Color kRed{1, 0, 0, 1};

}  // namespace

void DebugFlightDateVisualizer::Awake() {
  // The player is looked up only here. If there is no manager or player yet, the reference stays
  // as it was, and an empty one makes the replay turn the camera alone.
  if (GameManager* gm = GameInstance::GameManager())
    if (engine::GameObject* player = gm->PlayerObject.get()) playerTransform = engine::Ref<engine::Transform>(player->transform());
}

void DebugFlightDateVisualizer::Start() {
  LoadUserData();
  double total = 0, clearTotal = 0;
  int flights = 0, clears = 0;
  for (const auto& entry : dataList) {
    if (!entry) continue;
    total += entry->PlayTime();
    ++flights;
    if (entry->isClear) {
      clearTotal += entry->PlayTime();
      ++clears;
    }
    Visualize(*entry);
  }
  // The counts guard the divisions. Flights of 60 and 90 seconds, the first one a clear, log 75.00
  // and 60.00.
  if (flights > 0) engine::Debug::Log("Ave Play Time = " + TwoDecimals(total / flights));
  if (clears > 0) engine::Debug::Log("Ave Clear Time = " + TwoDecimals(clearTotal / clears));
}

void DebugFlightDateVisualizer::LoadUserData() {
  // Cleared first, so a second call replaces the flights, and a missing folder leaves none.
  dataList.clear();
  const std::filesystem::path folder = engine::Application::StreamingAssetsPath();
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return;
  std::vector<std::filesystem::path> files;
  // The error-code overloads keep file-system errors from throwing; an error in stepping ends the
  // walk and keeps the files found so far. The extension must be ".bin" in lower case.
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec); !ec && it != std::filesystem::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".bin") files.push_back(it->path());
  // The file system's order differs between machines; a sorted list keeps runs alike.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    engine::Debug::Log(file.string());
    // Empty results are added too, so an entry's index matches its file's place in the sorted
    // list.
    dataList.push_back(LoadFromBinaryFile(file));
  }
}

std::optional<FlightData> DebugFlightDateVisualizer::LoadFromBinaryFile(const std::filesystem::path& path) {
  std::string why;
  auto bytes = engine::Files::ReadAll(path, &why);
  if (!bytes) return std::nullopt;
  FlightData flight;
  const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
  // Any .bin file below the folder is tried, so a readable stream with another root is passed over
  // quietly, while a refused one is worth a warning.
  switch (FlightData::FromStream(data, flight, &why)) {
    case FlightData::ReadResult::Flight:
      return flight;
    case FlightData::ReadResult::NotAFlight:
      return std::nullopt;
    case FlightData::ReadResult::Refused:
      engine::Debug::LogWarning("DebugFlightDateVisualizer: " + path.string() + " is refused: " + why);
      return std::nullopt;
  }
  return std::nullopt;
}

void DebugFlightDateVisualizer::Visualize(const FlightData& flight) {
  engine::Vector3 previous = engine::Vector3::zero();
  for (size_t i = 0; i < flight.positionList.size(); ++i) {
    const engine::Vector3 position = flight.positionList[i].ToVector3();
    // Zero stands for "no previous sample". For samples A, (0, 0, 0), B the line from A to zero is
    // drawn, but none from zero to B.
    if (previous != engine::Vector3::zero()) engine::DebugDraw::Line(previous, position, kRed);
    previous = position;
  }
}

void DebugFlightDateVisualizer::OnDrawGizmos() {
  for (const auto& entry : dataList)
    if (entry) Visualize(*entry);
}

void DebugFlightDateVisualizer::SetReplayData(std::vector<engine::Vector3> positions, std::vector<engine::Vector3> eulerAngles,
                                              std::vector<engine::Vector3> cameraForwards) {
  posList = std::move(positions);
  rotList = std::move(eulerAngles);
  camForList = std::move(cameraForwards);
  // Starts the new samples from the first one, even if an earlier replay was still running.
  replayFrameCount = 0;
}

void DebugFlightDateVisualizer::FixedUpdate() {
  // Signed, so that an empty list does not wrap to a huge bound.
  const long long last = static_cast<long long>(posList.size()) - 1;
  // With three positions `last` is 2: samples 0 and 1 are applied, then the count rests at 2. An
  // empty list gives -1 and returns at once.
  if (replayFrameCount >= last) return;
  const size_t k = static_cast<size_t>(replayFrameCount);
  if (engine::Transform* player = playerTransform.get()) {
    player->SetPosition(posList[k]);
    // The positions alone set the replay's length; the other two lists may be shorter, and their
    // part then simply stops being applied.
    if (k < rotList.size()) player->SetEulerAngles(rotList[k]);
  }
  if (engine::Camera* camera = engine::Camera::main(); camera && k < camForList.size())
    camera->transform()->SetForward(camForList[k]);
  // Advances even without a player or camera, so the replay keeps its pace.
  ++replayFrameCount;
}
