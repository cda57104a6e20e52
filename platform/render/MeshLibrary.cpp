/*
 * Turns a mesh renderer into a stored triangle mesh plus the scale to draw it at. The request is
 * reduced to a text key holding only what changes the geometry, so renderers that differ merely in
 * size can share one entry. A key seen before returns its entry; otherwise the mesh is built or
 * read from a file, then stored.
 */
#include "platform/render/MeshLibrary.h"

#include <algorithm>
#include <cmath>

#include "platform/render/MeshFile.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Runtime.h"

namespace ow::render {

const MeshLibrary::Entry& MeshLibrary::meshFor(const MeshRenderer& mr, const Affine& objectWorld,
                                               Vec3& scale) {
  scale = mr.size;
  const bool fromFile = !mr.mesh.empty();
  std::string key = fromFile ? "mesh " + mr.mesh : mr.shape;
  float capsuleHeight = 2;
  int cells[3] = {1, 1, 1};
  if (fromFile) {
    // A mesh file is drawn as it was made, at the renderer's size.
  } else if (mr.shape == "capsule") {
    // The floor of 1e-4 keeps a capsule of no width from dividing by zero below.
    float width = std::max({std::fabs(mr.size.x), std::fabs(mr.size.z), 1e-4f});
    // Size 0.6 x 1.8 x 0.6 gives proportion 3.0, so scale.y becomes 0.6; rounding to tenths lets
    // near-equal capsules share a mesh.
    capsuleHeight = std::clamp(std::round(std::fabs(mr.size.y) / width * 10.0f) / 10.0f, 1.0f, 20.0f);
    key += ":" + std::to_string(static_cast<int>(capsuleHeight * 10));
    scale.y = mr.size.y / capsuleHeight;
  } else if (mr.shape == "box" && partMetres > 0) {
    const float size[3] = {mr.size.x, mr.size.y, mr.size.z};
    for (int a = 0; a < 3; ++a) {
      // A column's length is how far the object stretches that axis: size 10 doubled spans 20
      // metres, and 20 / 6 rounds up to 4 cells.
      float axis = length(Vec3{objectWorld.m[0][a], objectWorld.m[1][a], objectWorld.m[2][a]});
      float n = std::ceil(std::fabs(size[a]) * axis / partMetres);
      cells[a] = std::isfinite(n) ? std::clamp(static_cast<int>(n), 1, 24) : 1;
    }
    if (cells[0] * cells[1] * cells[2] > 1)
      key += "/" + std::to_string(cells[0]) + "," + std::to_string(cells[1]) + "," + std::to_string(cells[2]);
  }
  if (auto it = byKey_.find(key); it != byKey_.end()) return entries_[it->second];
  if (!fromFile && !knownShape(mr.shape) && !warned_[mr.shape]) {
    warned_[mr.shape] = true;
    if (resources) resources->log().warning("Unknown mesh shape \"" + mr.shape + "\"; drawing a box");
  }
  Entry& e = entries_.emplace_back();
  e.index = entries_.size() - 1;
  if (fromFile) {
    e.data = fromResources(mr.mesh);
  } else {
    e.data = cells[0] * cells[1] * cells[2] > 1 ? dividedBoxMesh(cells[0], cells[1], cells[2])
                                                : shapeMesh(mr.shape, capsuleHeight);
  }
  // A box standing in for a refused file is kept under that file's key too, so the file is not
  // tried again.
  byKey_.emplace(std::move(key), e.index);
  return e;
}

MeshData MeshLibrary::fromResources(const std::string& path) {
  MeshData data;
  if (!resources) return shapeMesh("box");
  Ref<Mesh> mesh = resources->mesh(path);  // warns of a path that names nothing
  if (mesh->placeholder) return shapeMesh("box");
  std::string error;
  if (readMeshFile(resources->reader(), mesh->file, data, error)) return data;
  resources->log().warning("Mesh \"" + path + "\" refused (" + error + "); drawing a box");
  return shapeMesh("box");
}

}  // namespace ow::render
