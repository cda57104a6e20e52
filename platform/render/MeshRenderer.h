#pragma once
// Draws a shape with a material: "box", "plane", "cylinder", "capsule" or "sphere", or in its
// place a mesh from the resources named by its path ("Mesh/zombie").
#include "platform/scene/Component.h"

namespace ow {

class MeshRenderer : public DataComponent {
 public:
  static constexpr std::string_view kKind = "MeshRenderer";
  static void describe(Describe<MeshRenderer>& d) {
    d.field("shape", &MeshRenderer::shape, kShapes)
        .field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::material)
        .field("colour", &MeshRenderer::colour)
        .field("size", &MeshRenderer::size)
        .field("centre", &MeshRenderer::centre)
        .field("tiling", &MeshRenderer::tiling)
        .field("emissive", &MeshRenderer::emissive);
  }
  static constexpr std::string_view kShapes[] = {"box", "plane", "cylinder", "capsule", "sphere"};
  std::string shape = "box";
  std::string mesh;  // a resource path; when set, drawn in place of the shape
  Ref<Material> material;
  Rgba colour{1, 1, 1, 1};
  Vec3 size{1, 1, 1};  // extents in the object's own units
  Vec3 centre{0, 0, 0};
  Vec3 tiling{1, 1, 1};  // texture repeats along u and v (x, y)
  float emissive = 0;    // how much the material's emission map glows
};

}  // namespace ow
