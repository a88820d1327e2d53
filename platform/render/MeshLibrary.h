#pragma once
// Meshes on the GPU by name: "<folder>/<name>.gltf" read once with Assimp, or, for a name
// with no file, the unit box the renderer scales to the renderer's bounds.
#include <filesystem>
#include <map>
#include <string>

namespace platform {

struct GpuMesh {
  unsigned vao = 0, vbo = 0, ebo = 0;
  int indexCount = 0;
  bool fromFile = false;  // false: the unit box
};

class MeshLibrary {
 public:
  explicit MeshLibrary(std::filesystem::path folder);
  ~MeshLibrary();
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;

  // The mesh of that name, or the unit box (centre 0, side 1) when it has no file or its
  // file cannot be read (logged once).
  const GpuMesh& Get(const std::string& name);
  const GpuMesh& box() const { return box_; }

 private:
  bool Load(const std::filesystem::path& file, GpuMesh& mesh, std::string& error);
  std::filesystem::path folder_;
  GpuMesh box_;
  std::map<std::string, GpuMesh> byName_;
};

}  // namespace platform
