/*
 * Copies library meshes into GL buffers on first request and deletes them with the cache. Slots
 * follow the library's entry numbers and nothing records which library filled them, so a cache
 * belongs with one library. The GL context must be current for uploads and for destruction.
 */
#include "platform/render/gl/MeshCache.h"

#include <cstddef>

namespace ow::gl {

GpuMesh uploadMesh(const render::MeshData& data) {
  GpuMesh m;
  m.count = static_cast<GLsizei>(data.indices.size());
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(render::Vertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &m.ibo);
  // The vertex array records this binding, so it must be bound already and is released at the end
  // with the index buffer still attached.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  auto offset = [](std::size_t o) { return reinterpret_cast<const void*>(o); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(render::Vertex),
                        offset(offsetof(render::Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(render::Vertex),
                        offset(offsetof(render::Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(render::Vertex),
                        offset(offsetof(render::Vertex, uv)));
  glEnableVertexAttribArray(3);
  // Normalised: bytes 0 to 255 reach the shader as 0 to 1, so 51 arrives as 0.2.
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(render::Vertex),
                        offset(offsetof(render::Vertex, colour)));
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
  for (GpuMesh& m : meshes_) destroyMesh(m);
}

// A zero vao marks a slot not uploaded yet. Growing the vector may move its elements, so the
// reference holds only until a later call adds slots.
const GpuMesh& MeshCache::gpu(const render::MeshLibrary& library, std::size_t entry) {
  if (entry >= meshes_.size()) meshes_.resize(entry + 1);
  GpuMesh& m = meshes_[entry];
  if (!m.vao) m = uploadMesh(library.entry(entry).data);
  return m;
}

}  // namespace ow::gl
