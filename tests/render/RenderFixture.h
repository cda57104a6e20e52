#pragma once
// A small lit room for the renderer's tests: floor, walls, a poster, a crate, a zombie, two
// lamps and a fade image (tests/data/render_room.json), with textures painted here. Pictures
// are taken offscreen; set OSTWICK_RENDER_PICTURES to a folder to keep them for a look.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/WindowRun.h"
#include "platform/render/gl/Renderer.h"
#include "platform/window/sdl/GlContext.h"
#include "platform/window/sdl/Screenshot.h"
#include "support/Harness.h"

namespace ow::test {

struct Colour {
  double r = 0, g = 0, b = 0;
  double luminance() const { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }
};

// Pixel rectangle, top-left origin, half-open.
struct Rect {
  int x0, y0, x1, y1;
};

Colour meanColour(const Picture& p, Rect r);
Colour meanColour(const Picture& p);
double luminanceSpread(const Picture& p);        // standard deviation of luminance, 0..255
double shareAbove(const Picture& p, int level);  // share of pixels whose every channel is above
double meanDifference(const Picture& a, const Picture& b, Rect r);
std::uint8_t maxChannel(const Picture& p);

// The screen rectangle a world-space box covers, as the scene's camera sees it.
Rect projectBox(Scene& scene, Vec3 lo, Vec3 hi, int width, int height);

// Paints the test textures (PNG) into a fresh folder and returns it.
std::filesystem::path paintTestTextures();

class RenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  // Loads the room into a fresh runtime; false (with a test failure) if it cannot.
  bool loadRoom();
  // A fresh runtime for a scene built in the test: objects from `build()`, then loaded.
  Harness& fresh();
  void loadBuilt();
  Picture shoot(int width = 320, int height = 180);
  void keep(const Picture& p, const std::string& name);
  SceneObject& object(const std::string& name);

  static std::unique_ptr<OffscreenGl> context_;
  // The render scale enters the renderer's settings as a player's choice does.
  static void setScale(float s) { enter(*picture_, settingField("renderScale"), s); }

  // What the renderer draws with: the render scale, the brightness. Made with the suite (the
  // settings table is not there yet while statics are made).
  static std::unique_ptr<Settings> picture_;
  static std::unique_ptr<gl::Renderer> renderer_;
  static std::string contextError_;
  static std::filesystem::path textures_;
  std::unique_ptr<Harness> h_;
  Scene* scene_ = nullptr;
};

}  // namespace ow::test
