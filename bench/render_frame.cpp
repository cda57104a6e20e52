// Frame times of the renderer against the floor of one full-screen textured pass, during a ride
// (the station sliding past the train windows), on whatever GL this machine has (Mesa's llvmpipe
// in CI). With DISPLAY set (Xvfb) each frame is shown in a window, as the game does; without, it
// is drawn offscreen and finished with glFinish.
//   bench_render_frame [--scene FILE] [--width W] [--height H] [--frames N] [--scale S] [--lights N] [--part
//   M] [--cell M] [--no-batching] [--in-step | --late] [--picture PNG] [--offscreen]
// The view is shown as the game shows it on this GL (a frame late in software) unless --in-step
// or --late says otherwise.
// Prints median and 99th percentile of both, their ratios, and the draw statistics.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "app/Memory.h"
#include "game/GameComponents.h"
#include "platform/render/gl/ColourTarget.h"
#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/Shaders.h"
#include "platform/render/gl/TextureCache.h"
#include "platform/scene/Runtime.h"
#include "platform/sceneio/SceneFile.h"
#include "platform/window/sdl/GlContext.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Args {
  std::string scene = OSTWICK_BUILD_DIR "/assets/scenes/Ostwick.json";
  std::string resources = OSTWICK_BUILD_DIR "/assets";
  int width = 1280, height = 720, frames = 600;
  float scale = 0.5f;  // what the game uses on a software rasteriser
  bool offscreen = false;
  int lights = -1;  // below 0: the renderer's own defaults
  float part = -1;
  float cell = -1;
  bool batching = true;
  int inStep = -1;  // below 0: as the game does on this GL (the view a frame late in software)
  std::string picture;
};

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  std::size_t i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// CPU time of the whole process (every llvmpipe thread), less disturbed by other work on the
// machine than the wall clock.
double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// One full-screen quad sampling a tiled texture: the least a frame can cost.
class FloorPass {
 public:
  explicit FloorPass(const std::string& texture) {
    const char* vs = R"(#version 300 es
out vec2 vUv;
void main() {
  vec2 c = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  vUv = c * vec2(8.0, 4.5);
  gl_Position = vec4(c * 2.0 - 1.0, 0.0, 1.0);
})";
    const char* fs = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uTex;
out vec4 o;
void main() { o = texture(uTex, vUv); })";
    program_ = ow::gl::buildProgram(vs, fs, "floor");
    glGenVertexArrays(1, &vao_);
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    std::string error;
    if (!ow::gl::decodeImage(ow::FileAssetReader{}, texture, w, h, px, error)) {
      w = h = 256;
      px.assign(256 * 256 * 4, 128);
    }
    glGenTextures(1, &tex_);
    glBindTexture(GL_TEXTURE_2D, tex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
  void draw(GLuint fbo, int w, int h) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }

 private:
  GLuint program_ = 0, vao_ = 0, tex_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  ow::setUpTheHeap();  // as the game does: its peak resident memory is reported
  Args a;
  for (int i = 1; i < argc; ++i) {
    std::string s = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (s == "--scene")
      a.scene = next();
    else if (s == "--resources")
      a.resources = next();
    else if (s == "--width")
      a.width = std::atoi(next().c_str());
    else if (s == "--height")
      a.height = std::atoi(next().c_str());
    else if (s == "--frames")
      a.frames = std::max(10, std::atoi(next().c_str()));
    else if (s == "--scale")
      a.scale = static_cast<float>(std::atof(next().c_str()));
    else if (s == "--offscreen")
      a.offscreen = true;
    else if (s == "--lights")
      a.lights = std::atoi(next().c_str());
    else if (s == "--part")
      a.part = static_cast<float>(std::atof(next().c_str()));
    else if (s == "--cell")
      a.cell = static_cast<float>(std::atof(next().c_str()));
    else if (s == "--no-batching")
      a.batching = false;
    else if (s == "--in-step")
      a.inStep = 1;
    else if (s == "--late")
      a.inStep = 0;
    else if (s == "--picture")
      a.picture = next();
    else {
      std::fprintf(stderr, "bench_render_frame: unknown option %s\n", s.c_str());
      return 2;
    }
  }
  const char* display = std::getenv("DISPLAY");
  bool windowed = !a.offscreen && display && *display;

  std::unique_ptr<ow::OffscreenGl> offscreen;
  std::unique_ptr<ow::GameWindow> window;
  std::string error;
  if (windowed) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "bench_render_frame: %s\n", SDL_GetError());
      return 1;
    }
    window = ow::GameWindow::open("Ostwick bench", a.width, a.height, error);
    if (window) SDL_GL_SetSwapInterval(0);  // measure the work, not the display's rate
  } else {
    offscreen = ow::OffscreenGl::create(error);
  }
  if (!window && !offscreen) {
    std::fprintf(stderr, "bench_render_frame: %s\n", error.c_str());
    return 1;
  }
  // Offscreen, the frame goes where a window's would: colour only, in the window's order of
  // colour bytes (blue first) where the driver can draw that.
  GLuint fbo = 0, colour = 0;
  if (!windowed) {
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    ow::gl::attachColourTexture(colour, a.width, a.height, ow::gl::bgraTexturesKnown());
  }
  auto finishFrame = [&] {
    if (window) window->present();
    glFinish();
  };

  ow::registerAllComponentKinds();
  ow::Runtime rt;
  rt.resources().setRoot(a.resources);
  auto scene = ow::loadSceneFile(a.scene, rt.resources(), error);
  if (!scene) {
    std::fprintf(stderr, "bench_render_frame: %s\n", error.c_str());
    return 1;
  }
  rt.loadScene(std::move(scene));
  rt.frame(1.0f / 60);
  ow::Scene& s = *rt.scene();

  // The player stands in train 1 by the doors, looking out across the platform.
  ow::Ref<ow::SceneObject> player = s.findAnyByName("Player");
  ow::Ref<ow::SceneObject> station = s.findAnyByName("Station");
  if (player) {
    player->setPosition({0.2f, 0.4f, 78.5f});
    player->setEulerDegrees({0, 80, 0});
  }

  FloorPass floor(a.resources + "/Image/floor_tiles.png");
  ow::Settings picture;
  ow::enter(picture, ow::settingField("renderScale"), a.scale);
  ow::gl::Renderer renderer(picture);
  if (window && window->hasDepth()) renderer.framebufferWithDepth = 0;  // as the game draws
  if (a.lights >= 0) renderer.plan.maxLightsPerDraw = a.lights;
  if (a.part >= 0) renderer.plan.partMetres = a.part;
  if (a.cell >= 0) renderer.plan.batchCellMetres = a.cell;
  renderer.plan.batching = a.batching;
  renderer.viewOneFrameLate = a.inStep < 0 ? ow::isSoftwareGl() : a.inStep == 0;
  // Floor and ride frames take turns, so both see the same machine (other work, clocks).
  std::vector<double> floorMs, rideMs, floorCpu, rideCpu;
  std::vector<double> platformMs;  // the first two seconds of the slide, the platform in the windows
  ow::gl::RenderStats stats;
  // Warmed up with the station standing where the slide begins (the rasteriser's memory pools and
  // the first sight of every surface are paid for then), then the slide from its start.
  const int warmup = 30;
  for (int i = -warmup; i < a.frames; ++i) {
    double c0 = cpuMs();
    auto t0 = Clock::now();
    floor.draw(fbo, a.width, a.height);
    finishFrame();
    auto t1 = Clock::now();
    double c1 = cpuMs();
    // The station slides away at 10 units a second, as on a departure of train 1.
    if (station) {
      ow::Vec3 p = station->localPosition();
      p.z = -10.0f - 10.0f * static_cast<float>(std::max(i, 0)) / 60.0f;
      if (p.z < -150) p.z += 140;
      station->setLocalPosition(p);
    }
    renderer.render(s, a.width, a.height, fbo);
    finishFrame();
    auto t2 = Clock::now();
    double c2 = cpuMs();
    if (i >= 0) {
      floorCpu.push_back(c1 - c0);
      rideCpu.push_back(c2 - c1);
      floorMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      rideMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
      if (i < 120) platformMs.push_back(rideMs.back());
    }
    if (i == a.frames / 2) stats = renderer.stats();
  }
  if (!a.picture.empty()) {
    // The last ride frame, to see what was measured.
    std::vector<unsigned char> px(static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glReadPixels(0, 0, a.width, a.height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    stbi_flip_vertically_on_write(1);
    stbi_write_png(a.picture.c_str(), a.width, a.height, 4, px.data(), a.width * 4);
  }
  double fm = percentile(floorMs, 0.5), f99 = percentile(floorMs, 0.99);
  double rm = percentile(rideMs, 0.5), r99 = percentile(rideMs, 0.99);
  std::printf("%s, %dx%d, render scale %.2f, %s, view %s\n", ow::describeCurrentGl().c_str(), a.width,
              a.height, static_cast<double>(picture.renderScale), windowed ? "window" : "offscreen",
              renderer.viewOneFrameLate ? "a frame late" : "in step");
  std::printf("floor pass: median %.2f ms, p99 %.2f ms\n", fm, f99);
  std::printf("ride frame: median %.2f ms, p99 %.2f ms\n", rm, r99);
  std::printf("ratio:      median %.2fx (goal <= 2), p99 %.2fx of the floor median (goal <= 3)\n", rm / fm,
              r99 / fm);
  if (!platformMs.empty())
    std::printf("platform in view (first %zu frames): median %.2f ms (%.2fx), p99 %.2f ms (%.2fx)\n",
                platformMs.size(), percentile(platformMs, 0.5), percentile(platformMs, 0.5) / fm,
                percentile(platformMs, 0.99), percentile(platformMs, 0.99) / fm);
  std::printf("cpu time (all threads): floor median %.2f ms, ride median %.2f ms, ratio %.2fx\n",
              percentile(floorCpu, 0.5), percentile(rideCpu, 0.5),
              percentile(rideCpu, 0.5) / percentile(floorCpu, 0.5));
  std::printf(
      "parts drawn %d, renderers culled %d, batched %d, draw calls %d, triangles %d, lights %d, view %dx%d, "
      "batches made %llu times\n",
      stats.drawn, stats.culled, stats.batched, stats.drawCalls, stats.triangles, stats.lights,
      stats.sceneWidth, stats.sceneHeight, static_cast<unsigned long long>(renderer.stats().batchRebuilds));
  long peakKb = 0;
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (!std::strncmp(line, "VmHWM:", 6)) peakKb = std::atol(line + 6);
    std::fclose(f);
  }
  std::printf("texture memory %.1f MB, peak resident %.0f MB\n",
              static_cast<double>(renderer.textureBytes()) / 1048576.0, static_cast<double>(peakKb) / 1024.0);
  if (fbo) {
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &colour);
  }
  return 0;
}
