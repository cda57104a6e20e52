// Pictures of the test room, judged by measured properties rather than pixel goldens.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/TextureCache.h"
#include "platform/ui/Widgets.h"
#include "render/RenderFixture.h"

namespace ow::test {
namespace {

constexpr int kW = 320, kH = 180;

// Where the poster hangs (tests/data/render_room.json): 1.6 x 2 m at (-0.6, 1.5, 9.98).
Rect posterRect(Scene& scene) { return projectBox(scene, {-1.4f, 0.5f, 9.97f}, {0.2f, 2.5f, 9.99f}, kW, kH); }

Rect shrink(Rect r, int by) { return {r.x0 + by, r.y0 + by, r.x1 - by, r.y1 - by}; }

// The mean difference of two pictures outside a rectangle (grown by a margin for soft edges).
double differenceOutside(const Picture& a, const Picture& b, Rect r, int margin) {
  Rect grown{r.x0 - margin, r.y0 - margin, r.x1 + margin, r.y1 + margin};
  double total = meanDifference(a, b, {0, 0, a.width, a.height}) * a.width * a.height;
  Rect c{std::max(0, grown.x0), std::max(0, grown.y0), std::min(a.width, grown.x1),
         std::min(a.height, grown.y1)};
  double inside = meanDifference(a, b, c) * (c.x1 - c.x0) * (c.y1 - c.y0);
  double area = a.width * a.height - (c.x1 - c.x0) * (c.y1 - c.y0);
  return area > 0 ? (total - inside) / area : 0;
}

TEST_F(RenderTest, RoomIsNeitherBlackNorWashedOut) {
  ASSERT_TRUE(loadRoom());
  Picture p = shoot(kW, kH);
  keep(p, "room");
  double mean = meanColour(p).luminance();
  EXPECT_GT(mean, 18.0) << "the lit room is too dark to read";
  EXPECT_LT(mean, 140.0) << "the room is not dim";
  EXPECT_GT(luminanceSpread(p), 12.0) << "the picture is flat";
  EXPECT_LT(shareAbove(p, 250), 0.05) << "too much of the picture is burnt out";
  EXPECT_TRUE(renderer_->stats().cameraFound);
  EXPECT_EQ(renderer_->stats().lights, 2);
}

// An inactive light object lights nothing, however it was switched off.
TEST_F(RenderTest, SwitchedOffLightsMakeTheRoomClearlyDarker) {
  ASSERT_TRUE(loadRoom());
  double lit = meanColour(shoot(kW, kH)).luminance();
  struct Case {
    const char* how;
    std::function<void(bool)> set;
  };
  const Case cases[] = {
      {"the lamp objects", [this](bool on) { object("LampA").setActive(on), object("LampB").setActive(on); }},
      {"their parent", [this](bool on) { object("Lamps").setActive(on); }},
      {"the light components",
       [this](bool on) {
         object("LampA").find<Light>()->enabled = on;
         object("LampB").find<Light>()->enabled = on;
       }},
  };
  for (const Case& c : cases) {
    c.set(false);
    Picture dark = shoot(kW, kH);
    keep(dark, std::string("room_dark_") + c.how);
    EXPECT_EQ(renderer_->stats().lights, 0) << c.how;
    EXPECT_LT(meanColour(dark).luminance(), lit * 0.45) << "switching off " << c.how;
    c.set(true);
    EXPECT_NEAR(meanColour(shoot(kW, kH)).luminance(), lit, 0.5) << "switching " << c.how << " on again";
  }
}

// A contact shadow is a dark patch on the floor: it takes a share of whatever light falls at a
// figure's feet, so it follows the lamps when they turn red or go out.
TEST_F(RenderTest, AContactShadowDarkensTheFloorAtAFiguresFeetByAShareOfTheLight) {
  ASSERT_TRUE(loadRoom());
  SceneObject& shadow = object("ZombieShadow");
  const Rect feet = projectBox(*scene_, {1.3f, 0, 6.2f}, {1.9f, 0, 6.8f}, kW, kH);
  auto lamps = [this](Rgba colour, bool on) {
    for (const char* lamp : {"LampA", "LampB"}) {
      object(lamp).find<Light>()->colour = colour;
      object(lamp).setActive(on);
    }
  };
  struct Case {
    const char* lamps;
    Rgba colour;
    bool on;
  };
  const Case cases[] = {
      {"white", {1, 0.95f, 0.86f, 1}, true}, {"red", {1, 0, 0, 1}, true}, {"out", {1, 1, 1, 1}, false}};
  double whiteDrop = 0;
  for (const Case& c : cases) {
    lamps(c.colour, c.on);
    const Colour bare = meanColour(shoot(kW, kH), feet);
    shadow.setActive(true);
    const Picture shaded = shoot(kW, kH);
    keep(shaded, std::string("room_shadow_") + c.lamps);
    const Colour under = meanColour(shaded, feet);
    shadow.setActive(false);
    const double drop = bare.luminance() - under.luminance();
    if (c.on) {
      EXPECT_LT(under.luminance(), bare.luminance() * 0.85) << c.lamps << ": the floor at the feet darkens";
      EXPECT_GT(under.luminance(), bare.luminance() * 0.2) << c.lamps << ": a shadow, not a hole";
    }
    if (std::string(c.lamps) == "white") whiteDrop = drop;
    if (std::string(c.lamps) == "red") {
      EXPECT_GT(under.r, 1.5 * under.g) << "the shadowed floor is still lit red";
    }
    if (!c.on) {
      EXPECT_LT(drop, whiteDrop * 0.5) << "with the lamps out there is less light to take";
    }
  }
}

TEST_F(RenderTest, RedLightMakesRedDominate) {
  ASSERT_TRUE(loadRoom());
  Colour white = meanColour(shoot(kW, kH));
  EXPECT_LT(white.r, 1.3 * white.g) << "the normal light is not already red";
  for (const char* lamp : {"LampA", "LampB"}) object(lamp).find<Light>()->colour = {1, 0, 0, 1};
  Picture p = shoot(kW, kH);
  keep(p, "room_red");
  Colour red = meanColour(p);
  EXPECT_GT(red.r, 2.0 * red.g);
  EXPECT_GT(red.r, 2.0 * red.b);
  EXPECT_GT(red.r, 25.0) << "red light still lights the room";
  // The lamp's glowing tube (a child of the lamp) turns red with its light.
  Rect tube = projectBox(*scene_, {-2.0f, 2.92f, 3.9f}, {-1.0f, 2.98f, 4.1f}, 640, 360);
  Colour glow = meanColour(shoot(640, 360), {tube.x0 + 2, tube.y0, tube.x1 - 2, tube.y1});
  EXPECT_GT(glow.r, 150.0);
  EXPECT_LT(glow.g, glow.r * 0.3);
}

// The poster's material takes its picture from "_MainTex" and glows with "_EmissionMap", as the
// station's posters do.
TEST_F(RenderTest, ChangingThePosterTexturesChangesOnlyThePoster) {
  ASSERT_TRUE(loadRoom());
  Rect poster = posterRect(*scene_);
  ASSERT_GT(poster.x1 - poster.x0, 20);
  Picture before = shoot(kW, kH);
  Colour warm = meanColour(before, shrink(poster, 3));
  EXPECT_GT(warm.r, warm.b + 30) << "poster A is yellow";

  Material& mat = *object("Poster").find<MeshRenderer>()->material;
  Ref<Texture> b = h_->rt->resources().texture("Image/render_poster_b");
  mat.setTexture("_MainTex", b);
  Picture mainOnly = shoot(kW, kH);
  EXPECT_GT(meanDifference(before, mainOnly, shrink(poster, 3)), 15.0);
  EXPECT_LT(differenceOutside(before, mainOnly, poster, 3), 0.5);

  mat.setTexture("_EmissionMap", b);
  Picture after = shoot(kW, kH);
  keep(after, "room_poster_b");
  EXPECT_GT(meanDifference(before, after, shrink(poster, 3)), 30.0);
  EXPECT_LT(differenceOutside(before, after, poster, 3), 0.5);
  Colour cold = meanColour(after, shrink(poster, 3));
  EXPECT_GT(cold.b, cold.r + 20) << "poster B is blue";

  // With the lamps off the poster still glows by its emission map; the walls around go dark.
  object("Lamps").setActive(false);
  Picture dark = shoot(kW, kH);
  keep(dark, "room_dark_poster");
  Colour glow = meanColour(dark, shrink(poster, 3));
  EXPECT_GT(glow.b, 40.0);
  EXPECT_GT(glow.b, 3 * meanColour(dark, {0, 0, kW, kH / 4}).b) << "the glow stands out of the dark";
  object("Poster").find<MeshRenderer>()->emissive = 0;
  EXPECT_LT(meanColour(shoot(kW, kH), shrink(poster, 3)).b, glow.b * 0.5) << "no glow, no light: dark";
}

// A picture nobody asks for over a whole time between trims (a sign whose station is left
// behind) is let go; one asked for in that time stays, and one let go is made anew when asked.
TEST_F(RenderTest, TheTextureCacheLetsGoPicturesNobodyAskedForSinceTheLastTrim) {
  ASSERT_TRUE(loadRoom());
  Ref<Texture> a = h_->rt->resources().texture("Image/render_poster_a");
  Ref<Texture> b = h_->rt->resources().texture("Image/render_poster_b");
  gl::TextureCache cache;
  cache.prefetch({a, b}, nullptr);
  cache.trim();
  ASSERT_EQ(cache.size(), 2u) << "both were asked for since they were made";
  const std::size_t both = cache.bytes();

  cache.prefetch({a}, nullptr);
  cache.trim();
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_LT(cache.bytes(), both);

  const GLuint again = cache.get(b, nullptr).id;
  EXPECT_NE(again, 0u);
  EXPECT_NE(again, cache.checker().id);
  EXPECT_EQ(cache.size(), 2u);
  cache.trim();
  EXPECT_EQ(cache.size(), 1u) << "A was not asked for since the trim before";
  EXPECT_EQ(cache.get(b, nullptr).id, again);
}

TEST_F(RenderTest, MissingTextureShowsTheMagentaChecker) {
  ASSERT_TRUE(loadRoom());
  Rect poster = shrink(posterRect(*scene_), 3);
  Material& mat = *object("Poster").find<MeshRenderer>()->material;
  Ref<Texture> missing = h_->rt->resources().texture("Image/no_such_picture");
  mat.setTexture("_MainTex", missing);
  mat.setTexture("_EmissionMap", missing);
  Picture p = shoot(kW, kH);
  keep(p, "room_missing_texture");
  int magenta = 0, dark = 0, n = 0;
  for (int y = poster.y0; y < poster.y1; ++y)
    for (int x = poster.x0; x < poster.x1; ++x, ++n) {
      const std::uint8_t* px = &p.rgb[static_cast<std::size_t>((y * p.width + x) * 3)];
      if (px[0] > 100 && px[2] > 100 && px[1] < px[0] / 2) ++magenta;
      if (px[0] < 60 && px[1] < 60 && px[2] < 60) ++dark;
    }
  EXPECT_GT(magenta, n / 5);
  EXPECT_GT(dark, n / 5);
}

TEST_F(RenderTest, FadeImageCoversTheSceneWithItsColourAndAlpha) {
  ASSERT_TRUE(loadRoom());
  Picture scene = shoot(kW, kH);
  OverlayImage& fade = *object("FadeImage").find<OverlayImage>();

  fade.colour = {0, 0, 0, 1};
  EXPECT_LE(maxChannel(shoot(kW, kH)), 1) << "an opaque black fade leaves a black frame";

  fade.colour = {0, 0, 0, 0};
  EXPECT_LT(meanDifference(scene, shoot(kW, kH), {0, 0, kW, kH}), 0.01) << "a clear fade shows the scene";

  fade.colour = {0.8f, 0.1f, 0.1f, 1};
  Colour red = meanColour(shoot(kW, kH));
  EXPECT_NEAR(red.r, 204, 2);
  EXPECT_NEAR(red.g, 25.5, 2);

  fade.colour = {0, 0, 0, 0.5f};
  Picture half = shoot(kW, kH);
  keep(half, "room_half_faded");
  EXPECT_NEAR(meanColour(half).luminance(), meanColour(scene).luminance() * 0.5, 2.0);

  // Images are stacked by their order: a higher order is drawn later, on top.
  OverlayImage& panel = scene_->createObject("Panel").add<OverlayImage>();
  panel.colour = {1, 0, 0, 1};
  panel.order = 10;
  fade.colour = {0, 0, 0, 0.5f};  // fade at order 100, over the red panel
  EXPECT_NEAR(meanColour(shoot(kW, kH)).r, 127.5, 2);
  panel.order = 200;  // now the panel covers the fade
  EXPECT_NEAR(meanColour(shoot(kW, kH)).r, 255, 1);
  panel.object().setActive(false);

  // Drawn over the scene also without a camera (a fade over a scene being left).
  fade.colour = {0.8f, 0.1f, 0.1f, 1};
  object("Camera").setActive(false);
  EXPECT_NEAR(meanColour(shoot(kW, kH)).r, 204, 2);
  EXPECT_FALSE(renderer_->stats().cameraFound);
}

TEST_F(RenderTest, InactiveOrDisabledRenderersDrawNothing) {
  ASSERT_TRUE(loadRoom());
  // The zombie stands at (1.6, 0, 6.5); the screen box around it.
  Rect zombie = projectBox(*scene_, {1.1f, 0.0f, 6.0f}, {2.1f, 1.8f, 7.0f}, kW, kH);
  Picture with = shoot(kW, kH);
  object("Zombie").setActive(false);
  Picture without = shoot(kW, kH);
  EXPECT_GT(meanDifference(with, without, zombie), 5.0);
  object("Zombie").setActive(true);
  object("Zombie").find<MeshRenderer>()->enabled = false;
  EXPECT_LT(meanDifference(without, shoot(kW, kH), {0, 0, kW, kH}), 0.01);
  object("Zombie").find<MeshRenderer>()->enabled = true;
  EXPECT_LT(meanDifference(with, shoot(kW, kH), {0, 0, kW, kH}), 0.01);
}

// Still renderers are merged into batches; what is drawn must not depend on it, also after
// objects move, change or are switched off.
TEST_F(RenderTest, BatchedAndSeparateDrawingAgree) {
  ASSERT_TRUE(loadRoom());
  // A row of small blocks along the left wall: many renderers, one material.
  SceneObject& row = scene_->createObject("Row", &object("Room"));
  for (int i = 0; i < 24; ++i) {
    SceneObject& block = scene_->createObject("Block", &row);
    block.setLocalPosition({-3.85f, 0.15f, 1.0f + 0.35f * static_cast<float>(i)});
    auto& mr = block.add<MeshRenderer>();
    mr.size = {0.3f, 0.3f, 0.25f};
    mr.material = object("Crate").find<MeshRenderer>()->material;
  }
  h_->frame();
  auto both = [&](const char* what) {
    renderer_->plan.batching = true;
    Picture batched = shoot(kW, kH);
    renderer_->plan.batching = false;
    Picture separate = shoot(kW, kH);
    renderer_->plan.batching = true;
    EXPECT_LT(meanDifference(batched, separate, {0, 0, kW, kH}), 0.5) << what;
    return batched;
  };
  Picture first = both("as loaded");
  int separateCalls = renderer_->stats().drawCalls;
  shoot(kW, kH);
  EXPECT_GT(renderer_->stats().batched, 5) << "the room's still renderers are drawn in batches";
  EXPECT_LT(renderer_->stats().drawCalls, separateCalls);

  object("Crate").setPosition({-1.2f, 0.4f, 5.0f});
  Picture moved = both("after the crate moved");
  EXPECT_GT(meanDifference(first, moved, {0, 0, kW, kH}), 0.5) << "the moved crate shows where it is now";

  object("Crate").find<MeshRenderer>()->colour = {0.2f, 0.9f, 0.2f, 1};
  object("Ceiling").setActive(false);
  both("after a colour change and a switched-off ceiling");
}

// Parts far beyond the batches' grid (a scene may place them anywhere a float reaches) are
// filed into its edge cells: the room looks the same, and nothing overflows on the way.
TEST_F(RenderTest, PartsFarOutsideTheGridBatchLikeAnyOther) {
  ASSERT_TRUE(loadRoom());
  h_->frame();
  Picture before = shoot(kW, kH);
  SceneObject& far = scene_->createObject("Far", &object("Room"));
  for (float x : {3e38f, -3e38f, 1e20f}) {
    SceneObject& block = scene_->createObject("Block", &far);
    block.setLocalPosition({x, -x, x});
    block.add<MeshRenderer>();
  }
  h_->frame();
  EXPECT_LT(meanDifference(before, shoot(kW, kH), {0, 0, kW, kH}), 0.5);
  EXPECT_GT(renderer_->stats().batched, 5);
}

// Drawn on its own or as a batch of its own (a still object with one cell), an object behind
// the camera costs no draw.
TEST_F(RenderTest, ObjectsOutsideTheViewAreCulled) {
  ASSERT_TRUE(loadRoom());
  for (bool batching : {false, true}) {
    renderer_->plan.batching = batching;
    shoot(kW, kH);
    int calls = renderer_->stats().drawCalls;
    int culled = renderer_->stats().culled;
    SceneObject& behind = scene_->createObject("Behind");
    behind.setPosition({0, 1.5f, -4});
    behind.add<MeshRenderer>();
    h_->frame();
    shoot(kW, kH);
    EXPECT_EQ(renderer_->stats().drawCalls, calls) << "batching " << batching;
    EXPECT_EQ(renderer_->stats().culled, culled + 1) << "batching " << batching;
    scene_->destroy(behind);
    h_->frame();
  }
}

// A new scene's first frame also draws, once, what is out of view, so that the rasteriser has
// prepared for every kind of surface before any comes into view; later frames do not, and the
// picture is the same either way.
TEST_F(RenderTest, ANewScenesFirstFrameDrawsEveryPartOnce) {
  ASSERT_TRUE(loadRoom());
  SceneObject& behind = scene_->createObject("Behind");
  behind.setPosition({0, 1.5f, -4});
  behind.add<MeshRenderer>();
  h_->frame();
  Picture first = shoot(kW, kH);
  const gl::RenderStats looked = renderer_->stats();
  EXPECT_GT(looked.firstLook, looked.drawCalls);
  Picture second = shoot(kW, kH);
  EXPECT_EQ(renderer_->stats().firstLook, 0);
  EXPECT_EQ(renderer_->stats().drawCalls, looked.drawCalls);
  EXPECT_LT(meanDifference(first, second, {0, 0, kW, kH}), 0.01);
}

TEST_F(RenderTest, RenderScaleKeepsThePictureAndItsLook) {
  ASSERT_TRUE(loadRoom());
  Picture full = shoot(kW, kH);
  for (float scale : {0.5f, 0.75f, 0.2f}) {
    setScale(scale);
    Picture small = shoot(kW, kH);
    float used = std::max(scale, 0.5f);  // below 0.5 enters as 0.5
    EXPECT_EQ(renderer_->stats().sceneWidth, static_cast<int>(kW * used + 0.5f)) << scale;
    EXPECT_EQ(small.width, kW);
    EXPECT_NEAR(meanColour(small).luminance(), meanColour(full).luminance(),
                meanColour(full).luminance() * 0.08)
        << scale;
  }
}

// At half scale each pixel of the view covers a 2x2 block of the screen: the picture is the one
// drawn at half the size, enlarged without a seam, shift or blur; overlays still go on top.
TEST_F(RenderTest, HalfScaleEnlargesTheSmallViewExactly) {
  ASSERT_TRUE(loadRoom());
  setScale(1.0f);
  Picture small = shoot(kW / 2, kH / 2);
  setScale(0.5f);
  Picture large = shoot(kW, kH);
  ASSERT_EQ(large.width, kW);
  ASSERT_EQ(small.width, kW / 2);
  int differing = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      for (int c = 0; c < 3; ++c)
        differing += large.rgb[static_cast<std::size_t>((y * kW + x) * 3 + c)] !=
                     small.rgb[static_cast<std::size_t>(((y / 2) * (kW / 2) + x / 2) * 3 + c)];
  EXPECT_EQ(differing, 0);
  EXPECT_GT(luminanceSpread(large), 5.0) << "the room is there, not a blank frame";

  object("FadeImage").find<OverlayImage>()->colour = {0, 0, 0, 1};
  EXPECT_LE(maxChannel(shoot(kW, kH)), 1) << "an opaque black fade covers the enlarged view";
}

// Below full size the window's scale-up sharpens: edges crisper than a plain stretch gives them
// (smoothed, or pixel for pixel at half size), and the room as bright as at full size.
TEST_F(RenderTest, ASharpenedScaleUpIsCrisperThanAPlainStretch) {
  ASSERT_TRUE(loadRoom());
  setScale(1.0f);
  Picture full = shoot(kW, kH);
  // How much neighbouring pixels differ, over the picture: the crispness of its edges.
  auto edges = [](const Picture& p) {
    double sum = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 1; x < p.width; ++x)
        for (int c = 0; c < 3; ++c)
          sum += std::abs(p.rgb[static_cast<std::size_t>((y * p.width + x) * 3 + c)] -
                          p.rgb[static_cast<std::size_t>((y * p.width + x - 1) * 3 + c)]);
    return sum / p.width / p.height;
  };
  for (float scale : {0.5f, 0.75f}) {
    setScale(scale);
    renderer_->sharpenScaleUp = false;
    Picture plain = shoot(kW, kH);
    renderer_->sharpenScaleUp = true;
    Picture sharp = shoot(kW, kH);
    EXPECT_GT(edges(sharp), edges(plain) * 1.05) << scale;
    EXPECT_NEAR(meanColour(sharp).luminance(), meanColour(full).luminance(),
                meanColour(full).luminance() * 0.08)
        << scale;
  }
  renderer_->sharpenScaleUp = false;
  setScale(1.0f);
}

// The player's brightness scales the finished picture, and only that: the lamps the game drives
// keep their colour and strength, and at 1 the picture is the one made.
TEST_F(RenderTest, BrightnessScalesThePictureAndLeavesTheLamps) {
  ASSERT_TRUE(loadRoom());
  const Picture made = shoot(kW, kH);
  const Light before = *object("LampA").find<Light>();
  for (float b : {0.6f, 1.4f}) {
    enter(*picture_, settingField("brightness"), b);
    const Picture p = shoot(kW, kH);
    EXPECT_NEAR(meanColour(p).luminance() / meanColour(made).luminance(), b, 0.12 * b) << b;
    const Light& after = *object("LampA").find<Light>();
    EXPECT_TRUE(after.colour == before.colour && after.intensity == before.intensity) << b;
  }
  enter(*picture_, settingField("brightness"), 1.0f);
  EXPECT_LT(meanDifference(shoot(kW, kH), made, {0, 0, kW, kH}), 0.01);
}

// A framebuffer of the test's own that the renderer draws into frame after frame, as a window's.
struct Screen {
  Screen(int width, int height) : w(width), h(height), target(width, height) {}
  // Draws a frame and gives the mean luminance of what it shows.
  double frame(gl::Renderer& r, Scene& scene) {
    r.render(scene, w, h, target.fbo());
    Picture p;
    std::string error;
    EXPECT_TRUE(readPicture(target.fbo(), w, h, p, error)) << error;
    return meanColour(p).luminance();
  }
  int w, h;
  PictureTarget target;
};

// Shown a frame late, a frame shows the view the frame before drew, and draws its own for the
// next; where nothing was drawn before for the same picture (the first frame, another size,
// another framebuffer, another scene, a picture taken in between) it shows its own at once. A
// picture is always this frame's, and leaves the setting as it was.
TEST_F(RenderTest, AViewShownAFrameLateIsTheOneDrawnTheFrameBefore) {
  ASSERT_TRUE(loadRoom());
  const double lit = meanColour(shoot(kW, kH)).luminance();
  auto lamps = [this](bool on) { object("Lamps").setActive(on); };
  lamps(false);
  const double dark = meanColour(shoot(kW, kH)).luminance();
  ASSERT_LT(dark, lit * 0.45);
  auto isLit = [&](double v) { return std::abs(v - lit) < std::abs(v - dark); };

  renderer_->viewOneFrameLate = true;
  setScale(0.5f);
  Screen screen(kW, kH), other(kW / 2, kH / 2);
  lamps(true);
  EXPECT_TRUE(isLit(screen.frame(*renderer_, *scene_))) << "the first frame shows its own view";
  lamps(false);
  EXPECT_TRUE(isLit(screen.frame(*renderer_, *scene_)))
      << "the lamps went out, the frame shows the one before";
  EXPECT_FALSE(isLit(screen.frame(*renderer_, *scene_))) << "one frame later the dark view shows";
  lamps(true);
  EXPECT_FALSE(isLit(screen.frame(*renderer_, *scene_)));
  EXPECT_TRUE(isLit(other.frame(*renderer_, *scene_)))
      << "another framebuffer and size: its own view at once";
  lamps(false);
  EXPECT_FALSE(isLit(screen.frame(*renderer_, *scene_))) << "back on the first screen: its own view again";
  lamps(true);
  Picture picture = shoot(kW, kH);
  EXPECT_TRUE(isLit(meanColour(picture).luminance())) << "a picture shows this frame's view";
  EXPECT_TRUE(renderer_->viewOneFrameLate);

  // The picture was drawn in the waiting view's place: the next frame draws and shows its own.
  EXPECT_TRUE(isLit(screen.frame(*renderer_, *scene_)));
  // A new scene starts with its own view, not the last frame of the one before.
  lamps(false);
  EXPECT_TRUE(isLit(screen.frame(*renderer_, *scene_)));
  ASSERT_TRUE(loadRoom());
  EXPECT_TRUE(isLit(screen.frame(*renderer_, *scene_))) << "the fresh room's lamps are on";
}

// A framebuffer with a depth buffer of its own, as a window with one.
struct ScreenWithDepth {
  ScreenWithDepth(int width, int height) : w(width), h(height) {
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(2, rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  ~ScreenWithDepth() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(2, rb);
  }
  Picture frame(gl::Renderer& r, Scene& scene) {
    r.render(scene, w, h, fbo);
    Picture p;
    std::string error;
    EXPECT_TRUE(readPicture(fbo, w, h, p, error)) << error;
    return p;
  }
  int w, h;
  GLuint fbo = 0, rb[2] = {};
  bool complete = false;
};

// Where the framebuffer has a depth buffer of its own, the view at full size is drawn straight
// into it: the same picture as one drawn aside and copied over, shown in its own frame (never a
// frame late); below full size the view is drawn aside and scaled up as ever.
TEST_F(RenderTest, AtFullSizeTheViewIsDrawnStraightIntoAFramebufferWithDepth) {
  ASSERT_TRUE(loadRoom());
  const Picture copied = shoot(kW, kH);
  ASSERT_TRUE(renderer_->stats().viewCopied);
  auto lamps = [this](bool on) { object("Lamps").setActive(on); };
  lamps(false);
  const Picture dark = shoot(kW, kH);
  lamps(true);

  ScreenWithDepth screen(kW, kH);
  ASSERT_TRUE(screen.complete);
  renderer_->framebufferWithDepth = screen.fbo;
  renderer_->viewOneFrameLate = true;
  for (float scale : {1.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(scale);
    setScale(scale);
    const Picture p = screen.frame(*renderer_, *scene_);
    EXPECT_EQ(renderer_->stats().viewCopied, scale < 1.0f);
    if (scale == 1.0f) {
      EXPECT_EQ(meanDifference(p, copied, {0, 0, kW, kH}), 0.0);
      lamps(false);
      EXPECT_EQ(meanDifference(screen.frame(*renderer_, *scene_), dark, {0, 0, kW, kH}), 0.0)
          << "the lamps went out: this very frame shows it";
      lamps(true);
    } else {
      EXPECT_NEAR(meanColour(p).luminance(), meanColour(copied).luminance(),
                  meanColour(copied).luminance() * 0.08);
    }
  }
  // A picture for the record goes into a framebuffer without depth: drawn aside and copied.
  EXPECT_EQ(meanDifference(shoot(kW, kH), copied, {0, 0, kW, kH}), 0.0);
  EXPECT_TRUE(renderer_->stats().viewCopied);
  renderer_->framebufferWithDepth = -1;
}

}  // namespace
}  // namespace ow::test
