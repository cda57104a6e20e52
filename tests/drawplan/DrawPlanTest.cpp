// What a frame draws, with no graphics context: which parts are in view, which lights each takes,
// the order they go in and what is merged into batches.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numbers>
#include <string>

#include "platform/render/BakedLight.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawPlan.h"
#include "platform/render/MeshRenderer.h"
#include "support/Harness.h"

namespace ow::test {
namespace {

using render::DrawItem;
using render::DrawPlan;

// Textures whose path holds "glass" are see-through; each path has its own name.
class FakeTextures : public render::TextureFacts {
 public:
  bool translucent(const Ref<Texture>& t) override {
    // Presence is checked first, so a renderer without a texture counts as opaque and its path is
    // never asked for.
    return t.present() && t->path().find("glass") != std::string::npos;
  }
  std::uint32_t name(const Ref<Texture>& t) override {
    const std::string path = t.present() ? t->path() : "";
    // emplace leaves a known path's entry alone, so asking again gives the same number; a new path
    // gets the next one, starting at 1. Everything without a texture shares the empty path's
    // number.
    return names_.emplace(path, static_cast<std::uint32_t>(names_.size() + 1)).first->second;
  }

 private:
  std::map<std::string, std::uint32_t> names_;
};

// Tests place things and lamps first, then call make(), which loads the scene once and plans a
// frame. The references that thing() and lamp() return stay in use, so a test can move or change
// an object and call make() again to see what the next frame does.
class DrawPlanTest : public ::testing::Test {
 protected:
  // A camera at the origin looking along +z, 60 degrees up and down, depth 0.1 to 50.
  DrawPlanTest() {
    SceneObject& cam = h.object("Camera");
    cam.setTag("MainCamera");
    Camera& lens = cam.add<Camera>();
    lens.fieldOfView = 60;
    lens.nearPlane = 0.1f;
    lens.farPlane = 50;
    // Off by default so that each renderer shows up as an item of its own, which the tests on
    // order, lights and culling count on.
    plan.batching = false;
  }
  MeshRenderer& thing(const std::string& name, Vec3 at, const char* texture = nullptr,
                      SceneObject* parent = nullptr) {
    SceneObject& o = h.object(name, parent);
    o.setPosition(at);
    auto& mr = o.add<MeshRenderer>();
    // Without a texture name the renderer gets no material here. With one, the material is named
    // after the object, so two things sharing a texture still have separate materials.
    if (texture) {
      Material& m = h.scene->createMaterial(name);
      m.setTexture("_MainTex", h.rt->resources().texture(texture));
      mr.material = Ref<Material>(m);
    }
    return mr;
  }
  Light& lamp(const std::string& name, Vec3 at, float intensity, const char* type = "point",
              float range = 12) {
    SceneObject& o = h.object(name);
    o.setPosition(at);
    Light& l = o.add<Light>();
    l.intensity = intensity;
    l.type = type;
    l.range = range;
    return l;
  }
  void make(bool everything = false) {
    // Loading happens on the first call only; later calls plan the same running scene again.
    if (!loaded) h.load(), loaded = true;
    // A square target makes the view as wide as it is high, so 60 degrees holds sideways too.
    render::CameraView view = render::cameraView(*h.scene, 100, 100);
    // A failed ASSERT returns from make() but not from the test that called it, which then goes on
    // with the plan as it was.
    ASSERT_TRUE(view.found);
    plan.make(*h.scene, view.viewProjection, view.eye, textures, everything);
  }
  // The z of each item's world bounds' centre, in draw order.
  std::vector<float> depths() const {
    std::vector<float> z;
    for (const DrawItem& i : plan.items()) z.push_back(i.world.centre().z);
    return z;
  }
  // Finds an item by depth alone, to within a millimetre, and gives the first match, so things
  // looked up this way need depths of their own. A miss fails the test but still has to return a
  // reference, so the plan must hold at least one item.
  const DrawItem& itemAt(float z) const {
    for (const DrawItem& i : plan.items())
      if (std::abs(i.world.centre().z - z) < 1e-3f) return i;
    ADD_FAILURE() << "no item at z " << z;
    return plan.items().front();
  }

  Harness h;
  DrawPlan plan;
  FakeTextures textures;
  bool loaded = false;
};

TEST_F(DrawPlanTest, OnlyWhatTheCameraSeesIsDrawnUnlessEverythingIsAskedFor) {
  struct Case {
    const char* what;
    Vec3 at;
    bool seen;
  };
  // At depth 5 the view reaches 5 * tan(30) = 2.89 to each side, so the thing at x 3.3 has its
  // centre outside and is kept only for the part that reaches in. The one at z 0.3 tests the near
  // plane in the same spirit: what counts is the bounds, not the centre.
  const Case cases[] = {
      {"straight ahead", {0, 0, 5}, true},
      {"behind the camera", {0, 0, -5}, false},
      {"far to the side", {20, 0, 5}, false},
      {"at the edge of the view, partly in", {3.3f, 0, 5}, true},
      {"past the far plane", {0, 0, 60}, false},
      {"nearer than the near plane, reaching past it", {0, 0, 0.3f}, true},
  };
  for (const Case& c : cases) thing(c.what, c.at);
  make();
  for (const Case& c : cases) {
    // Both x and z are compared because three of the cases share depth 5.
    bool drawn = std::any_of(plan.items().begin(), plan.items().end(), [&](const DrawItem& i) {
      return std::abs(i.world.centre().z - c.at.z) < 1e-3f && std::abs(i.world.centre().x - c.at.x) < 1e-3f;
    });
    EXPECT_EQ(drawn, c.seen) << c.what;
  }
  // The three are the one behind, the one far to the side and the one past the far plane.
  EXPECT_EQ(plan.stats().culled, 3);
  make(true);
  EXPECT_EQ(plan.items().size(), std::size(cases));
  EXPECT_EQ(plan.stats().culled, 0);
}

TEST_F(DrawPlanTest, InactiveDisabledAndBlackThingsAreLeftOut) {
  thing("Shown", {0, 0, 5});
  thing("Hidden", {0, 0, 6}).object().setActive(false);
  thing("Off", {0, 0, 7}).enabled = false;
  // Four lamps in one spot, of which only the first counts: zero or infinite intensity rules a
  // light out, and so does a disabled component.
  lamp("Lit", {0, 0, 4}, 1);
  lamp("Black", {0, 0, 4}, 0);
  lamp("Endless", {0, 0, 4}, std::numeric_limits<float>::infinity());
  lamp("Switched off", {0, 0, 4}, 1).enabled = false;
  make();
  EXPECT_EQ(depths(), std::vector<float>{5});
  EXPECT_EQ(plan.lights().size(), 1u);
}

TEST(SceneLight, EachKindIsSetUpForTheShaders) {
  Harness h;
  SceneObject& o = h.object("Lamp");
  o.setPosition({1, 2, 3});
  o.setEulerDegrees({0, 90, 0});  // forward is +x
  Light& light = o.add<Light>();
  light.colour = {1, 0.5f, 0, 1};
  light.intensity = 2;
  light.range = 4;
  light.spotAngle = 90;
  h.load();
  struct Case {
    const char* type;
    LightKind kind;
    float position[4];
    float spotW;
  };
  const Case cases[] = {
      {"point", LightKind::Point, {1, 2, 3, 1}, -2},
      {"spot", LightKind::Spot, {1, 2, 3, 1}, std::cos(std::numbers::pi_v<float> / 4)},
      {"directional", LightKind::Directional, {-1, 0, 0, 0}, -2},
      {"neon", LightKind::Point, {1, 2, 3, 1}, -2},
  };
  for (const Case& c : cases) {
    light.type = c.type;
    EXPECT_EQ(light.kind(), c.kind) << c.type;
    render::SceneLight l;
    ASSERT_TRUE(render::sceneLight(light, l)) << c.type;
    EXPECT_EQ(l.kind, c.kind) << c.type;
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(l.position[k], c.position[k], 1e-5f) << c.type << " " << k;
    EXPECT_NEAR(l.spot[3], c.spotW, 1e-5f) << c.type;
    EXPECT_FLOAT_EQ(l.colour[0], 2) << c.type;
    EXPECT_FLOAT_EQ(l.colour[1], 1) << c.type;
    EXPECT_FLOAT_EQ(l.strength, 1) << c.type;
    if (c.kind != LightKind::Directional) {
      EXPECT_FLOAT_EQ(l.colour[3], 1.0f / 16) << c.type;
    }
    if (c.kind == LightKind::Spot) {
      EXPECT_NEAR(l.spot[0], 1, 1e-5f);
    }
  }
}

TEST_F(DrawPlanTest, EachPartTakesTheStrongestLightsThatReachIt) {
  thing("Box", {0, 0, 5});
  // Indices in scene order: 0 dim and near, 1 bright and near, 2 out of range, 3 a spot, 4 to 8
  // faint point lights further off.
  lamp("Dim", {0, 1, 5}, 0.2f);
  lamp("Bright", {0, 1, 5}, 3);
  lamp("Far", {0, 0, 30}, 50, "point", 5);
  lamp("Spot", {1, 1, 5}, 1, "spot");
  for (int i = 0; i < 5; ++i) lamp("Faint " + std::to_string(i), {0, 0, 8.0f + static_cast<float>(i)}, 0.05f);
  struct Case {
    int maxLights;
    std::vector<int> pixel, vertex;
    bool anyLight;
  };
  // Strongest first: the bright lamp, then the spot, take the per-pixel places, and the next four
  // point lights go per vertex, so the last two faint ones are dropped. Lamp 2 is by far the most
  // intense but sits 25 away with a range of 5. With no per-pixel places the bright lamp leads the
  // vertex list. anyLight is true just in the rows where the spot gets a per-pixel place.
  const Case cases[] = {
      {2, {1, 3}, {0, 4, 5, 6}, true},
      {1, {1}, {0, 4, 5, 6}, false},  // the spot is past the per-pixel lights, and never per vertex
      {0, {}, {1, 0, 4, 5}, false},
      {9, {1, 3}, {0, 4, 5, 6}, true},  // no more than the shaders take
  };
  for (const Case& c : cases) {
    plan.maxLightsPerDraw = c.maxLights;
    make();
    ASSERT_EQ(plan.items().size(), 1u);
    const DrawItem& item = plan.items()[0];
    std::vector<int> pixel, vertex;
    // A negative index marks an empty slot, so only filled ones are compared.
    for (auto i : item.pixelLights)
      if (i >= 0) pixel.push_back(i);
    for (auto i : item.vertexLights)
      if (i >= 0) vertex.push_back(i);
    EXPECT_EQ(pixel, c.pixel) << c.maxLights;
    EXPECT_EQ(vertex, c.vertex) << c.maxLights;
    EXPECT_EQ(item.variant.anyLight, c.anyLight) << c.maxLights;
  }
}

// A station with a bake: two lamps of group 0 and one of group 1 baked, a live light of its
// own, and a train's lamp; a part of the station and a part of the train under them.
TEST_F(DrawPlanTest, TheBakeLightsWhatItCoversInTheLiveColoursOfItsLamps) {
  SceneObject& station = h.object("Station");
  station.setPosition({0, 0, 2});
  BakedLight& bake = station.add<BakedLight>();
  bake.volume = h.rt->resources().texture("Image/light_volume");
  bake.origin = {-4, -1, 0};
  bake.size = {8, 4, 10};
  bake.layers = 4;
  SceneObject& train = h.object("Train");
  thing("Floor", {0, 0, 5}, nullptr, &station);
  thing("Car", {0, 0, 6}, nullptr, &train);
  Light* baked[3];
  for (int i = 0; i < 3; ++i) {
    baked[i] = &lamp("Lamp" + std::to_string(i), {static_cast<float>(i), 1, 5}, 2);
    baked[i]->bakedGroup = i < 2 ? 0 : 1;
    baked[i]->object().setParent(&station, true);
  }
  Light& glow = lamp("Glow", {0, 1, 5.5f}, 0.5f);
  glow.object().setParent(&station, true);
  lamp("TrainLamp", {0, 1, 6}, 1).object().setParent(&train, true);
  auto lightsOf = [&](const std::int16_t* slots, int n) {
    std::vector<std::string> names;
    for (int k = 0; k < n; ++k)
      if (slots[k] >= 0) {
        const Vec3 at = plan.lights()[static_cast<std::size_t>(slots[k])].where;
        names.push_back(at.z == 6 ? "train" : at.z == 5.5f ? "glow" : "lamp");
      }
    return names;
  };
  make();
  ASSERT_TRUE(plan.bake().present);
  // World to the volume: u from x, v from z, w from y, over the station's own place.
  const auto& m = plan.bake().fromWorld;
  auto at = [&](int row, Vec3 p) { return m[row][0] * p.x + m[row][1] * p.y + m[row][2] * p.z + m[row][3]; };
  EXPECT_FLOAT_EQ(at(0, {-4, -1, 2}), 0);
  EXPECT_FLOAT_EQ(at(1, {4, 3, 12}), 1);
  EXPECT_FLOAT_EQ(at(2, {0, 1, 7}), 0.5f);
  const DrawItem& floor = itemAt(5);
  const DrawItem& car = itemAt(6);
  EXPECT_TRUE(floor.variant.baked);
  EXPECT_FALSE(car.variant.baked);
  // The station takes its own glow per pixel and the train's lamp per vertex, never the baked
  // lamps; the train takes every lamp live.
  EXPECT_EQ(lightsOf(floor.pixelLights, render::kPixelLights), std::vector<std::string>{"glow"});
  EXPECT_EQ(lightsOf(floor.vertexLights, render::kVertexLights), std::vector<std::string>{"train"});
  EXPECT_EQ(lightsOf(car.pixelLights, render::kPixelLights).size() +
                lightsOf(car.vertexLights, render::kVertexLights).size(),
            5u);
  // Each group's colour follows its lamps: white, then one of group 0 off, then group 1 red.
  struct Case {
    bool lamp0On;
    Rgba group1;
    float colour0[3], colour1[3];
  };
  const Case cases[] = {
      {true, {1, 1, 1, 1}, {2, 2, 2}, {2, 2, 2}},
      {false, {1, 1, 1, 1}, {1, 1, 1}, {2, 2, 2}},
      {true, {0.5f, 0, 0, 1}, {2, 2, 2}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    baked[0]->object().setActive(c.lamp0On);
    baked[2]->colour = c.group1;
    make();
    for (int k = 0; k < 3; ++k) {
      EXPECT_FLOAT_EQ(plan.bake().colour[0][k], c.colour0[k] / 2) << c.lamp0On;
      EXPECT_FLOAT_EQ(plan.bake().colour[1][k], c.colour1[k] / 2) << c.lamp0On;
      EXPECT_FLOAT_EQ(plan.bake().colour[2][k], 0);
    }
  }
  // With its bake switched off the station is lit live again.
  bake.enabled = false;
  make();
  EXPECT_FALSE(plan.bake().present);
  EXPECT_FALSE(itemAt(5).variant.baked);
}

// Blended surfaces mix with what is already drawn, so they must come after the opaque ones and
// from the back forward. Opaque ones go front first, which lets the depth test reject hidden
// pixels early. A thing is blended for a see-through texture or for an alpha below 1; "Faded" has
// only the latter.
TEST_F(DrawPlanTest, OpaqueGoNearToFarThenBlendedFarToNear) {
  thing("Glass near", {0, 0, 3}, "Image/glass");
  thing("Far", {0, 0, 20});
  thing("Glass far", {0, 0, 15}, "Image/glass");
  thing("Near", {0, 0, 2});
  thing("Middle", {0, 0, 9}).colour.a = 1;
  thing("Faded", {0, 0, 6}).colour.a = 0.5f;
  make();
  EXPECT_EQ(depths(), (std::vector<float>{2, 9, 20, 15, 6, 3}));
  EXPECT_FALSE(itemAt(9).blended);
  EXPECT_TRUE(itemAt(6).blended);
}

TEST_F(DrawPlanTest, PastTheNearestFewDrawsOfOneTextureFollowOneAnother) {
  // Alternating textures, nearest first: the first four stay in distance order, the rest are
  // drawn grouped by texture, in the order of each group's nearest.
  for (int i = 0; i < 10; ++i)
    thing("Thing " + std::to_string(i), {0, 0, 2.0f + static_cast<float>(i)},
          i % 2 ? "Image/stone" : "Image/wood");
  make();
  // Wood lies at even depths and stone at odd ones. After 2, 3, 4, 5 the nearest left is wood at
  // 6, so 6, 8, 10 follow, then stone's 7, 9, 11.
  EXPECT_EQ(depths(), (std::vector<float>{2, 3, 4, 5, 6, 8, 10, 7, 9, 11}));
}

TEST_F(DrawPlanTest, StillRenderersAreMergedAndAMovedOneLeavesItsBatch) {
  plan.batching = true;
  SceneObject& root = h.object("Station");
  thing("Bench", {0, 0, 5}, nullptr, &root);
  MeshRenderer& door = thing("Door", {1, 0, 5}, nullptr, &root);
  thing("Pane", {-1, 0, 5}, "Image/glass", &root);  // see-through: drawn on its own
  make();
  EXPECT_EQ(plan.stats().batched, 2);
  ASSERT_EQ(plan.batches().batches().size(), 1u);
  // The generation tells whether the merged geometry was built again, so comparing it shows
  // whether a frame reused the old batches.
  const std::uint64_t first = plan.batches().generation();
  // Captures the fixture by reference and so counts in the plan as it stands at the call; a batch
  // index below zero means an item drawn by itself.
  const auto batchedItems = [&] {
    return std::count_if(plan.items().begin(), plan.items().end(),
                         [](const DrawItem& i) { return i.batch >= 0; });
  };
  EXPECT_EQ(batchedItems(), 1);
  // One item for the merged bench and door, one for the pane.
  EXPECT_EQ(plan.items().size(), 2u);

  make();
  EXPECT_EQ(plan.batches().generation(), first) << "nothing changed, nothing is made again";
  door.object().setPosition({1, 0, 6});
  make();
  EXPECT_NE(plan.batches().generation(), first);
  EXPECT_EQ(plan.stats().batched, 1);
  // The bench stays in a batch alone, and the door and the pane are drawn on their own.
  EXPECT_EQ(plan.items().size(), 3u);
  EXPECT_NEAR(itemAt(6).world.centre().x, 1, 1e-4f);
}

TEST_F(DrawPlanTest, ALargeBoxIsCutIntoPartsAndOnlyThoseInViewAreDrawn) {
  MeshRenderer& wall = thing("Wall", {0, 0, 0});
  wall.size = {1, 1, 60};  // from 30 behind the camera to 30 ahead
  plan.partMetres = 6;
  // Asking for everything gives the full number of parts before the view removes any: 60 metres in
  // pieces of at most 6 make at least ten.
  make(true);
  const std::size_t all = plan.items().size();
  EXPECT_GE(all, 10u);
  make();
  EXPECT_LT(plan.items().size(), all);
  // The far end of each drawn part must lie ahead of the camera, though its near end may reach
  // back past it.
  for (const DrawItem& i : plan.items()) EXPECT_GT(i.world.hi.z, 0) << "a part behind the camera";
}

TEST(CameraView, NoCameraNoViewAndTheDefaultLensWithoutACamera) {
  Harness h;
  h.load();
  EXPECT_FALSE(render::cameraView(*h.scene, 100, 100).found);
  // The object carries the tag but no Camera component, so the view has to come from a default
  // lens at the object's place.
  SceneObject& cam = h.scene->createObject("Eye");
  cam.setTag("MainCamera");
  cam.setPosition({1, 2, 3});
  const render::CameraView bare = render::cameraView(*h.scene, 200, 100);
  ASSERT_TRUE(bare.found);
  EXPECT_EQ(bare.eye, (Vec3{1, 2, 3}));
  Camera lens;
  // The view matrix undoes the camera's pose, so with no rotation it is a shift by the negated
  // position. The aspect is 200 / 100 = 2.
  const render::Mat4 expected =
      render::Mat4::perspective(lens.fieldOfView, 2, lens.nearPlane, lens.farPlane) *
      render::Mat4::fromAffine(Affine::trs({-1, -2, -3}, Quat{}, {1, 1, 1}));
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(bare.viewProjection.m[k], expected.m[k], 1e-5f) << k;
}

}  // namespace
}  // namespace ow::test
