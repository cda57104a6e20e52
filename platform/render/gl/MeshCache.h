#pragma once
// Meshes on the GPU: each mesh of the library uploaded once, when first drawn.
#include <vector>

#include "platform/render/MeshLibrary.h"
#include "platform/render/gl/GlHeaders.h"

namespace ow::gl {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
};
GpuMesh uploadMesh(const render::MeshData& data);
void destroyMesh(GpuMesh& mesh);

class MeshCache {
 public:
  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  // The GPU copy of the library's entry.
  const GpuMesh& gpu(const render::MeshLibrary& library, std::size_t entry);

 private:
  std::vector<GpuMesh> meshes_;  // by entry, vao 0 where not uploaded yet
};

}  // namespace ow::gl
