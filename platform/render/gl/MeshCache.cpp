#include "platform/render/gl/MeshCache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Runtime.h"

namespace ow::gl {

GpuMesh uploadMesh(const MeshData& data) {
  GpuMesh m;
  m.count = static_cast<GLsizei>(data.indices.size());
  m.bounds = data.bounds;
  m.chunks = data.chunks;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &m.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  auto offset = [](std::size_t o) { return reinterpret_cast<const void*>(o); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), offset(offsetof(Vertex, colour)));
  glBindVertexArray(0);
  return m;
}

void destroyMesh(GpuMesh& m) {
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  if (m.vbo) glDeleteBuffers(1, &m.vbo);
  if (m.ibo) glDeleteBuffers(1, &m.ibo);
  m = {};
}

MeshCache::~MeshCache() {
  for (auto& [key, e] : meshes_) destroyMesh(e.gpu);
}

const MeshCache::Entry& MeshCache::meshFor(const MeshRenderer& mr, const Affine& objectWorld, Vec3& scale) {
  scale = mr.size;
  std::string key = mr.shape;
  float capsuleHeight = 2;
  int cells[3] = {1, 1, 1};
  if (mr.shape == "capsule") {
    float width = std::max({std::fabs(mr.size.x), std::fabs(mr.size.z), 1e-4f});
    capsuleHeight = std::clamp(std::round(std::fabs(mr.size.y) / width * 10.0f) / 10.0f, 1.0f, 20.0f);
    key += ":" + std::to_string(static_cast<int>(capsuleHeight * 10));
    scale.y = mr.size.y / capsuleHeight;
  } else if (mr.shape == "box" && partMetres > 0) {
    const float size[3] = {mr.size.x, mr.size.y, mr.size.z};
    for (int a = 0; a < 3; ++a) {
      float axis = length(Vec3{objectWorld.m[0][a], objectWorld.m[1][a], objectWorld.m[2][a]});
      float n = std::ceil(std::fabs(size[a]) * axis / partMetres);
      cells[a] = std::isfinite(n) ? std::clamp(static_cast<int>(n), 1, 24) : 1;
    }
    if (cells[0] * cells[1] * cells[2] > 1)
      key += "/" + std::to_string(cells[0]) + "," + std::to_string(cells[1]) + "," + std::to_string(cells[2]);
  }
  if (auto it = meshes_.find(key); it != meshes_.end()) return it->second;
  if (!knownShape(mr.shape) && !warned_[mr.shape]) {
    warned_[mr.shape] = true;
    if (auto* rt = Runtime::currentOrNull())
      rt->log().warning("Unknown mesh shape \"" + mr.shape + "\"; drawing a box");
  }
  Entry e;
  e.data = cells[0] * cells[1] * cells[2] > 1 ? dividedBoxMesh(cells[0], cells[1], cells[2])
                                              : shapeMesh(mr.shape, capsuleHeight);
  e.gpu = uploadMesh(e.data);
  return meshes_.emplace(key, std::move(e)).first->second;
}

}  // namespace ow::gl
