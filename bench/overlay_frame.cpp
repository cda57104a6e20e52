// The overlay's cost for one frame on whatever GL this machine has (Mesa's llvmpipe in CI): the
// game scene with its pause screen and its exit panel showing, the widgets built and drawn into
// an offscreen framebuffer, then glFinish. A software rasteriser spends most of it filling the
// full-screen images, so the cost follows the picture's size (1280x720 and 320x180 here).
// Reported per frame, wall clock and the CPU time of the whole process (every rasteriser thread).
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/GameComponents.h"
#include "game/GameTexts.h"
#include "platform/scene/Runtime.h"
#include "platform/sceneio/SceneFile.h"
#include "platform/ui/imgui/OverlayUi.h"
#include "platform/window/sdl/GlContext.h"
#include "platform/window/sdl/Screenshot.h"

namespace {

void showPanel(ow::Scene& scene, const char* name, benchmark::State& state) {
  ow::Ref<ow::SceneObject> panel = scene.findAnyByName(name);
  if (!panel) return state.SkipWithError((std::string("the scene has no ") + name).c_str());
  panel->setActive(true);
}

void BM_OverlayFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  std::string error;
  auto gl = ow::OffscreenGl::create(error);
  if (!gl) return state.SkipWithError(("no offscreen GL here: " + error).c_str());
  ow::registerAllComponentKinds();
  ow::Runtime rt;
  rt.resources().setRoot(OSTWICK_BUILD_DIR "/assets");
  auto scene = ow::loadSceneFile(OSTWICK_BUILD_DIR "/assets/scenes/Ostwick.json", rt.resources(), error);
  if (!scene) return state.SkipWithError(error.c_str());
  rt.loadScene(std::move(scene));
  rt.frame(1.0f / 60);
  showPanel(*rt.scene(), "PauseScreen", state);
  showPanel(*rt.scene(), "ExitCanvas", state);
  if (state.error_occurred()) return;

  ow::PictureTarget target(width, height);
  if (!target.complete()) return state.SkipWithError("the offscreen framebuffer is not complete");
  ow::Settings settings;
  ow::Texts texts;
  ow::useGameTexts(texts);
  ow::OverlayUi overlay(settings, texts);
  if (!overlay.init(nullptr, rt.resources().reader(), rt.resources().root()))
    return state.SkipWithError("the overlay did not start");
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo());
  glViewport(0, 0, width, height);
  for (int i = 0; i < 30; ++i) overlay.draw(rt, width, height);  // fonts, programs, first uploads
  glFinish();
  for (auto _ : state) {
    overlay.draw(rt, width, height);
    glFinish();
  }
  overlay.shutdown();
}
BENCHMARK(BM_OverlayFrame)
    ->Args({1280, 720})
    ->Args({320, 180})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
