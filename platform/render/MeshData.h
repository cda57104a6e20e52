#pragma once
// Triangle meshes built on the CPU: the unit shapes a MeshRenderer names, and the builder that
// makes them and larger models from parts. No GL here, so tests can look at the geometry.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/render/Matrix.h"
#include "platform/scene/Math.h"

namespace ow::render {

struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
  // Part colour: rgb tints the part, alpha is how much of the material's texture shows on it
  // (255: all of it, 0: plain colour, for faces and hands on a textured figure).
  std::uint8_t colour[4];
};

// A run of triangles drawn on its own, so that a large surface takes only the lights near
// each part of it, and parts out of view are skipped.
struct MeshChunk {
  std::uint32_t firstIndex = 0, indexCount = 0;
  Bounds bounds;
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint16_t> indices;
  Bounds bounds;
  std::vector<MeshChunk> chunks;  // cover all indices, in order; one for an undivided mesh
};

// Adds parts, each placed by an affine transform; triangles always face outward (their
// winding follows the normals), whatever the transform does.
class MeshBuilder {
 public:
  // A cube of side 1 around the origin; every face shows its texture upright from outside.
  void box(const Affine& at, Rgba colour = {});
  // The unit box cut into cells x cells.y x cells.z: each face is split along the cell lines
  // and the pieces of each cell become one chunk (texture coordinates run on across the cuts).
  void dividedBox(int cellsX, int cellsY, int cellsZ);
  // A quad of side 1 in the x-y plane whose front faces -z.
  void plane(const Affine& at, Rgba colour = {});
  // Height 1 along y around the origin, radius 0.5 at the bottom times `bottom`, at the top
  // times `top` (a cone or a frustum when they differ).
  void cylinder(const Affine& at, int segments, Rgba colour = {}, float bottom = 1, float top = 1,
                bool caps = true);
  // Diameter 1 around the origin.
  void sphere(const Affine& at, int slices, int stacks, Rgba colour = {});
  // Diameter 1, total height `height` (at least 1) along y around the origin.
  void capsule(const Affine& at, float height, int slices, Rgba colour = {});
  MeshData finish();

 private:
  void closeChunk();
  std::uint16_t vertex(const Affine& at, const Mat3& nm, Vec3 p, Vec3 n, float u, float v, Rgba c);
  void triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c);
  MeshData mesh_;
  std::uint32_t chunkStart_ = 0;
};

// The unit mesh of a shape name: "box", "plane", "cylinder", "capsule" (with its height over its
// diameter) or "sphere". An unknown name gives a box.
MeshData shapeMesh(std::string_view shape, float capsuleHeight = 2);
MeshData dividedBoxMesh(int cellsX, int cellsY, int cellsZ);
bool knownShape(std::string_view shape);

}  // namespace ow::render
