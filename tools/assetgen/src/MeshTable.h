#pragma once
// The one list of meshes: the figures of the station, each built from boxes, spheres,
// cylinders and capsules with the renderer's own mesh builder, so a figure is made exactly as
// the game's built-in shapes are.
#include <string_view>
#include <vector>

#include "platform/render/MeshData.h"

namespace assetgen {

struct MeshEntry {
  std::string_view name;  // written as Mesh/<name>.mesh
  ow::render::MeshData (*build)();
};

const std::vector<MeshEntry>& meshTable();

}  // namespace assetgen
