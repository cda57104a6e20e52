/*
 * Builds triangle meshes from simple shapes placed by transforms. Each shape method sends its
 * corners through vertex(), which places them and returns their index, and then joins them with
 * triangle(), which settles the winding and drops slivers. closeChunk() turns the indices added
 * since the last cut into a chunk, and finish() makes the last cut, measures the whole and leaves
 * the builder empty. Indices have 16 bits, so one mesh must stay within 65536 vertices.
 */
#include "platform/render/MeshData.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>

#include "platform/render/MeshRenderer.h"

namespace ow::render {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// Rounds to the nearest step, so 0.5 becomes 128. Without the clamp, values outside 0 to 1 would
// wrap around in the byte.
std::uint8_t unit(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Normalises again because the inverse transpose changes lengths: a part scaled by 2 comes here
// with its normals halved.
Vec3 transformNormal(const Mat3& nm, Vec3 n) {
  const auto& m = nm.m;
  return normalised({m[0] * n.x + m[3] * n.y + m[6] * n.z, m[1] * n.x + m[4] * n.y + m[7] * n.z,
                     m[2] * n.x + m[5] * n.y + m[8] * n.z});
}
}  // namespace

// `nm` must be normalMatrix(at). The shape methods work it out once for a whole part, as it is the
// same at each corner.
std::uint16_t MeshBuilder::vertex(const Affine& at, const Mat3& nm, Vec3 p, Vec3 n, float u, float v,
                                  Rgba c) {
  Vec3 wp = at.point(p);
  Vec3 wn = transformNormal(nm, n);
  Vertex out{{wp.x, wp.y, wp.z}, {wn.x, wn.y, wn.z}, {u, v}, {unit(c.r), unit(c.g), unit(c.b), unit(c.a)}};
  mesh_.vertices.push_back(out);
  return static_cast<std::uint16_t>(mesh_.vertices.size() - 1);
}

// Takes the corners in either order. A mirroring transform reverses the winding of the placed
// corners while their normals still point outward, so the order is settled here, from placed
// positions, and not in each shape.
void MeshBuilder::triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
  const Vertex& va = mesh_.vertices[a];
  const Vertex& vb = mesh_.vertices[b];
  const Vertex& vc = mesh_.vertices[c];
  Vec3 pa{va.position[0], va.position[1], va.position[2]};
  Vec3 pb{vb.position[0], vb.position[1], vb.position[2]};
  Vec3 pc{vc.position[0], vc.position[1], vc.position[2]};
  Vec3 n{va.normal[0] + vb.normal[0] + vc.normal[0], va.normal[1] + vb.normal[1] + vc.normal[1],
         va.normal[2] + vb.normal[2] + vc.normal[2]};
  Vec3 face = cross(pb - pa, pc - pa);
  // The cross product is twice the triangle's area long, so the limit on its square drops areas
  // below 5e-8. The corners stay in the vertex list, unused by this triangle.
  if (dot(face, face) < 1e-14f) return;  // degenerate (a pole, a zero-size part)
  // Outward winding: the face's cross product points along the normals.
  if (dot(face, n) < 0) std::swap(b, c);
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void MeshBuilder::box(const Affine& at, Rgba colour) {
  Mat3 nm = normalMatrix(at);
  struct Face {
    Vec3 n, right, up;
  };
  // right = n x up, so each face reads left to right from outside: the sides upright, the top
  // as seen looking down while facing +z, the bottom as seen looking up while facing +z.
  const Face faces[] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
  // Four vertices for each face, 24 in all: the faces meeting at a corner need different normals
  // and texture coordinates there.
  for (const Face& f : faces) {
    Vec3 c = f.n * 0.5f;
    auto v00 = vertex(at, nm, c - f.right * 0.5f - f.up * 0.5f, f.n, 0, 0, colour);
    auto v10 = vertex(at, nm, c + f.right * 0.5f - f.up * 0.5f, f.n, 1, 0, colour);
    auto v11 = vertex(at, nm, c + f.right * 0.5f + f.up * 0.5f, f.n, 1, 1, colour);
    auto v01 = vertex(at, nm, c - f.right * 0.5f + f.up * 0.5f, f.n, 0, 1, colour);
    triangle(v00, v10, v11);
    triangle(v00, v11, v01);
  }
}

void MeshBuilder::plane(const Affine& at, Rgba colour) {
  Mat3 nm = normalMatrix(at);
  // One side only: no second quad faces +z.
  Vec3 n{0, 0, -1};
  auto v00 = vertex(at, nm, {-0.5f, -0.5f, 0}, n, 0, 0, colour);
  auto v10 = vertex(at, nm, {0.5f, -0.5f, 0}, n, 1, 0, colour);
  auto v11 = vertex(at, nm, {0.5f, 0.5f, 0}, n, 1, 1, colour);
  auto v01 = vertex(at, nm, {-0.5f, 0.5f, 0}, n, 0, 1, colour);
  triangle(v00, v10, v11);
  triangle(v00, v11, v01);
}

void MeshBuilder::cylinder(const Affine& at, int segments, Rgba colour, float bottom, float top, bool caps) {
  Mat3 nm = normalMatrix(at);
  float rb = 0.5f * bottom, rt = 0.5f * top;
  float slope = rb - rt;  // the side's normal leans up when the top is narrower
  std::vector<std::uint16_t> lo, hi;
  // One column more than there are segments. The last stands where the first does but has u = 1;
  // sharing the first would run the whole texture backwards across the last segment.
  for (int i = 0; i <= segments; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    float c = std::cos(a), s = std::sin(a);
    // The height is 1, so the radius shrinks by `slope` over it. For a cone with top 0 the slope
    // is 0.5, and (1, 0.5) is square to the side's line (-0.5, 1).
    Vec3 n = normalised({c, slope, s});
    float u = static_cast<float>(i) / static_cast<float>(segments);
    lo.push_back(vertex(at, nm, {rb * c, -0.5f, rb * s}, n, u, 0, colour));
    hi.push_back(vertex(at, nm, {rt * c, 0.5f, rt * s}, n, u, 1, colour));
  }
  // Where one end has radius 0 its ring is a single point, so one of each pair of triangles is
  // flat and triangle() drops it.
  for (int i = 0; i < segments; ++i) {
    triangle(lo[i], lo[i + 1], hi[i + 1]);
    triangle(lo[i], hi[i + 1], hi[i]);
  }
  if (!caps) return;
  for (int end = 0; end < 2; ++end) {
    float y = end ? 0.5f : -0.5f;
    float r = end ? rt : rb;
    // A cone's tip has nothing to close.
    if (r <= 0) continue;
    Vec3 n{0, end ? 1.0f : -1.0f, 0};
    // Caps get vertices of their own, as their normals point straight up or down and their texture
    // is a disc around (0.5, 0.5).
    auto centre = vertex(at, nm, {0, y, 0}, n, 0.5f, 0.5f, colour);
    std::vector<std::uint16_t> rim;
    for (int i = 0; i <= segments; ++i) {
      float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
      float c = std::cos(a), s = std::sin(a);
      rim.push_back(vertex(at, nm, {r * c, y, r * s}, n, 0.5f + 0.5f * c, 0.5f + 0.5f * s, colour));
    }
    for (int i = 0; i < segments; ++i) triangle(centre, rim[i], rim[i + 1]);
  }
}

void MeshBuilder::sphere(const Affine& at, int slices, int stacks, Rgba colour) {
  Mat3 nm = normalMatrix(at);
  std::vector<std::uint16_t> grid;
  // Rows run from the bottom pole to the top one, each with a repeated seam column as on the
  // cylinder. A pole's row gathers at one point but keeps a u for each column.
  for (int j = 0; j <= stacks; ++j) {
    float lat = kPi * (static_cast<float>(j) / static_cast<float>(stacks) - 0.5f);
    for (int i = 0; i <= slices; ++i) {
      float lon = 2 * kPi * static_cast<float>(i) / static_cast<float>(slices);
      Vec3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
      grid.push_back(vertex(at, nm, n * 0.5f, n, static_cast<float>(i) / static_cast<float>(slices),
                            static_cast<float>(j) / static_cast<float>(stacks), colour));
    }
  }
  int row = slices + 1;
  for (int j = 0; j < stacks; ++j)
    for (int i = 0; i < slices; ++i) {
      auto a = grid[j * row + i], b = grid[j * row + i + 1], c = grid[(j + 1) * row + i + 1],
           d = grid[(j + 1) * row + i];
      triangle(a, b, c);
      triangle(a, c, d);
    }
}

void MeshBuilder::capsule(const Affine& at, float height, int slices, Rgba colour) {
  Mat3 nm = normalMatrix(at);
  // The two round ends take up 1 of the height. Height 2 leaves half = 0.5, so the ends reach 0.5
  // + 0.5 = 1 either way; height 1 leaves a sphere.
  float half = std::max(0.0f, height - 1.0f) * 0.5f;  // half the straight middle
  // 16 slices give 8 stacks; 10 slices give 5, cut to 4.
  int stacks = std::max(4, slices / 2) & ~1;          // even, so the equator is a ring
  std::vector<std::uint16_t> grid;
  int rows = 0;
  for (int j = 0; j <= stacks; ++j) {
    float lat = kPi * (static_cast<float>(j) / static_cast<float>(stacks) - 0.5f);
    // The equator ring appears twice: once for each hemisphere, the gap is the straight part.
    for (int twice = 0; twice < (j == stacks / 2 ? 2 : 1); ++twice) {
      float offset = (j < stacks / 2 || (j == stacks / 2 && twice == 0)) ? -half : half;
      for (int i = 0; i <= slices; ++i) {
        float lon = 2 * kPi * static_cast<float>(i) / static_cast<float>(slices);
        Vec3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
        Vec3 p = n * 0.5f + Vec3{0, offset, 0};
        // Follows the height and not the latitude, so the texture runs evenly up the straight
        // part: at height 2, y = -1 gives 0 and y = 1 gives 1.
        float v = (p.y + height * 0.5f) / std::max(height, 1.0f);
        grid.push_back(vertex(at, nm, p, n, static_cast<float>(i) / static_cast<float>(slices), v, colour));
      }
      ++rows;
    }
  }
  // There are stacks + 2 rows, for the doubled equator. The quads between its two rings are the
  // straight wall; at height 1 the rings coincide and triangle() drops those quads.
  int row = slices + 1;
  for (int j = 0; j + 1 < rows; ++j)
    for (int i = 0; i < slices; ++i) {
      auto a = grid[j * row + i], b = grid[j * row + i + 1], c = grid[(j + 1) * row + i + 1],
           d = grid[(j + 1) * row + i];
      triangle(a, b, c);
      triangle(a, c, d);
    }
}

// Each piece takes four vertices, so the 16-bit indices allow 16384 pieces: 2 * (xy + yz + zx) of
// the cell counts, in a builder that holds nothing else. Counts below 1 are taken as 1.
void MeshBuilder::dividedBox(int cx, int cy, int cz) {
  const int cells[3] = {std::max(cx, 1), std::max(cy, 1), std::max(cz, 1)};
  Affine id;
  Mat3 nm = normalMatrix(id);
  auto axisOf = [](Vec3 v) { return std::fabs(v.x) > 0.5f ? 0 : (std::fabs(v.y) > 0.5f ? 1 : 2); };
  auto comp = [](Vec3 v, int a) { return a == 0 ? v.x : (a == 1 ? v.y : v.z); };
  struct Face {
    Vec3 n, right, up;
  };
  const Face faces[] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
  // Every piece of every face, filed under the cell it lies in.
  struct Piece {
    int cell;
    // Points into `faces`, which must outlive the pieces.
    const Face* face;
    float u0, u1, v0, v1;
  };
  std::vector<Piece> pieces;
  for (const Face& f : faces) {
    int nu = cells[axisOf(f.right)], nv = cells[axisOf(f.up)];
    for (int j = 0; j < nv; ++j)
      for (int i = 0; i < nu; ++i) {
        float u0 = static_cast<float>(i) / static_cast<float>(nu),
              u1 = static_cast<float>(i + 1) / static_cast<float>(nu);
        float v0 = static_cast<float>(j) / static_cast<float>(nv),
              v1 = static_cast<float>(j + 1) / static_cast<float>(nv);
        // The piece's middle lies well between the cuts, so rounding cannot put it in the
        // neighbouring cell as it could a corner.
        Vec3 centre = f.n * 0.5f + f.right * ((u0 + u1) * 0.5f - 0.5f) + f.up * ((v0 + v1) * 0.5f - 0.5f);
        int idx[3];
        // With 4 cells along x, a middle at 0.125 gives 0.625 * 4 = 2.5, cell 2. Along the face's
        // own normal the middle is at -0.5 or 0.5; the latter gives 4, which the clamp brings back
        // to 3.
        for (int a = 0; a < 3; ++a)
          idx[a] = std::clamp(
              static_cast<int>(std::floor((comp(centre, a) + 0.5f) * static_cast<float>(cells[a]))), 0,
              cells[a] - 1);
        // Numbers the cells with x running fastest: in a 2 x 3 x 4 box, cell (1, 2, 3) is (3 * 3 +
        // 2) * 2 + 1 = 23, the last of 24.
        pieces.push_back({(idx[2] * cells[1] + idx[1]) * cells[0] + idx[0], &f, u0, u1, v0, v1});
      }
  }
  // Brings a cell's pieces together, as a chunk must be one unbroken run of indices. Being stable,
  // it keeps them in face order.
  std::stable_sort(pieces.begin(), pieces.end(),
                   [](const Piece& a, const Piece& b) { return a.cell < b.cell; });
  // Parts added earlier get their own chunk and do not join the first cell's.
  closeChunk();
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const Piece& p = pieces[k];
    const Face& f = *p.face;
    Vec3 c = f.n * 0.5f;
    auto at = [&](float u, float v) { return c + f.right * (u - 0.5f) + f.up * (v - 0.5f); };
    auto v00 = vertex(id, nm, at(p.u0, p.v0), f.n, p.u0, p.v0, {});
    auto v10 = vertex(id, nm, at(p.u1, p.v0), f.n, p.u1, p.v0, {});
    auto v11 = vertex(id, nm, at(p.u1, p.v1), f.n, p.u1, p.v1, {});
    auto v01 = vertex(id, nm, at(p.u0, p.v1), f.n, p.u0, p.v1, {});
    triangle(v00, v10, v11);
    triangle(v00, v11, v01);
    // Cells without an outer face have no pieces and so no chunk: 3 x 3 x 3 cells give 26.
    if (k + 1 == pieces.size() || pieces[k + 1].cell != p.cell) closeChunk();
  }
}

void MeshBuilder::closeChunk() {
  auto end = static_cast<std::uint32_t>(mesh_.indices.size());
  // Nothing new since the last cut adds no chunk, so an extra call does no harm.
  if (end == chunkStart_) return;
  MeshChunk c;
  c.firstIndex = chunkStart_;
  c.indexCount = end - chunkStart_;
  // Starts inside out, so that the first vertex sets both corners.
  c.bounds = {{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
  for (std::uint32_t i = c.firstIndex; i < end; ++i) {
    const Vertex& v = mesh_.vertices[mesh_.indices[i]];
    c.bounds.lo = {std::min(c.bounds.lo.x, v.position[0]), std::min(c.bounds.lo.y, v.position[1]),
                   std::min(c.bounds.lo.z, v.position[2])};
    c.bounds.hi = {std::max(c.bounds.hi.x, v.position[0]), std::max(c.bounds.hi.y, v.position[1]),
                   std::max(c.bounds.hi.z, v.position[2])};
  }
  mesh_.chunks.push_back(c);
  chunkStart_ = end;
}

MeshData MeshBuilder::finish() {
  // Triangles added since the last cut would otherwise belong to no chunk and break the rule that
  // chunks cover all indices.
  closeChunk();
  Bounds b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
            std::numeric_limits<float>::max()},
           {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
            std::numeric_limits<float>::lowest()}};
  for (const Vertex& v : mesh_.vertices) {
    b.lo = {std::min(b.lo.x, v.position[0]), std::min(b.lo.y, v.position[1]),
            std::min(b.lo.z, v.position[2])};
    b.hi = {std::max(b.hi.x, v.position[0]), std::max(b.hi.y, v.position[1]),
            std::max(b.hi.z, v.position[2])};
  }
  // With no vertices the box is still inside out; a zero box replaces it.
  if (mesh_.vertices.empty()) b = {};
  mesh_.bounds = b;
  MeshData out = std::move(mesh_);
  // A moved-from mesh has no promised contents, and chunkStart_ must return to 0 with the indices,
  // or the next mesh's first chunk would start in the wrong place.
  mesh_ = {};
  chunkStart_ = 0;
  return out;
}

MeshData dividedBoxMesh(int cellsX, int cellsY, int cellsZ) {
  MeshBuilder b;
  b.dividedBox(cellsX, cellsY, cellsZ);
  return b.finish();
}

// Tells a misspelt name from a wanted box, since shapeMesh gives the same mesh for both.
bool knownShape(std::string_view shape) {
  const auto& shapes = MeshRenderer::kShapes;
  return std::find(std::begin(shapes), std::end(shapes), shape) != std::end(shapes);
}

// A name added to MeshRenderer::kShapes needs a branch here too, or it comes out as a box.
MeshData shapeMesh(std::string_view shape, float capsuleHeight) {
  MeshBuilder b;
  Affine id;
  if (shape == "plane")
    b.plane(id);
  else if (shape == "cylinder")
    b.cylinder(id, 20);
  else if (shape == "sphere")
    b.sphere(id, 20, 12);
  else if (shape == "capsule")
    b.capsule(id, std::max(1.0f, capsuleHeight), 16);
  else
    b.box(id);
  return b.finish();
}

}  // namespace ow::render
