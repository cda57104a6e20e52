#pragma once
// The mesh file (".mesh"): a triangle mesh as the renderer draws it, written by the asset
// generator and read through the resources. All numbers little-endian:
//
//   bytes 0-7   "OWMESH\0\1" (the name, a zero, format version 1)
//   u32 x3      vertex count (at most 65536), index count (a multiple of 3), chunk count
//   f32 x6      the mesh's bounds: lo xyz, hi xyz
//   vertices    per vertex: f32 position xyz, f32 normal xyz, f32 uv, u8 colour rgba (36 bytes)
//   u16         per index, each below the vertex count
//   chunks      per chunk: u32 first index, u32 index count, f32 bounds lo xyz, hi xyz; the
//               chunks cover the indices in order, each a whole number of triangles
//
// Nothing may follow. A file that breaks any of this is refused as a whole.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/MeshData.h"
#include "platform/scene/AssetReader.h"

namespace ow::render {

// The largest mesh file read, far above any mesh the station has.
inline constexpr std::uint64_t kMaxMeshFileBytes = std::uint64_t{32} << 20;

std::vector<std::uint8_t> encodeMesh(const MeshData& mesh);
// Fills `out` from the bytes, or says why they are no mesh (and leaves `out` alone).
bool decodeMesh(const std::vector<std::uint8_t>& bytes, MeshData& out, std::string& error);
// Reads (through `reader`) and decodes a file; `error` names the file when it
// cannot be read (not a regular file, larger than kMaxMeshFileBytes) and says why the bytes are
// no mesh otherwise.
bool readMeshFile(const AssetReader& reader, const std::string& file, MeshData& out, std::string& error);

}  // namespace ow::render
