#pragma once
// Checks of a triangle mesh's geometry: the asset generator's figures and the renderer's shapes.
#include <cstddef>

#include "platform/render/MeshData.h"

namespace ow::test {

// Signed volume by the divergence theorem: positive when every triangle winds outward.
inline double signedVolume(const render::MeshData& m) {
  double v = 0;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    auto p = [&](std::size_t k) {
      const render::Vertex& x = m.vertices[m.indices[i + k]];
      return Vec3{x.position[0], x.position[1], x.position[2]};
    };
    v += dot(p(0), cross(p(1), p(2))) / 6.0;
  }
  return v;
}

// Triangles whose winding disagrees with the normals at their corners.
inline int inwardTriangles(const render::MeshData& m) {
  int bad = 0;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const render::Vertex* v[3] = {&m.vertices[m.indices[i]], &m.vertices[m.indices[i + 1]],
                                  &m.vertices[m.indices[i + 2]]};
    Vec3 a{v[0]->position[0], v[0]->position[1], v[0]->position[2]};
    Vec3 b{v[1]->position[0], v[1]->position[1], v[1]->position[2]};
    Vec3 c{v[2]->position[0], v[2]->position[1], v[2]->position[2]};
    Vec3 n{v[0]->normal[0] + v[1]->normal[0] + v[2]->normal[0],
           v[0]->normal[1] + v[1]->normal[1] + v[2]->normal[1],
           v[0]->normal[2] + v[1]->normal[2] + v[2]->normal[2]};
    if (dot(cross(b - a, c - a), n) <= 0) ++bad;
  }
  return bad;
}

}  // namespace ow::test
