#pragma once
// One kind of scenery object: the tag its scene objects carry and the mesh and material to
// show at each level of detail. Stored as an asset (assets/lod/<name>.json):
//
//   { "tagName": "LOD/Tree",
//     "lodArray": [ { "mesh": "Tree_LOD0", "material": "M_Tree" },
//                   { "mesh": "Tree_LOD1", "material": "M_Tree" },
//                   { "mesh": "",          "material": "" } ] }    // empty: nothing drawn
//
// Entries that name the same mesh or material within one resource share one instance, and
// every scene object of the kind is given these shared instances.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

class LODObjectResource {
 public:
  struct RenderData {
    engine::MeshPtr mesh;
    engine::MaterialPtr material;
  };

  std::string tagName;
  std::vector<RenderData> lodArray;

  // The entry for a level; levels beyond the last entry get the last one. An empty list
  // answers an empty pair.
  RenderData GetRenderData(int lodlevel) const;

  // A resource by asset path ("lod/Tree"), loaded once; nullptr (with an error in the log)
  // when the file is missing or malformed.
  static std::shared_ptr<const LODObjectResource> Load(const std::string& assetPath);
  // Parses a resource document; nullptr with an error in the log on bad data.
  static std::shared_ptr<LODObjectResource> FromJson(const std::string& text, const std::string& source);
  static void ClearCache();
  // Further folders searched after assets/ (tests keep their own resources).
  static void AddSearchFolder(std::filesystem::path folder);
};
