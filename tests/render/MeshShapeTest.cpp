// The shapes and figures the renderer builds: closed, facing outward, the size they claim, and
// figures standing on their origin facing +z.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/MeshData.h"

namespace ow::render {
namespace {

// Signed volume by the divergence theorem: positive when every triangle winds outward.
double signedVolume(const MeshData& m) {
  double v = 0;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    auto p = [&](std::size_t k) {
      const Vertex& x = m.vertices[m.indices[i + k]];
      return Vec3{x.position[0], x.position[1], x.position[2]};
    };
    v += dot(p(0), cross(p(1), p(2))) / 6.0;
  }
  return v;
}

// Every triangle's winding agrees with the normals at its corners.
int inwardTriangles(const MeshData& m) {
  int bad = 0;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vertex* v[3] = {&m.vertices[m.indices[i]], &m.vertices[m.indices[i + 1]],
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

TEST(MeshShape, ClosedShapesWindOutwardAndHaveTheirVolume) {
  struct Case {
    const char* shape;
    double volume;
  };
  const double pi = 3.14159265358979;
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

TEST(MeshShape, FiguresStandOnTheirOriginFacingPlusZ) {
  struct Case {
    const char* figure;
    float minHeight, maxHeight;
  };
  // The poor man sits on the floor; the baby sits too.
  const Case cases[] = {{"figure:poor_man", 0.85f, 1.1f},
                        {"figure:zombie", 1.65f, 1.95f},
                        {"figure:baby", 0.45f, 0.75f},
                        {"figure:ghost", 1.7f, 2.0f}};
  for (const Case& c : cases) {
    MeshData m = shapeMesh(c.figure);
    EXPECT_GT(m.vertices.size(), 200u) << c.figure << " is built from parts";
    EXPECT_EQ(inwardTriangles(m), 0) << c.figure;
    EXPECT_NEAR(m.bounds.lo.y, 0.0f, 0.03f) << c.figure << " stands on its origin";
    EXPECT_GE(m.bounds.hi.y, c.minHeight) << c.figure;
    EXPECT_LE(m.bounds.hi.y, c.maxHeight) << c.figure;
    EXPECT_LT(std::fabs(m.bounds.lo.x + m.bounds.hi.x), 0.25f)
        << c.figure << " is about centred left to right";
  }
  // Forward is +z: the zombie's arms, the poor man's knees, cup and sign, the baby's legs.
  for (const char* f : {"figure:zombie", "figure:poor_man", "figure:baby"}) {
    Bounds b = shapeMesh(f).bounds;
    EXPECT_GT(b.hi.z, -b.lo.z + 0.1f) << f << " reaches forward, toward +z";
  }
  EXPECT_GT(shapeMesh("figure:zombie").bounds.hi.z, 0.6f);
}

TEST(MeshShape, UnknownShapesFallBackToABox) {
  EXPECT_FALSE(knownShape("teapot"));
  EXPECT_TRUE(knownShape("figure:ghost"));
  EXPECT_NEAR(signedVolume(shapeMesh("teapot")), 1.0, 1e-5);
}

}  // namespace
}  // namespace ow::render
