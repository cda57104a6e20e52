// Mesh files: what the asset generator writes reads back the same, a damaged file is refused
// whole, and a mesh renderer naming a mesh by path draws it, or a box with a warning.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/render/MeshFile.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "support/Harness.h"

namespace ow::test {
namespace {

using render::MeshData;

// Joins a box and a sphere, so the result holds more vertices than a plain box; the renderer test
// relies on that to tell a mesh that was read from the fallback box.
MeshData sample() {
  render::MeshBuilder b;
  b.box(Affine::trs({0, 0.5f, 0}, Quat{}, {1, 1, 1}), {1, 0.5f, 0.25f, 0});
  b.sphere(Affine::trs({0, 1.5f, 0}, Quat{}, {0.5f, 0.5f, 0.5f}), 8, 6, {0.2f, 0.4f, 0.6f, 1});
  return b.finish();
}

// Overwrites four bytes in place, lowest byte first: 7 at offset 12 becomes 07 00 00 00. The
// vector is not grown, so at + 4 must not exceed its size.
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
}

TEST(MeshFile, ReadsBackWhatWasWritten) {
  const MeshData m = sample();
  MeshData back;
  std::string error;
  ASSERT_TRUE(render::decodeMesh(render::encodeMesh(m), back, error)) << error;
  ASSERT_EQ(back.vertices.size(), m.vertices.size());
  // Compares the vertices bit for bit, with no float tolerance. The size assertion before it keeps
  // memcmp from reading past the shorter array.
  EXPECT_EQ(std::memcmp(back.vertices.data(), m.vertices.data(), m.vertices.size() * sizeof(render::Vertex)),
            0);
  EXPECT_EQ(back.indices, m.indices);
  ASSERT_EQ(back.chunks.size(), m.chunks.size());
  EXPECT_EQ(back.chunks[0].indexCount, m.chunks[0].indexCount);
  EXPECT_EQ(back.bounds.hi, m.bounds.hi);
  MeshData empty;
  EXPECT_TRUE(render::decodeMesh(render::encodeMesh(MeshData{}), empty, error)) << "a mesh of no triangles";
}

TEST(MeshFile, ADamagedFileIsRefusedWhole) {
  const std::vector<std::uint8_t> good = render::encodeMesh(sample());
  // Offsets into the encoded bytes: 8 of signature and version, 12 of counts, 24 of mesh bounds,
  // so vertices start at 44. Each vertex takes 36 bytes and each index 2; a change to the format
  // must be matched here, or the cases damage the wrong field.
  const std::size_t vertices = 8 + 12 + 24, indices = vertices + sample().vertices.size() * 36;
  const std::size_t chunks = indices + sample().indices.size() * 2;
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* error = nullptr;  // the reason, where it matters which
  };
  // Each case spoils one thing in an otherwise good file. An index count of 7 is not a multiple of
  // 3, and index bytes ff ff make 65535. As floats, 0x7fc00000 is a NaN and 0x7f800000 is
  // infinity, and both must be refused as bounds.
  const Case cases[] = {
      {"empty", [](auto& b) { b.clear(); }},
      {"another kind of file", [](auto& b) { b[0] = 'P'; }},
      {"another version", [](auto& b) { b[7] = 2; }},
      {"cut short", [](auto& b) { b.pop_back(); }},
      {"something after the end", [](auto& b) { b.push_back(0); }},
      {"a vertex count far too large", [](auto& b) { put32(b, 8, 0xffffffffu); }},
      {"an index count not of whole triangles", [](auto& b) { put32(b, 12, 7); }},
      {"an index past the vertices", [&](auto& b) { b[indices] = 0xff, b[indices + 1] = 0xff; }},
      {"a vertex not a number", [&](auto& b) { put32(b, vertices, 0x7fc00000u); }},
      {"a chunk starting elsewhere", [&](auto& b) { put32(b, chunks, 3); }},
      {"chunks short of the triangles", [&](auto& b) { put32(b, chunks + 4, 3); }},
      {"a chunk's bounds not a number", [&](auto& b) { put32(b, chunks + 8, 0x7fc00000u); },
       "a chunk's bounds are not numbers"},
      {"the mesh's bounds not a number", [](auto& b) { put32(b, 20, 0x7f800000u); },
       "the mesh's bounds are not numbers"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = good;
    c.damage(bytes);
    // Starts filled, so a decoder that cleared its output before failing would show up as a
    // changed vertex count.
    MeshData out = sample();
    const std::size_t before = out.vertices.size();
    std::string error;
    EXPECT_FALSE(render::decodeMesh(bytes, out, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    if (c.error) {
      EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(out.vertices.size(), before) << c.what << ": the mesh given is left alone";
  }
}

TEST(MeshFile, ARendererNamingAMeshByPathDrawsItOrABoxWithOneWarning) {
  Harness h;
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() /
      ("ostwick-meshes-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
       std::to_string(reinterpret_cast<std::uintptr_t>(&h)));
  std::filesystem::create_directories(root / "Mesh");
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the next step uses it.
  auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(root / "Mesh" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  write("figure.mesh", render::encodeMesh(sample()));
  // The signature and version are right, but one byte stands where the 12 bytes of counts should
  // be.
  write("broken.mesh", {'O', 'W', 'M', 'E', 'S', 'H', 0, 1, 9});
  // A FIFO would hang the read, a folder gives nothing to read, a huge file would fill the memory.
  std::filesystem::create_directories(root / "Mesh" / "folder.mesh");
  ASSERT_EQ(::mkfifo((root / "Mesh" / "fifo.mesh").c_str(), 0600), 0);
  write("huge.mesh", {});
  // Grows the empty file to one byte past the limit, 33554433 bytes, without building that much
  // data in memory.
  std::filesystem::resize_file(root / "Mesh" / "huge.mesh", render::kMaxMeshFileBytes + 1);
  auto file = [&](const char* name) { return "\"" + (root / "Mesh" / name).string() + "\""; };
  const std::string notAFile = " is not a regular file; drawing a box";
  h.rt->resources().setRoot(root);
  render::MeshLibrary library;
  library.resources = &h.rt->resources();
  struct Case {
    const char* mesh;
    std::size_t vertices;
    std::string warning;  // part of the one warning, or none
  };
  const std::size_t box = render::shapeMesh("box").vertices.size();
  // Mesh names leave out the extension: "Mesh/figure" is read from figure.mesh under the root. The
  // passwd path climbs out of the root and is refused as a path.
  const Case cases[] = {
      {"Mesh/figure", sample().vertices.size(), ""},
      {"Mesh/missing", box, "No mesh at \"Mesh/missing\""},
      {"Mesh/broken", box, "Mesh \"Mesh/broken\" refused"},
      {"Mesh/../../etc/passwd", box, "Resource path refused"},
      {"Mesh/folder", box, "The mesh at \"Mesh/folder\" is refused: " + file("folder.mesh") + notAFile},
      {"Mesh/fifo", box, "The mesh at \"Mesh/fifo\" is refused: " + file("fifo.mesh") + notAFile},
      {"Mesh/huge", box,
       "Mesh \"Mesh/huge\" refused (" + file("huge.mesh") + " is larger than 33554432 bytes); drawing a box"},
  };
  SceneObject& o = h.object("Thing");
  auto& mr = o.add<MeshRenderer>();
  h.load();
  for (const Case& c : cases) {
    // One renderer serves all the cases, so the log is emptied to count only this case's warnings.
    h.clearLog();
    mr.mesh = c.mesh;
    Vec3 scale;
    // Asks twice because the second request must give the same mesh without repeating the warning.
    for (int twice = 0; twice < 2; ++twice)
      EXPECT_EQ(library.meshFor(mr, o.worldMatrix(), scale).data.vertices.size(), c.vertices) << c.mesh;
    const auto warnings = h.warnings();
    if (c.warning.empty()) {
      EXPECT_TRUE(warnings.empty()) << c.mesh;
    } else {
      // Stops here on any other count, so that warnings[0] below exists.
      ASSERT_EQ(warnings.size(), 1u) << c.mesh;
      EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
    }
  }
  std::error_code ec;
  // With an error code passed, a failed removal is not thrown as a filesystem error and does not
  // fail the test.
  std::filesystem::remove_all(root, ec);
}

}  // namespace
}  // namespace ow::test
