#pragma once
// Meshes on the GPU, made once per shape (and per proportions where the shape needs them).
#include <map>
#include <string>

#include "platform/render/gl/GlHeaders.h"
#include "platform/render/gl/MeshData.h"

namespace ow {
class MeshRenderer;
}

namespace ow::gl {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  Bounds bounds;
  std::vector<MeshChunk> chunks;
};
GpuMesh uploadMesh(const MeshData& data);
void destroyMesh(GpuMesh& mesh);

class MeshCache {
 public:
  struct Entry {
    MeshData data;  // kept for merging into batches
    GpuMesh gpu;
  };
  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  // The mesh `mr` draws, and the scale to draw it at (a capsule's mesh is made for its
  // proportions, so its height is partly in the mesh). A box larger than `partMetres` along an
  // axis of the world is cut into parts (chunks) of about that size.
  const Entry& meshFor(const MeshRenderer& mr, const Affine& objectWorld, Vec3& scale);
  float partMetres = 6.0f;

 private:
  std::map<std::string, Entry, std::less<>> meshes_;
  std::map<std::string, bool, std::less<>> warned_;
};

}  // namespace ow::gl
