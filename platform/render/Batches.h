#pragma once
// Mesh renderers that keep still relative to their top-level object, merged into one mesh per
// top-level object, material and glow: the station is drawn in a few dozen draws instead of
// hundreds, which matters most on a software rasteriser. A merged mesh is cut into cells of a
// few metres, so each cell is drawn with the lights near it and cells out of view are skipped.
// A renderer that moves relative to its top-level object (a door leaf, a turned sign) leaves
// its batch for good and is drawn on its own; switching objects on or off remakes the batches.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/render/MeshLibrary.h"
#include "platform/scene/Scene.h"

namespace ow {
class Light;
class MeshRenderer;
}  // namespace ow

namespace ow::render {

class Batches {
 public:
  struct Batch {
    Ref<SceneObject> root;   // its world placement places the merged mesh
    Ref<Material> material;  // absent: the default white material
    float emissive = 0;
    // In the root's own space, one chunk per cell. The vertices and indices may be taken by
    // whoever uploads them (takeMesh); the bounds and chunks stay.
    MeshData mesh;
  };
  using Eligible = std::function<bool(const MeshRenderer&)>;

  // Brings the batches up to date with the scene. Only renderers `eligible` accepts may join.
  void update(Scene& scene, MeshLibrary& meshes, const Eligible& eligible);
  // Whether the renderer is drawn as part of a batch.
  bool covers(const MeshRenderer& r) const;
  const std::vector<Batch>& batches() const { return batches_; }
  std::uint64_t rebuilds() const { return rebuilds_; }
  // Changes whenever the batches are made or let go: a backend holding copies of their meshes
  // makes them again when it sees a new one.
  std::uint64_t generation() const { return generation_; }
  // Hands over the merged vertices and indices of batch `index`, leaving its bounds and chunks.
  MeshData takeMesh(std::size_t index);
  void clear();

  float cellMetres = 10.0f;

 private:
  struct Member {
    Ref<MeshRenderer> renderer;
    std::uint64_t stamp = 0;  // placement stamps from the object up to its root
    std::uint64_t materialWrites = 0;
    std::string shape, mesh;
    Vec3 size, centre, tiling;
    Rgba colour;
    Rgba glow;
    // The lamp its glow follows: a light joining or leaving an object changes the scene's
    // structure and remakes the batches, so it is looked up only then.
    Ref<Light> lamp;
    float emissive = 0;
    const Material* material = nullptr;
    bool enabled = true;
  };
  void rebuild(Scene& scene, MeshLibrary& meshes, const Eligible& eligible);
  bool changed(const Member& m, const MeshRenderer& r) const;

  std::vector<Batch> batches_;
  std::vector<Member> members_;
  std::unordered_set<std::uint64_t> covered_;
  std::unordered_set<std::uint64_t> moving_;
  const Scene* scene_ = nullptr;
  std::uint64_t epoch_ = ~0ull;
  std::uint64_t rebuilds_ = 0;
  std::uint64_t generation_ = 0;
};

}  // namespace ow::render
