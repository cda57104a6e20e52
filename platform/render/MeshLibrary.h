#pragma once
// The triangle meshes mesh renderers draw, made once per shape (and per proportions where the
// shape needs them) and kept on the CPU: a batch merges them, and a backend uploads each once.
#include <cstddef>
#include <deque>
#include <map>
#include <string>

#include "platform/render/MeshData.h"

namespace ow {
class MeshRenderer;
class Resources;
}  // namespace ow

namespace ow::render {

class MeshLibrary {
 public:
  struct Entry {
    MeshData data;
    std::size_t index = 0;  // entries are numbered from 0 in the order they were made
  };

  // The mesh `mr` draws, and the scale to draw it at (a capsule's mesh is made for its
  // proportions, so its height is partly in the mesh). A box larger than `partMetres` along an
  // axis of the world is cut into parts (chunks) of about that size. A renderer naming a mesh
  // file draws the mesh in `resources` at that path, read once; one that cannot be read is
  // drawn as a box, with one warning. Entries stay where they are for the library's life.
  const Entry& meshFor(const MeshRenderer& mr, const Affine& objectWorld, Vec3& scale);
  std::size_t size() const { return entries_.size(); }
  const Entry& entry(std::size_t index) const { return entries_[index]; }
  float partMetres = 6.0f;
  Resources* resources = nullptr;  // where meshes named by path come from

 private:
  std::deque<Entry> entries_;
  std::map<std::string, std::size_t, std::less<>> byKey_;
  std::map<std::string, bool, std::less<>> warned_;
  MeshData fromResources(const std::string& path);
};

}  // namespace ow::render
