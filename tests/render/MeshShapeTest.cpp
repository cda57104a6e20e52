// The shapes the renderer builds: closed, facing outward, the size they claim.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/render/MeshData.h"
#include "tools/assetgen/tests/MeshChecks.h"

namespace ow::render {
namespace {

using test::inwardTriangles;
using test::signedVolume;

TEST(MeshShape, ClosedShapesWindOutwardAndHaveTheirVolume) {
  struct Case {
    const char* shape;
    double volume;
  };
  const double pi = std::numbers::pi;
  // A capsule of height 2 and width 1 is a cylinder of height 1 and a whole sphere. Round shapes
  // are polygons, so a little smaller than the true solid.
  const Case cases[] = {{"box", 1.0}, {"sphere", pi / 6}, {"cylinder", pi / 4}, {"capsule", pi / 4 + pi / 6}};
  for (const Case& c : cases) {
    MeshData m = shapeMesh(c.shape, 2.0f);
    EXPECT_EQ(inwardTriangles(m), 0) << c.shape;
    EXPECT_NEAR(signedVolume(m), c.volume, c.volume * 0.06) << c.shape;
    ASSERT_EQ(m.chunks.size(), 1u) << c.shape;
    EXPECT_EQ(m.chunks[0].indexCount, m.indices.size()) << c.shape;
  }
}

TEST(MeshShape, PlaneFacesMinusZ) {
  MeshData m = shapeMesh("plane");
  ASSERT_EQ(m.indices.size(), 6u);
  for (const Vertex& v : m.vertices) EXPECT_EQ(v.normal[2], -1.0f);
  EXPECT_EQ(inwardTriangles(m), 0);
}

TEST(MeshShape, DividedBoxIsTheSameBoxInCellSizedChunks) {
  MeshData m = dividedBoxMesh(3, 1, 4);
  EXPECT_EQ(inwardTriangles(m), 0);
  EXPECT_NEAR(signedVolume(m), 1.0, 1e-4);
  EXPECT_EQ(m.chunks.size(), 3u * 4u) << "one cell high: every cell has a piece of the top and the bottom";
  EXPECT_EQ(dividedBoxMesh(3, 3, 3).chunks.size(), 26u) << "the middle cell of 3x3x3 holds no surface";
  std::uint32_t next = 0;
  for (const MeshChunk& c : m.chunks) {
    EXPECT_EQ(c.firstIndex, next) << "chunks follow each other";
    next += c.indexCount;
    EXPECT_LE(c.bounds.hi.x - c.bounds.lo.x, 1.0f / 3.0f + 1e-4f);
    EXPECT_LE(c.bounds.hi.z - c.bounds.lo.z, 0.25f + 1e-4f);
  }
  EXPECT_EQ(next, m.indices.size());
  // Texture coordinates run on across the cuts: each face still spans 0..1.
  float maxU = 0;
  for (const Vertex& v : m.vertices) maxU = std::max(maxU, v.uv[0]);
  EXPECT_FLOAT_EQ(maxU, 1.0f);
}

TEST(MeshShape, UnknownShapesFallBackToABox) {
  EXPECT_FALSE(knownShape("teapot"));
  EXPECT_TRUE(knownShape("sphere"));
  EXPECT_NEAR(signedVolume(shapeMesh("teapot")), 1.0, 1e-5);
}

}  // namespace
}  // namespace ow::render
