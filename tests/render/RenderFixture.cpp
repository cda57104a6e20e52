/*
 * Backs the renderer tests: it paints small textures into a temporary folder, draws scenes
 * offscreen with one GL context and renderer, and boils the pictures down to numbers a test can
 * compare. The suite's set-up makes the shared objects once, and SetUp() puts the renderer's
 * switches back before each test. A test then calls loadRoom(), or fresh() followed by loadBuilt()
 * once it has added its objects; both ways set scene_, which shoot() and object() need.
 */
#include "render/RenderFixture.h"

#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <stb/stb_image_write.h>

#include "platform/render/Camera.h"
#include "platform/render/Matrix.h"
#include "platform/sceneio/SceneFile.h"

namespace ow::test {

namespace {

// Rec. 709 weights, which add up to 1, so the result stays within 0..255.
double lum(const std::uint8_t* px) { return 0.2126 * px[0] + 0.7152 * px[1] + 0.0722 * px[2]; }

// Right and bottom edges are exclusive. A rectangle wholly outside comes back with crossed edges,
// so the callers' loops run zero times: x 200..210 in a picture 160 wide becomes 200..160.
Rect clampRect(const Picture& p, Rect r) {
  return {std::max(0, r.x0), std::max(0, r.y0), std::min(p.width, r.x1), std::min(p.height, r.y1)};
}

using Painter = void (*)(int x, int y, int size, std::uint8_t* out);

void writeTexture(const std::filesystem::path& file, int size, Painter paint) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(size * size * 4));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      std::uint8_t* o = &px[static_cast<std::size_t>((y * size + x) * 4)];
      paint(x, y, size, o);
      // Set after paint(), so the texture is opaque whatever the painter left in the fourth byte.
      o[3] = 255;
    }
  stbi_write_png(file.string().c_str(), size, size, 4, px.data(), size * 4);
}

}  // namespace

Colour meanColour(const Picture& p, Rect r) {
  r = clampRect(p, r);
  Colour c;
  double n = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) {
      const std::uint8_t* px = &p.rgb[static_cast<std::size_t>((y * p.width + x) * 3)];
      c.r += px[0];
      c.g += px[1];
      c.b += px[2];
      ++n;
    }
  if (n > 0) c = {c.r / n, c.g / n, c.b / n};
  return c;
}

Colour meanColour(const Picture& p) { return meanColour(p, {0, 0, p.width, p.height}); }

double luminanceSpread(const Picture& p) {
  double sum = 0, sq = 0;
  std::size_t n = p.rgb.size() / 3;
  for (std::size_t i = 0; i < n; ++i) {
    double l = lum(&p.rgb[i * 3]);
    sum += l;
    sq += l * l;
  }
  double mean = sum / static_cast<double>(n);
  // Standard deviation: the root of the mean square minus the squared mean. On an even picture
  // rounding can push that difference just below zero, and the clamp keeps sqrt from returning
  // NaN.
  return std::sqrt(std::max(0.0, sq / static_cast<double>(n) - mean * mean));
}

// All three channels must be strictly above the level: at level 120 a pixel of 200, 200, 120 does
// not count.
double shareAbove(const Picture& p, int level) {
  std::size_t n = p.rgb.size() / 3, hits = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (p.rgb[i * 3] > level && p.rgb[i * 3 + 1] > level && p.rgb[i * 3 + 2] > level) ++hits;
  return static_cast<double>(hits) / static_cast<double>(n);
}

// Both pictures must have the same size: the rectangle is clipped to a alone, and a's width
// indexes both. The mean is per channel, so a single pixel off by 30 in red only gives 10. An
// empty rectangle gives 0, just as equal pictures do.
double meanDifference(const Picture& a, const Picture& b, Rect r) {
  r = clampRect(a, r);
  double sum = 0, n = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x)
      for (int k = 0; k < 3; ++k) {
        std::size_t i = static_cast<std::size_t>((y * a.width + x) * 3 + k);
        sum += std::abs(static_cast<int>(a.rgb[i]) - static_cast<int>(b.rgb[i]));
        ++n;
      }
  return n > 0 ? sum / n : 0;
}

std::uint8_t maxChannel(const Picture& p) {
  std::uint8_t m = 0;
  for (std::uint8_t v : p.rgb) m = std::max(m, v);
  return m;
}

// Returns the upright pixel rectangle round the box's eight projected corners, not clipped to the
// picture. The scene needs a main camera with a Camera component, and the whole box must lie in
// front of it, since dividing by cw mirrors a point behind.
Rect projectBox(Scene& scene, Vec3 lo, Vec3 hi, int width, int height) {
  Ref<SceneObject> cam = scene.mainCamera();
  const Camera* c = cam->find<Camera>();
  render::Mat4 proj = render::Mat4::perspective(
      c->fieldOfView, static_cast<float>(width) / static_cast<float>(height), c->nearPlane, c->farPlane);
  render::Mat4 view =
      render::Mat4::fromAffine(Affine::trs(cam->position(), cam->rotation(), {1, 1, 1}).inverse());
  render::Mat4 vp = proj * view;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (int i = 0; i < 8; ++i) {
    // Each bit of i picks lo or hi on one axis: i = 5 gives hi.x, lo.y, hi.z.
    Vec3 p{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    float cx = vp.at(0, 0) * p.x + vp.at(0, 1) * p.y + vp.at(0, 2) * p.z + vp.at(0, 3);
    float cy = vp.at(1, 0) * p.x + vp.at(1, 1) * p.y + vp.at(1, 2) * p.z + vp.at(1, 3);
    float cw = vp.at(3, 0) * p.x + vp.at(3, 1) * p.y + vp.at(3, 2) * p.z + vp.at(3, 3);
    float sx = (cx / cw * 0.5f + 0.5f) * static_cast<float>(width);
    // Rows count down from the top while clip space y points up, hence the flip: cy / cw = 1 lands
    // on row 0.
    float sy = (0.5f - cy / cw * 0.5f) * static_cast<float>(height);
    x0 = std::min(x0, sx), x1 = std::max(x1, sx), y0 = std::min(y0, sy), y1 = std::max(y1, sy);
  }
  return {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), static_cast<int>(std::ceil(x1)),
          static_cast<int>(std::ceil(y1))};
}

std::filesystem::path paintTestTextures() {
  namespace fs = std::filesystem;
  // The process id keeps test processes running side by side out of each other's folder.
  fs::path root = fs::temp_directory_path() / ("ostwick_render_" + std::to_string(::getpid()));
  fs::create_directories(root / "Image");
  // The figures are the game's own, as the asset generator wrote them.
  fs::copy(OSTWICK_BUILD_DIR "/assets/Mesh", root / "Mesh", fs::copy_options::recursive);
  fs::copy_file(OSTWICK_BUILD_DIR "/assets/Image/contact_shadow.png", root / "Image/contact_shadow.png");
  writeTexture(root / "Image/render_floor.png", 64, [](int x, int y, int, std::uint8_t* o) {
    bool grout = x % 32 < 2 || y % 32 < 2;
    // Tiles vary from 150 to 166: x 3, y 5 gives 21 + 65 = 86, and 86 % 17 = 1, so 151.
    std::uint8_t v = grout ? 70 : static_cast<std::uint8_t>(150 + ((x * 7 + y * 13) % 17));
    o[0] = v, o[1] = v, o[2] = static_cast<std::uint8_t>(v - 6);
  });
  writeTexture(root / "Image/render_wall.png", 64, [](int x, int y, int, std::uint8_t* o) {
    int row = y / 16;
    // Odd rows are shifted by half a brick: their upright joints fall at x 16, 17, 48 and 49,
    // those of even rows at 0, 1, 32 and 33.
    bool joint = y % 16 < 2 || (x + (row % 2) * 16) % 32 < 2;
    std::uint8_t v = joint ? 120 : 205;
    o[0] = v, o[1] = static_cast<std::uint8_t>(v + 6), o[2] = static_cast<std::uint8_t>(v + 4);
  });
  // Poster A: warm yellow with a dark band; poster B: cold blue with white stripes.
  writeTexture(root / "Image/render_poster_a.png", 64, [](int, int y, int, std::uint8_t* o) {
    // Rows 37 to 45, just below the middle; upside down the band would show in rows 18 to 26.
    bool band = y > 36 && y < 46;
    o[0] = band ? 40 : 250, o[1] = band ? 30 : 190, o[2] = band ? 90 : 40;
  });
  writeTexture(root / "Image/render_poster_b.png", 64, [](int x, int, int, std::uint8_t* o) {
    bool stripe = x % 16 < 4;
    o[0] = stripe ? 240 : 20, o[1] = stripe ? 240 : 70, o[2] = stripe ? 250 : 200;
  });
  // Quadrants, as the picture is seen: top left red, top right green, bottom left blue,
  // bottom right white (rows run top to bottom in a file).
  writeTexture(root / "Image/render_quadrants.png", 64, [](int x, int y, int s, std::uint8_t* o) {
    bool right = x >= s / 2, bottom = y >= s / 2;
    if (!right && !bottom) o[0] = 255, o[1] = 0, o[2] = 0;
    if (right && !bottom) o[0] = 0, o[1] = 255, o[2] = 0;
    if (!right && bottom) o[0] = 0, o[1] = 0, o[2] = 255;
    if (right && bottom) o[0] = 255, o[1] = 255, o[2] = 255;
  });
  return root;
}

std::unique_ptr<OffscreenGl> RenderTest::context_;
std::unique_ptr<Settings> RenderTest::picture_;
std::unique_ptr<gl::Renderer> RenderTest::renderer_;
std::string RenderTest::contextError_;
std::filesystem::path RenderTest::textures_;

// A missing context or a throwing renderer is only noted in contextError_ here and leaves
// renderer_ null; SetUp() turns that into a failure of each test.
void RenderTest::SetUpTestSuite() {
  picture_ = std::make_unique<Settings>();
  textures_ = paintTestTextures();
  context_ = OffscreenGl::create(contextError_);
  if (!context_) return;
  try {
    renderer_ = std::make_unique<gl::Renderer>(*picture_);
  } catch (const std::exception& e) {
    contextError_ = e.what();
  }
}

void RenderTest::TearDownTestSuite() {
  // The renderer goes first, while the context its GL objects live in still exists.
  renderer_.reset();
  picture_.reset();
  context_.reset();
  std::error_code ec;
  std::filesystem::remove_all(textures_, ec);
}

void RenderTest::SetUp() {
  // No context means these tests cannot say anything: that is a failure, not a pass.
  ASSERT_TRUE(context_ && renderer_) << "no OpenGL ES 3.0 context for the renderer tests: " << contextError_;
  ASSERT_TRUE(context_->makeCurrent());
  *picture_ = Settings{};
  // The renderer outlives each test, so a switch one test changes would carry over into the next
  // unless it is put back here.
  renderer_->viewOneFrameLate = false;
  renderer_->framebufferWithDepth = -1;
  renderer_->drawOverlayImages = true;
  renderer_->atmosphere = gl::Atmosphere{};
}

bool RenderTest::loadRoom() {
  h_ = std::make_unique<Harness>();
  h_->rt->resources().setRoot(textures_);
  std::string error;
  auto scene = loadSceneFile(OSTWICK_TEST_DATA "/render_room.json", h_->rt->resources(), error);
  EXPECT_TRUE(scene) << error;
  if (!scene) return false;
  h_->rt->loadScene(std::move(scene));
  scene_ = h_->rt->scene();
  h_->frame();
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(h_->warnings().empty()) << h_->warnings().front();
  return true;
}

// Destroys the previous Harness, so references into it die here, and scene_ is not valid for the
// new one until loadBuilt() has run.
Harness& RenderTest::fresh() {
  h_ = std::make_unique<Harness>();
  h_->rt->resources().setRoot(textures_);
  return *h_;
}

void RenderTest::loadBuilt() {
  h_->load();
  scene_ = h_->rt->scene();
  h_->frame();
}

// A failed capture marks the test as failed but does not stop it; the caller still gets p as it
// stands.
Picture RenderTest::shoot(int width, int height) {
  Picture p;
  std::string error;
  EXPECT_TRUE(capturePicture(*renderer_, *scene_, width, height, p, error)) << error;
  return p;
}

// Writes only if the environment variable names a folder. A failed write is ignored, so it cannot
// fail a test.
void RenderTest::keep(const Picture& p, const std::string& name) {
  const char* dir = std::getenv("OSTWICK_RENDER_PICTURES");
  if (!dir || !*dir) return;
  std::string error;
  writePng(p, std::string(dir) + "/" + name + ".png", error);
}

// Throws on an unknown name, so the test fails with that name in the message instead of
// dereferencing null.
SceneObject& RenderTest::object(const std::string& name) {
  Ref<SceneObject> o = scene_->findAnyByName(name);
  if (!o) throw std::runtime_error("the test room has no object " + name);
  return *o;
}

}  // namespace ow::test
