/*
 * Turns a mesh into bytes and back, low byte first whatever the machine's own order. The head
 * holds a mark, three counts and the whole bounds; vertices, indices and chunks follow, and
 * encodeMesh and decodeMesh must go through them in the same order. Reader does not look for the
 * end of its bytes, so decodeMesh first holds the size against the counts, and only then reads on
 * and checks the contents.
 */
#include "platform/render/MeshFile.h"

#include <cmath>
#include <cstring>

#include "platform/scene/AssetReader.h"

namespace ow::render {

namespace {

// The last two bytes are compared apart from the letters, so that a file of another version gets
// its own message.
constexpr char kMagic[8] = {'O', 'W', 'M', 'E', 'S', 'H', 0, 1};
// A vertex is 8 floats and 4 colour bytes, a chunk 2 integers and 6 floats. These must change
// together with what encodeMesh writes.
constexpr std::size_t kVertexBytes = 36, kChunkBytes = 32, kHeadBytes = 8 + 12 + 24;

class Writer {
 public:
  void u8(std::uint8_t v) { bytes.push_back(v); }
  void u16(std::uint16_t v) {
    u8(static_cast<std::uint8_t>(v));
    u8(static_cast<std::uint8_t>(v >> 8));
  }
  void u32(std::uint32_t v) {
    for (int s = 0; s < 32; s += 8) u8(static_cast<std::uint8_t>(v >> s));
  }
  void f32(float v) {
    std::uint32_t b;
    // Copies the bits; a cast would convert the number and lose its fraction.
    std::memcpy(&b, &v, 4);
    u32(b);
  }
  void bounds(const Bounds& b) {
    for (float v : {b.lo.x, b.lo.y, b.lo.z, b.hi.x, b.hi.y, b.hi.z}) f32(v);
  }
  std::vector<std::uint8_t> bytes;
};

// Keeps a reference, so the bytes must outlive it.
class Reader {
 public:
  explicit Reader(const std::vector<std::uint8_t>& b) : b_(b) {}
  std::uint8_t u8() { return b_[at_++]; }
  std::uint16_t u16() {
    std::uint16_t v = u8();
    return static_cast<std::uint16_t>(v | (u8() << 8));
  }
  std::uint32_t u32() {
    std::uint32_t v = 0;
    for (int s = 0; s < 32; s += 8) v |= static_cast<std::uint32_t>(u8()) << s;
    return v;
  }
  float f32() {
    std::uint32_t b = u32();
    float v;
    std::memcpy(&v, &b, 4);
    return v;
  }
  Bounds bounds() {
    Bounds b;
    // Values in braces are worked out left to right, which keeps x, y, z in file order; function
    // arguments would not promise that.
    b.lo = {f32(), f32(), f32()};
    b.hi = {f32(), f32(), f32()};
    return b;
  }

 private:
  const std::vector<std::uint8_t>& b_;
  std::size_t at_ = 0;
};

bool finite(const Bounds& b) {
  for (float v : {b.lo.x, b.lo.y, b.lo.z, b.hi.x, b.hi.y, b.hi.z})
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

std::vector<std::uint8_t> encodeMesh(const MeshData& mesh) {
  Writer w;
  for (char c : kMagic) w.u8(static_cast<std::uint8_t>(c));
  w.u32(static_cast<std::uint32_t>(mesh.vertices.size()));
  w.u32(static_cast<std::uint32_t>(mesh.indices.size()));
  w.u32(static_cast<std::uint32_t>(mesh.chunks.size()));
  w.bounds(mesh.bounds);
  for (const Vertex& v : mesh.vertices) {
    for (float f : v.position) w.f32(f);
    for (float f : v.normal) w.f32(f);
    for (float f : v.uv) w.f32(f);
    for (std::uint8_t c : v.colour) w.u8(c);
  }
  for (std::uint16_t i : mesh.indices) w.u16(i);
  for (const MeshChunk& c : mesh.chunks) {
    w.u32(c.firstIndex);
    w.u32(c.indexCount);
    w.bounds(c.bounds);
  }
  // A member is not moved from by a plain return, which would copy the bytes.
  return std::move(w.bytes);
}

bool decodeMesh(const std::vector<std::uint8_t>& bytes, MeshData& out, std::string& error) {
  // The size comes first, so that both comparisons and the reads of the head stay within the
  // bytes.
  if (bytes.size() < kHeadBytes || std::memcmp(bytes.data(), kMagic, 6) != 0) {
    error = "not a mesh file";
    return false;
  }
  if (std::memcmp(bytes.data() + 6, kMagic + 6, 2) != 0) {
    error = "a mesh file of another version";
    return false;
  }
  Reader r(bytes);
  for (int i = 0; i < 8; ++i) r.u8();
  // Widened to 64 bits, so that the size sum below cannot overflow with 32-bit counts.
  const std::uint64_t vertices = r.u32(), indices = r.u32(), chunks = r.u32();
  // A 16-bit index reaches 0 to 65535, hence at most 65536 vertices.
  if (vertices > 65536 || indices % 3 != 0) {
    error = "too many vertices, or a broken triangle";
    return false;
  }
  // One triangle in one chunk makes 44 + 3 * 36 + 3 * 2 + 32 = 190 bytes. Passing this also bounds
  // the resizes below by the file's real size.
  if (bytes.size() != kHeadBytes + vertices * kVertexBytes + indices * 2 + chunks * kChunkBytes) {
    error = "the file's size does not match its counts";
    return false;
  }
  MeshData m;
  m.bounds = r.bounds();
  m.vertices.resize(vertices);
  for (Vertex& v : m.vertices) {
    for (float& f : v.position) f = r.f32();
    for (float& f : v.normal) f = r.f32();
    for (float& f : v.uv) f = r.f32();
    for (std::uint8_t& c : v.colour) c = r.u8();
    for (float f : v.position)
      if (!std::isfinite(f)) {
        error = "a vertex is not a number";
        return false;
      }
  }
  m.indices.resize(indices);
  for (std::uint16_t& i : m.indices) {
    i = r.u16();
    if (i >= vertices) {
      error = "an index past the vertices";
      return false;
    }
  }
  std::uint64_t next = 0;
  m.chunks.resize(chunks);
  for (MeshChunk& c : m.chunks) {
    c.firstIndex = r.u32();
    c.indexCount = r.u32();
    c.bounds = r.bounds();
    if (!finite(c.bounds)) {
      error = "a chunk's bounds are not numbers";
      return false;
    }
    // Each chunk must start where the last one ended, leaving no gap or overlap, and hold whole
    // triangles.
    if (c.firstIndex != next || c.indexCount % 3 != 0) {
      error = "the chunks do not cover the triangles in order";
      return false;
    }
    next += c.indexCount;
  }
  // Catches chunks that stop short of the last index or run past it. A mesh without indices may
  // have no chunks.
  if (next != indices) {
    error = "the chunks do not cover the triangles in order";
    return false;
  }
  if (!finite(m.bounds)) {
    error = "the mesh's bounds are not numbers";
    return false;
  }
  // Filled only now, so a failed decode leaves the caller's mesh as it was.
  out = std::move(m);
  return true;
}

bool readMeshFile(const AssetReader& reader, const std::string& file, MeshData& out, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!reader.read(file, bytes, error, kMaxMeshFileBytes)) return false;
  return decodeMesh(bytes, out, error);
}

}  // namespace ow::render
