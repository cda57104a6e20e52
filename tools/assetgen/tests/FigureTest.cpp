// The figures the generator writes: mesh files the game reads back, closed and facing outward,
// standing on their origin facing +z, each about its size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "GeneratedAssets.h"
#include "MeshChecks.h"
#include "MeshTable.h"
#include "platform/render/MeshFile.h"

namespace assetgen::test {
namespace {

using ow::render::Bounds;
using ow::render::MeshData;

MeshData figure(const std::string& name) {
  MeshData m;
  std::string error;
  EXPECT_TRUE(ow::render::decodeMesh(readFile(firstRun() / ("Mesh/" + name + ".mesh")), m, error))
      << name << ": " << error;
  return m;
}

TEST(Figures, WrittenMeshesAreTheFiguresAsBuilt) {
  for (const MeshEntry& e : meshTable()) {
    SCOPED_TRACE(std::string(e.name));
    const MeshData built = e.build();
    const MeshData read = figure(std::string(e.name));
    ASSERT_EQ(read.vertices.size(), built.vertices.size());
    EXPECT_EQ(std::memcmp(read.vertices.data(), built.vertices.data(),
                          built.vertices.size() * sizeof(ow::render::Vertex)),
              0);
    EXPECT_EQ(read.indices, built.indices);
    ASSERT_EQ(read.chunks.size(), built.chunks.size());
  }
}

TEST(Figures, StandOnTheirOriginFacingPlusZ) {
  struct Case {
    const char* figure;
    float minHeight, maxHeight;
  };
  // The poor man sits on the floor; the baby sits too.
  const Case cases[] = {{"poor_man", 0.85f, 1.1f},
                        {"zombie", 1.65f, 1.95f},
                        {"baby", 0.45f, 0.75f},
                        {"ghost", 1.7f, 2.0f},
                        {"armchair", 1.15f, 1.35f}};
  for (const Case& c : cases) {
    MeshData m = figure(c.figure);
    EXPECT_GT(m.vertices.size(), 200u) << c.figure << " is built from parts";
    EXPECT_EQ(ow::test::inwardTriangles(m), 0) << c.figure;
    EXPECT_NEAR(m.bounds.lo.y, 0.0f, 0.03f) << c.figure << " stands on its origin";
    EXPECT_GE(m.bounds.hi.y, c.minHeight) << c.figure;
    EXPECT_LE(m.bounds.hi.y, c.maxHeight) << c.figure;
    EXPECT_LT(std::fabs(m.bounds.lo.x + m.bounds.hi.x), 0.25f)
        << c.figure << " is about centred left to right";
  }
  // Forward is +z: the zombie's arms, the poor man's knees, cup and sign, the baby's legs.
  for (const char* f : {"zombie", "poor_man", "baby"}) {
    Bounds b = figure(f).bounds;
    EXPECT_GT(b.hi.z, -b.lo.z + 0.1f) << f << " reaches forward, toward +z";
  }
  EXPECT_GT(figure("zombie").bounds.hi.z, 0.6f);
}

}  // namespace
}  // namespace assetgen::test
