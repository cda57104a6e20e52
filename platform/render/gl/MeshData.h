#pragma once
// Triangle meshes built on the CPU: the unit shapes a MeshRenderer names and the figures built
// from them. No GL here, so tests can look at the geometry directly.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/render/gl/Matrix.h"
#include "platform/scene/Math.h"

namespace ow::gl {

struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
  // Part colour: rgb tints the part, alpha is how much of the material's texture shows on it
  // (255: all of it, 0: plain colour, for faces and hands on a textured figure).
  std::uint8_t colour[4];
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint16_t> indices;
  Bounds bounds;
};

// Adds parts, each placed by an affine transform; triangles always face outward (their
// winding follows the normals), whatever the transform does.
class MeshBuilder {
 public:
  // A cube of side 1 around the origin; every face shows its texture upright from outside.
  void box(const Affine& at, Rgba colour = {});
  // A quad of side 1 in the x-y plane whose front faces -z.
  void plane(const Affine& at, Rgba colour = {});
  // Height 1 along y around the origin, radius 0.5 at the bottom times `bottom`, at the top
  // times `top` (a cone or a frustum when they differ).
  void cylinder(const Affine& at, int segments, Rgba colour = {}, float bottom = 1, float top = 1, bool caps = true);
  // Diameter 1 around the origin.
  void sphere(const Affine& at, int slices, int stacks, Rgba colour = {});
  // Diameter 1, total height `height` (at least 1) along y around the origin.
  void capsule(const Affine& at, float height, int slices, Rgba colour = {});
  MeshData finish();

 private:
  std::uint16_t vertex(const Affine& at, const Mat3& nm, Vec3 p, Vec3 n, float u, float v, Rgba c);
  void triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c);
  MeshData mesh_;
};

// The unit mesh of a shape name: "box", "plane", "cylinder", "capsule" (with its height over its
// diameter), "sphere", or a figure ("figure:poor_man", "figure:zombie", "figure:baby",
// "figure:ghost"). An unknown name gives a box.
MeshData shapeMesh(std::string_view shape, float capsuleHeight = 2);
bool knownShape(std::string_view shape);

// Figures stand on their origin facing +z, about a person's size at scale 1.
MeshData figureMesh(std::string_view figure);

}  // namespace ow::gl
