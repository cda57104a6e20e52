// The overlay's pixels: drawn with GLES3 into an offscreen framebuffer over a plain green
// "3D view", then read back. Skipped where no GL context can be made.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include <SDL.h>

#include "UiScene.h"
#include "platform/ui/imgui/OverlayUi.h"
#include "platform/window/sdl/GlContext.h"
#include "platform/window/sdl/Screenshot.h"

namespace ow::test {
namespace {

constexpr int kWidth = 640, kHeight = 360;

class OverlayPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    gl = OffscreenGl::create(error);
    if (!gl) GTEST_SKIP() << "no offscreen GL here: " << error;
    target = std::make_unique<PictureTarget>(kWidth, kHeight);
    ASSERT_TRUE(target->complete());
    glBindFramebuffer(GL_FRAMEBUFFER, target->fbo());
    ui = std::make_unique<OverlayUi>(settings, h.texts());
    ASSERT_TRUE(ui->init(nullptr, FileAssetReader{}));
  }
  void TearDown() override {
    if (ui) ui->shutdown();
    ui.reset();
    target.reset();
    h.rt.reset();
  }
  // The view under the overlay is green; then the overlay.
  void draw() {
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.0f, 0.4f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    h.frame();
    ui->draw(*h.rt, kWidth, kHeight);
    glFinish();
  }
  // The pixel at (x, y) from the top left, as the overlay lays things out.
  std::array<int, 3> at(float x, float y) {
    unsigned char p[4] = {};
    glReadPixels(static_cast<GLint>(x), kHeight - 1 - static_cast<GLint>(y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                 p);
    return {p[0], p[1], p[2]};
  }
  const Box& box(const std::string& text) {
    for (auto& b : ui->widgets().shownButtons())
      if (b.text == text) return b.box;
    ADD_FAILURE() << text << " is not shown";
    static Box none;
    return none;
  }

  Harness h;
  Settings settings;
  std::unique_ptr<OffscreenGl> gl;
  std::unique_ptr<OverlayUi> ui;
  std::unique_ptr<PictureTarget> target;
};

TEST_F(OverlayPixels, ThePauseScreenDarkensTheViewAndItsButtonsAreDrawnOverIt) {
  UiScene u = buildUiScene(h);
  h.load();
  draw();
  draw();
  // The backdrop: green at 40 %, under black at 60 % alpha.
  const auto corner = at(5, 5);
  EXPECT_NEAR(corner[1], 0.4 * 0.4 * 255, 6);
  EXPECT_LT(corner[0], 6);
  // A button: grey, not green.
  const Box& b = box("Continue");
  const auto button = at(b.x + 8, b.centreY());
  EXPECT_NEAR(button[0], button[1], 12);
  EXPECT_GT(button[0], 20);

  // The fade at full alpha covers everything, buttons included.
  u.fade->colour = {0, 0, 0, 1};
  draw();
  EXPECT_EQ(at(5, 5), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(at(b.x + 8, b.centreY()), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(OverlayPixels, DrawingLeavesTheGlStateAsItWas) {
  buildUiScene(h);
  h.load();
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  draw();
  draw();
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  GLint program = -1, viewport[4] = {};
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(program, 0);
  EXPECT_EQ(viewport[2], kWidth);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The overlay with a window of SDL's offscreen video driver: no display needed.
class OverlayInAWindow : public ::testing::Test {
 protected:
  static constexpr int kWindowWidth = 800, kWindowHeight = 600;
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    videoUp = true;
    std::string error;
    window = GameWindow::open("overlay test", kWindowWidth, kWindowHeight, error);
    ASSERT_TRUE(window) << error;
    ui = std::make_unique<OverlayUi>(settings, h.texts());
    ASSERT_TRUE(ui->init(window->sdl(), FileAssetReader{}));
    u = buildUiScene(h);
    h.load();
  }
  void TearDown() override {
    if (ui) ui->shutdown();
    ui.reset();
    h.rt.reset();
    window.reset();
    if (videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // A frame of the game and of the overlay over it, into `fbo` of w x h.
  void frame(unsigned fbo, int w, int h2) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h2);
    h.frame();
    ui->draw(*h.rt, w, h2);
  }
  const Box* shown(const std::string& text) {
    for (auto& b : ui->widgets().shownButtons())
      if (b.text == text) return &b.box;
    return nullptr;
  }
  void finger(std::uint32_t type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 3;
    e.tfinger.x = x;
    e.tfinger.y = y;
    ui->handleEvent(e);
  }

  bool videoUp = false;
  Harness h;
  Settings settings;
  std::unique_ptr<GameWindow> window;
  std::unique_ptr<OverlayUi> ui;
  UiScene u;
};

// Drawn into a picture of another size than the window (a screenshot taken after the window was
// resized or went fullscreen), the widgets are laid out for the picture, not for the window.
TEST_F(OverlayInAWindow, IsLaidOutForTheFramebufferItDrawsInto) {
  PictureTarget picture(kWidth, kHeight);
  ASSERT_TRUE(picture.complete());
  frame(picture.fbo(), kWidth, kHeight);
  frame(picture.fbo(), kWidth, kHeight);
  const Box* b = shown("Continue");
  ASSERT_TRUE(b);
  EXPECT_NEAR(b->centreX(), kWidth / 2.0, 2.0) << "centred in the picture";
  EXPECT_LE(b->y + b->h, kHeight);
}

// A finger that taps a menu button presses it, once, also when it lifts before the next frame;
// one that taps beside the buttons presses none.
TEST_F(OverlayInAWindow, AFingerTapPressesTheButtonUnderIt) {
  int clicks = 0;
  Hooked& owner = h.object("Owner").add<Hooked>();
  u.continueButton->clickEvent.addListener(owner, "click", [&] { ++clicks; });
  frame(0, kWindowWidth, kWindowHeight);
  frame(0, kWindowWidth, kWindowHeight);
  const Box* b = shown("Continue");
  ASSERT_TRUE(b);
  const float x = b->centreX() / kWindowWidth, y = b->centreY() / kWindowHeight;

  finger(SDL_FINGERDOWN, 0.02f, 0.98f);
  frame(0, kWindowWidth, kWindowHeight);
  finger(SDL_FINGERUP, 0.02f, 0.98f);
  frame(0, kWindowWidth, kWindowHeight);
  frame(0, kWindowWidth, kWindowHeight);
  EXPECT_EQ(clicks, 0) << "a tap beside the buttons";

  finger(SDL_FINGERDOWN, x, y);
  frame(0, kWindowWidth, kWindowHeight);
  finger(SDL_FINGERUP, x, y);
  frame(0, kWindowWidth, kWindowHeight);
  frame(0, kWindowWidth, kWindowHeight);
  EXPECT_EQ(clicks, 1) << "a tap held over a frame";

  finger(SDL_FINGERDOWN, x, y);
  finger(SDL_FINGERUP, x, y);
  for (int i = 0; i < 3; ++i) frame(0, kWindowWidth, kWindowHeight);
  EXPECT_EQ(clicks, 2) << "a tap quicker than a frame";
}

}  // namespace
}  // namespace ow::test
