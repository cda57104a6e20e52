// Textures read the right way round: upright and unmirrored on a plane's front and on every face
// of a box seen from outside, through the whole path (picture file, projection, winding).
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "render/RenderFixture.h"

namespace ow::test {
namespace {

struct View {
  const char* what;
  const char* shape;
  Vec3 camera, cameraEuler;
};

TEST_F(RenderTest, TexturesAreUprightAndUnmirroredFromEverySide) {
  const View views[] = {
      {"plane front", "plane", {0, 0, -3}, {0, 0, 0}},
      {"box -z face", "box", {0, 0, -3}, {0, 0, 0}},
      {"box +z face", "box", {0, 0, 3}, {0, 180, 0}},
      {"box +x face", "box", {3, 0, 0}, {0, -90, 0}},
      {"box -x face", "box", {-3, 0, 0}, {0, 90, 0}},
      {"box top, looking down facing +z", "box", {0, 3, 0}, {90, 0, 0}},
      {"box bottom, looking up facing +z", "box", {0, -3, 0}, {-90, 0, 0}},
  };
  for (const View& v : views) {
    Harness& h = fresh();
    Material& mat = h.scene->createMaterial("quadrants");
    mat.setTexture("_MainTex", h.rt->resources().texture("Image/render_quadrants"));
    auto& mr = h.object("Thing").add<MeshRenderer>();
    mr.shape = v.shape;
    mr.material = Ref<Material>(mat);
    mr.emissive = 1;  // no lamps needed: the picture glows
    SceneObject& cam = h.object("Camera");
    cam.setTag("MainCamera");
    cam.setPosition(v.camera);
    cam.setEulerDegrees(v.cameraEuler);
    cam.add<Camera>().fieldOfView = 40;
    loadBuilt();
    Picture p = shoot(160, 160);
    keep(p, std::string("orientation ") + v.what);
    // The face fills the middle of the picture; sample the middle of each quadrant of it.
    Rect face = projectBox(*scene_, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 160, 160);
    int cx = (face.x0 + face.x1) / 2, cy = (face.y0 + face.y1) / 2, q = (face.x1 - face.x0) / 8;
    ASSERT_GT(q, 2) << v.what;
    auto at = [&](int x, int y) { return meanColour(p, {x - 2, y - 2, x + 2, y + 2}); };
    Colour tl = at(cx - q * 2 + q / 2, cy - q * 2 + q / 2), tr = at(cx + q * 2 - q / 2, cy - q * 2 + q / 2);
    Colour bl = at(cx - q * 2 + q / 2, cy + q * 2 - q / 2), br = at(cx + q * 2 - q / 2, cy + q * 2 - q / 2);
    EXPECT_TRUE(tl.r > tl.g + 60 && tl.r > tl.b + 60) << v.what << ": red at the top left";
    EXPECT_TRUE(tr.g > tr.r + 60 && tr.g > tr.b + 60) << v.what << ": green at the top right";
    EXPECT_TRUE(bl.b > bl.r + 60 && bl.b > bl.g + 60) << v.what << ": blue at the bottom left";
    EXPECT_TRUE(br.r > 120 && br.g > 120 && br.b > 120) << v.what << ": white at the bottom right";
  }
}

}  // namespace
}  // namespace ow::test
