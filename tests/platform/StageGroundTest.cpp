// Every stage map is flown over a ground of its own: a terrain under every pass point, below
// the line even on its highest hill, and landmarks that never stand in the line's way.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Application.h"

namespace {

using nlohmann::json;

// The scene files and their glTF meshes are read as plain JSON and compared by arithmetic, with
// nothing drawn. For each map the test collects the pass points as a line, then takes each ground
// field's terrain and landmarks, and last looks for a terrain under each point. Positions are used
// as each node stores them, with no parent's transform added, so they compare directly only while
// the parents leave them unmoved.
struct Point {
  float x = 0, y = 0, z = 0;
};

// A node without a position sits at the origin; one that has it must give three numbers.
Point At(const json& node) {
  const auto p = node.value("position", std::vector<float>{0, 0, 0});
  return {p[0], p[1], p[2]};
}

Point ScaleOf(const json& node) {
  const auto s = node.value("scale", std::vector<float>{1, 1, 1});
  return {s[0], s[1], s[2]};
}

json Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  // With exceptions turned off, a missing or malformed file gives a discarded value instead of a
  // throw, so callers test is_discarded() before using it.
  return json::parse(in, nullptr, false);
}

// The result points into the list, which must outlive it. The first of several equal names wins,
// and nullptr means none was found.
const json* Named(const json& list, const std::string& name) {
  for (const auto& o : list)
    if (o.is_object() && o.value("name", std::string()) == name) return &o;
  return nullptr;
}

std::string MeshOf(const json& node) {
  for (const auto& c : node.value("components", json::array()))
    if (c.value("type", std::string()) == "MeshRenderer") return c.value("mesh", std::string());
  return {};
}

// The highest point of a shipped mesh, from its position accessor's bounds.
float MeshTop(const std::string& mesh) {
  const json doc = Read(engine::Application::AssetsPath() / "meshes" / (mesh + ".gltf"));
  // Callers must test for NAN themselves: comparisons with it are false, so an unreadable landmark
  // would otherwise pass as clear of the line.
  if (doc.is_discarded()) return NAN;
  // Only the first primitive of the first mesh is looked at. glTF requires bounds on a position
  // accessor, and index 1 of max is the height.
  const int accessor = doc["meshes"][0]["primitives"][0]["attributes"]["POSITION"].get<int>();
  return doc["accessors"][accessor]["max"][1].get<float>();
}

std::vector<std::string> StageMaps() {
  std::vector<std::string> out{"SC_Tutorial_00_GamePlay"};
  for (int n = 1; n <= 20; ++n) {
    char name[48];
    // For example, 4 gives SC_SinglePlayer_Map_04_Hunt and 5 gives SC_SinglePlayer_Map_05.
    std::snprintf(name, sizeof name, "SC_SinglePlayer_Map_%02d%s", n, n == 4 || n == 6 || n == 8 ? "_Hunt" : "");
    out.push_back(name);
  }
  return out;
}

class StageGroundTest : public ::testing::TestWithParam<std::string> {};

TEST_P(StageGroundTest, TheLineIsFlownOverItsGroundAndClearOfItsLandmarks) {
  const json doc = Read(engine::Application::AssetsPath() / "scenes" / (GetParam() + ".json"));
  ASSERT_FALSE(doc.is_discarded());
  const json& objects = doc["objects"];
  const json* course = Named(objects, "RaceCourceObject");
  ASSERT_NE(course, nullptr);
  const json* generator = Named((*course)["children"], "CPUPassPointGenerator");
  ASSERT_NE(generator, nullptr);
  std::vector<Point> line;
  for (const auto& p : (*generator)["children"]) line.push_back(At(p));
  // Without points the loops below would have nothing to check and the test would pass emptily.
  ASSERT_FALSE(line.empty());

  const json* ground = Named(objects, "Ground");
  ASSERT_NE(ground, nullptr) << "the map has no ground";
  struct Terrain {
    Point at, size;
    float top = 0;
  };
  std::vector<Terrain> terrains;
  std::vector<std::string> inTheWay;
  for (const auto& field : ground->value("children", json::array())) {
    // This copy is kept in a local because terrain points into it.
    const json marks = field.value("children", json::array());
    const json* terrain = Named(marks, "Terrain");
    ASSERT_NE(terrain, nullptr) << field.value("name", std::string()) << " has no terrain";
    const std::string mesh = MeshOf(*terrain);
    const float top = MeshTop(mesh);
    ASSERT_FALSE(std::isnan(top)) << mesh << " has no mesh file";
    terrains.push_back({At(*terrain), ScaleOf(*terrain), At(*terrain).y + top * ScaleOf(*terrain).y});
    for (const auto& mark : marks) {
      const std::string name = mark.value("name", std::string());
      const std::string markMesh = MeshOf(mark);
      ASSERT_FALSE(markMesh.empty()) << name << " draws nothing";
      // Water still needs a mesh, as checked above, but is not held to the landmarks' clearance.
      if (name == "Terrain" || name == "Water") continue;
      const float markTop = MeshTop(markMesh);
      ASSERT_FALSE(std::isnan(markTop)) << markMesh << " has no mesh file";
      const Point at = At(mark), size = ScaleOf(mark);
      // The landmark is treated as an upright cylinder, its radius half the longer horizontal
      // scale: 40 by 60 gives 30.
      const float radius = std::max(size.x, size.z) * 0.5f, peak = at.y + markTop * size.y;
      for (const Point& p : line) {
        // This is negative when the point lies over the landmark itself. With radius 30 and a
        // centre 45 m away it is 15, so under a line at height 100 a peak above 80 is in the way.
        const float across = std::hypot(p.x - at.x, p.z - at.z) - radius;
        // Within 20 m across, a landmark keeps its top 20 m under the line.
        if (across < 20.0f && peak > p.y - 20.0f) {
          inTheWay.push_back(name);
          // One point is enough, and stopping here lists each landmark once.
          break;
        }
      }
    }
  }
  ASSERT_FALSE(terrains.empty());
  EXPECT_TRUE(inTheWay.empty()) << "in the line's way: " << testing::PrintToString(inTheWay);

  int uncovered = 0;
  for (const Point& p : line) {
    bool covered = false;
    for (const Terrain& t : terrains) {
      // The outer 200 m of each side do not count: a terrain 2000 wide covers points less than 800
      // from its centre on each axis.
      const bool inside = std::fabs(p.x - t.at.x) < t.size.x / 2 - 200 && std::fabs(p.z - t.at.z) < t.size.z / 2 - 200;
      // The height is measured from the terrain's highest point, not from the ground directly
      // below.
      if (inside && p.y > t.top + 10.0f) covered = true;
    }
    if (!covered) ++uncovered;
  }
  EXPECT_EQ(uncovered, 0) << "pass points without ground well under them";
}

// The map's name becomes the test's suffix, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Maps, StageGroundTest, ::testing::ValuesIn(StageMaps()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
