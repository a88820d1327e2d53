/*
 * Keeps one GPU mesh per name, loaded from a glTF file on first request and remembered for the
 * library's lifetime. Get falls back to a shared unit box, and Load merges the parts of a file
 * into one vertex and one index list before Upload makes the GL objects. Entries without a file
 * copy the box's handles rather than own new ones, which is why the destructor tells the two
 * apart. Construction, Get and destruction call GL, so they need a current context.
 */
#include "platform/render/MeshLibrary.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <epoxy/gl.h>

#include <array>
#include <vector>

#include "engine/Log.h"

namespace platform {

namespace {

// position, normal, uv
using MeshVertex = std::array<float, 8>;

// The vertex array records the attribute pointers and the index buffer, so both are set while it
// is bound. A vertex is 32 bytes: position at 0, normal at 12, uv at 24.
GpuMesh Upload(const std::vector<MeshVertex>& vertices, const std::vector<unsigned>& indices, bool fromFile) {
  GpuMesh m;
  m.fromFile = fromFile;
  m.indexCount = static_cast<int>(indices.size());
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &m.ebo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glBindVertexArray(0);
  return m;
}

GpuMesh UnitBox() {
  std::vector<MeshVertex> v;
  std::vector<unsigned> idx;
  // Each face: its normal and two axes spanning it.
  const float faces[6][9] = {{1, 0, 0, 0, 0, 1, 0, 1, 0},  {-1, 0, 0, 0, 0, -1, 0, 1, 0}, {0, 1, 0, 1, 0, 0, 0, 0, 1},
                             {0, -1, 0, 1, 0, 0, 0, 0, -1}, {0, 0, 1, -1, 0, 0, 0, 1, 0}, {0, 0, -1, 1, 0, 0, 0, 1, 0}};
  for (const auto& f : faces) {
    const unsigned base = static_cast<unsigned>(v.size());
    for (int c = 0; c < 4; ++c) {
      // Corners go round the face: (-,-), (+,-), (+,+), (-,+). On the +x face corner 0 is (0.5,
      // -0.5, -0.5) and corner 2 is (0.5, 0.5, 0.5). Faces share no vertices, so each keeps its
      // flat normal.
      const float su = (c == 1 || c == 2) ? 0.5f : -0.5f, sv = (c >= 2) ? 0.5f : -0.5f;
      MeshVertex mv{};
      for (int k = 0; k < 3; ++k) mv[k] = f[k] * 0.5f + f[3 + k] * su + f[6 + k] * sv;
      mv[3] = f[0];
      mv[4] = f[1];
      mv[5] = f[2];
      mv[6] = su + 0.5f;
      mv[7] = sv + 0.5f;
      v.push_back(mv);
    }
    for (unsigned i : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + i);
  }
  return Upload(v, idx, false);
}

void Free(GpuMesh& m) {
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  if (m.vbo) glDeleteBuffers(1, &m.vbo);
  if (m.ebo) glDeleteBuffers(1, &m.ebo);
  m = {};
}

}  // namespace

MeshLibrary::MeshLibrary(std::filesystem::path folder) : folder_(std::move(folder)), box_(UnitBox()) {}

// Names without a file hold the same handles as box_, so they are skipped here and the box is
// freed once at the end.
MeshLibrary::~MeshLibrary() {
  for (auto& [name, m] : byName_)
    if (m.fromFile) Free(m);
  Free(box_);
}

// A failed load is remembered as well, so its file is not tried again. Map nodes do not move on
// insertion, so a returned reference stays good while other names are added.
const GpuMesh& MeshLibrary::Get(const std::string& name) {
  if (auto it = byName_.find(name); it != byName_.end()) return it->second;
  GpuMesh mesh = box_;
  std::error_code ec;
  const auto file = folder_ / (name + ".gltf");
  // The error_code form reports a file system failure as false instead of throwing, which leaves
  // the box in place.
  if (!name.empty() && !folder_.empty() && std::filesystem::is_regular_file(file, ec)) {
    std::string error;
    GpuMesh loaded;
    if (Load(file, loaded, error)) mesh = loaded;
    else engine::Debug::LogWarning("[Render] the mesh " + file.string() + " is drawn as its bounds: " + error);
  }
  return byName_.emplace(name, mesh).first->second;
}

bool MeshLibrary::Load(const std::filesystem::path& file, GpuMesh& mesh, std::string& error) {
  Assimp::Importer importer;
  // Our meshes are authored left-handed, y up, as the game's space is.
  const aiScene* scene = importer.ReadFile(file.string(), aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                                                              aiProcess_GenSmoothNormals | aiProcess_PreTransformVertices);
  if (!scene || !scene->mRootNode || scene->mNumMeshes == 0) {
    error = importer.GetErrorString();
    if (error.empty()) error = "no mesh in the file";
    return false;
  }
  std::vector<MeshVertex> vertices;
  std::vector<unsigned> indices;
  for (unsigned mi = 0; mi < scene->mNumMeshes; ++mi) {
    const aiMesh* m = scene->mMeshes[mi];
    // Each mesh counts its indices from 0, so they are shifted by the vertices already merged:
    // after a first mesh of 100 vertices, index 0 of the second becomes 100.
    const unsigned base = static_cast<unsigned>(vertices.size());
    for (unsigned i = 0; i < m->mNumVertices; ++i) {
      MeshVertex v{};
      v[0] = m->mVertices[i].x;
      v[1] = m->mVertices[i].y;
      v[2] = m->mVertices[i].z;
      if (m->HasNormals()) {
        v[3] = m->mNormals[i].x;
        v[4] = m->mNormals[i].y;
        v[5] = m->mNormals[i].z;
      }
      if (m->HasTextureCoords(0)) {
        v[6] = m->mTextureCoords[0][i].x;
        v[7] = m->mTextureCoords[0][i].y;
      }
      vertices.push_back(v);
    }
    for (unsigned f = 0; f < m->mNumFaces; ++f)
      for (unsigned k = 0; k < m->mFaces[f].mNumIndices; ++k) indices.push_back(base + m->mFaces[f].mIndices[k]);
  }
  if (indices.empty()) {
    error = "the mesh has no triangles";
    return false;
  }
  mesh = Upload(vertices, indices, true);
  return true;
}

}  // namespace platform
