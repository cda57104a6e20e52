#include "platform/render/gl/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/render/BakedLight.h"
#include "platform/render/OverlayImage.h"
#include "platform/render/gl/ColourTarget.h"
#include "platform/scene/Runtime.h"

namespace ow::gl {

namespace {

constexpr float kDark[4] = {0, 0, 0, 1};
using render::kNearestFirst;

DebugLog* logOf(const Scene& scene) { return scene.runtime() ? &scene.runtime()->log() : nullptr; }

// What the plan learns of textures from the texture cache.
class CachedTextures : public render::TextureFacts {
 public:
  CachedTextures(TextureCache& cache, DebugLog* log) : cache_(cache), log_(log) {}
  bool translucent(const Ref<Texture>& texture) override { return cache_.get(texture, log_).translucent; }
  std::uint32_t name(const Ref<Texture>& texture) override { return cache_.get(texture, log_).id; }

 private:
  TextureCache& cache_;
  DebugLog* log_;
};

}  // namespace

Renderer::Renderer(const Settings& picture) : picture_(picture) {
  // The common program now, so that a broken driver shows at once rather than mid-game.
  program({});
  overlayProgram_ = buildProgram(fullscreenVertexSource(), overlayFragmentSource(), "overlay");
  overlayColour_ = glGetUniformLocation(overlayProgram_, "uColour");
  glUseProgram(overlayProgram_);
  glUniform1i(glGetUniformLocation(overlayProgram_, "uTexture"), 0);
  scaleUpProgram_ = buildProgram(fullscreenVertexSource(), scaleUpFragmentSource(), "scale-up");
  glUseProgram(scaleUpProgram_);
  glUniform1i(glGetUniformLocation(scaleUpProgram_, "uTexture"), 0);
  sharpScaleUpProgram_ =
      buildProgram(fullscreenVertexSource(), sharpScaleUpFragmentSource(), "sharp scale-up");
  glUseProgram(sharpScaleUpProgram_);
  glUniform1i(glGetUniformLocation(sharpScaleUpProgram_, "uTexture"), 0);
  sharpTexel_ = glGetUniformLocation(sharpScaleUpProgram_, "uTexel");
  glGenVertexArrays(1, &emptyVao_);
  bgraTarget_ = bgraTexturesKnown();
}

Renderer::~Renderer() {
  for (GpuMesh& m : batchMeshes_) destroyMesh(m);
  for (auto& [key, p] : programs_) glDeleteProgram(p.id);
  glDeleteProgram(overlayProgram_);
  glDeleteProgram(scaleUpProgram_);
  glDeleteProgram(sharpScaleUpProgram_);
  glDeleteVertexArrays(1, &emptyVao_);
  releaseSceneTargets();
  if (bakeVolume_.id) glDeleteTextures(1, &bakeVolume_.id);
}

Renderer::Program& Renderer::program(const SceneVariant& v) {
  const int key = v.key();
  if (auto it = programs_.find(key); it != programs_.end()) return it->second;
  Program p;
  p.key = key;
  p.id =
      buildProgram(sceneVertexSource(v), sceneFragmentSource(v), v.emissionMap ? "glowing scene" : "scene");
  auto at = [&](const char* n) { return glGetUniformLocation(p.id, n); };
  p.draw = at("uDraw");
  p.viewProjection = at("uViewProjection");
  p.cameraPosition = at("uCameraPosition");
  p.fogDensity = at("uFogDensity");
  p.ambient = at("uAmbient");
  p.fogColour = at("uFogColour");
  p.screen = at("uScreen");
  p.bake = at("uBake");
  p.bakeColour = at("uBakeColour");
  p.bakeLayers = at("uBakeLayers");
  glUseProgram(p.id);
  glUniform1i(at("uMainTex"), 0);
  if (GLint e = at("uEmissionMap"); e >= 0) glUniform1i(e, 1);
  if (GLint b = at("uLightVolume"); b >= 0) glUniform1i(b, 2);
  return programs_.emplace(key, p).first->second;
}

void Renderer::setFrameUniforms(Program& p) {
  if (p.frame == frameCount_) return;
  p.frame = frameCount_;
  const FrameView& v = view_;
  glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, v.viewProjection.m.data());
  glUniform3f(p.cameraPosition, v.eye.x, v.eye.y, v.eye.z);
  glUniform1f(p.fogDensity, std::max(atmosphere.fogDensity, 0.0f));
  // Shading is done on squared colours, so the fog colour is squared too.
  glUniform3f(p.ambient, atmosphere.ambient.x, atmosphere.ambient.y, atmosphere.ambient.z);
  glUniform3f(p.fogColour, atmosphere.fogColour.x * atmosphere.fogColour.x,
              atmosphere.fogColour.y * atmosphere.fogColour.y,
              atmosphere.fogColour.z * atmosphere.fogColour.z);
  glUniform4f(p.screen, 1.0f / static_cast<float>(v.width), 1.0f / static_cast<float>(v.height),
              atmosphere.vignette, picture_.brightness);
  if (p.bake >= 0) {
    const render::SceneBake& b = plan.bake();
    glUniform4fv(p.bake, 3, &b.fromWorld[0][0]);
    float colour[3][3];
    for (int g = 0; g < 3; ++g)
      for (int k = 0; k < 3; ++k) colour[g][k] = b.colour[g][k] * kBakedLightScale;
    glUniform3fv(p.bakeColour, 3, &colour[0][0]);
    const float layers = static_cast<float>(std::max(bakeVolume_.layers, 1));
    glUniform3f(p.bakeLayers, layers, 1.0f / layers,
                0.5f / static_cast<float>(std::max(bakeVolume_.across, 1)));
  }
}

void Renderer::prepareBake(DebugLog* log) {
  const render::SceneBake& bake = plan.bake();
  if (!bake.present) return;
  const BakedLight& b = *bake.source;
  if (bakeVolume_.id && bakeVolume_.source.get() == b.volume.get() && bakeVolume_.asked == b.layers) return;
  if (bakeVolume_.id) glDeleteTextures(1, &bakeVolume_.id);
  bakeVolume_ = {};
  bakeVolume_.source = b.volume;
  bakeVolume_.asked = b.layers;
  const Texture& t = *b.volume;
  int w = 0, h = 0;
  const std::vector<std::uint8_t>* held = nullptr;
  std::vector<std::uint8_t> pixels;
  std::string error;
  bool ok = texturePixels(textures_.reader(), t, w, h, held, pixels, error);
  if (!ok) error += " for the baked light";
  if (ok && w % b.layers != 0) {
    ok = false;
    error = "the baked light's picture is " + std::to_string(w) + " columns, not " +
            std::to_string(b.layers) + " layers of the same width";
  }
  if (!ok) {
    // Lit evenly instead, dimly, so the place still shows.
    if (log) log->warning(error + "; the baked light is even");
    w = h = 1;
    pixels = {72, 72, 72, 255};
    held = &pixels;
  }
  bakeVolume_.layers = ok ? b.layers : 1;
  bakeVolume_.across = w / bakeVolume_.layers;
  glGenTextures(1, &bakeVolume_.id);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, bakeVolume_.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, held->data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
    glTexParameteri(GL_TEXTURE_2D, wrap, GL_CLAMP_TO_EDGE);
  glActiveTexture(GL_TEXTURE0);
  bakeVolume_.bytes = held->size();
}

void Renderer::ensureSceneTarget(int width, int height, int targets) {
  const bool resized = sceneFboWidth_ != width || sceneFboHeight_ != height;
  if (!resized && (targets < 2 || views_[1].fbo)) return;
  if (!sceneDepth_) glGenRenderbuffers(1, &sceneDepth_);
  if (resized) {
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    waiting_.target = -1;  // drawn at the old size
  }
  for (int i = 0; i < 2; ++i) {
    ViewTarget& v = views_[i];
    // The second only once asked for; from then on it follows the size.
    if (v.fbo ? !resized : i >= targets) continue;
    if (!v.fbo) glGenFramebuffers(1, &v.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, v.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    // In the window's order of colour bytes where the driver can draw into it, so the copy to
    // the window goes row by row.
    bgraTarget_ = attachColourTexture(v.colour, width, height, bgraTarget_);
    v.filter = 0;
  }
  sceneFboWidth_ = width;
  sceneFboHeight_ = height;
}

void Renderer::releaseSceneTargets() {
  for (ViewTarget& v : views_) {
    if (v.fbo) glDeleteFramebuffers(1, &v.fbo);
    if (v.colour) glDeleteTextures(1, &v.colour);
    v = {};
  }
  if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
  sceneDepth_ = 0;
  sceneFboWidth_ = sceneFboHeight_ = 0;
  waiting_.target = -1;
}

void Renderer::findOverlays(const Scene& scene) {
  if (!imagesFound_.changed(scene)) return;
  images_.clear();
  int index = 0;
  for (Component* c : scene.components()) {
    ++index;
    if (const auto* image = dynamic_cast<const OverlayImage*>(c)) images_.push_back({image, index});
  }
}

void Renderer::uploadBatches() {
  render::Batches& batches = plan.batches();
  if (batchesUploaded_ == batches.generation()) return;
  batchesUploaded_ = batches.generation();
  for (GpuMesh& m : batchMeshes_) destroyMesh(m);
  batchMeshes_.clear();
  // The merged vertices live on the GPU only.
  for (std::size_t i = 0; i < batches.batches().size(); ++i)
    batchMeshes_.push_back(uploadMesh(batches.takeMesh(i)));
#ifdef __GLIBC__
  // Their vertices on the CPU, megabytes for a station, are gone: handed back before the frame
  // goes on to draw, they do not stay resident under what it takes next.
  malloc_trim(0);
#endif
}

void Renderer::collect(Scene& scene, bool everything) {
  overlays_.clear();
  DebugLog* log = logOf(scene);
  // Every texture the scene's materials hold, decoded together before anything needs one.
  prefetch_.clear();
  for (const auto& m : scene.materials())
    for (const auto& [property, texture] : m->textures()) prefetch_.push_back(texture);
  textures_.prefetch(prefetch_, log);
  CachedTextures facts(textures_, log);
  plan.make(scene, view_.viewProjection, view_.eye, facts, everything);
  prepareBake(log);
  uploadBatches();
  const auto& items = plan.items();
  programOf_.resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) programOf_[i] = &program(items[i].variant);
  stats_.culled += plan.stats().culled;
  stats_.batched += plan.stats().batched;
  stats_.lights = static_cast<int>(plan.lights().size());
  stats_.batchRebuilds = plan.batches().rebuilds();
  findOverlays(scene);
  for (const SceneImage& s : images_) {
    const OverlayImage* image = s.image;
    if (!image->alive() || !image->activeAndEnabled()) continue;
    if (image->fullscreen && image->colour.a > 0.0f) overlays_.push_back({image->order, s.index, image});
  }
  // By order, then as they come in the scene.
  std::sort(overlays_.begin(), overlays_.end(), [](const Overlay& a, const Overlay& b) {
    return a.order != b.order ? a.order < b.order : a.index < b.index;
  });
}

void Renderer::drawItem(const render::DrawItem& item, Program& p, const Program*& bound,
                        GLuint (&textures)[2]) {
  const Material& mat = *item.material;
  if (bound != &p) {
    glUseProgram(p.id);
    bound = &p;
    setFrameUniforms(p);
  }
  if (textures[0] != item.mainTexture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, item.mainTexture);
    textures[0] = item.mainTexture;
  }
  if (item.emissionTexture && textures[1] != item.emissionTexture) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, item.emissionTexture);
    textures[1] = item.emissionTexture;
  }
  // Everything the draw tells the vertex stage, in one upload.
  float d[DrawSlots::kCount * 4] = {};
  auto slot = [&](int at) { return d + at * 4; };
  std::copy(item.model.m.begin(), item.model.m.end(), slot(DrawSlots::kModel));
  for (int c = 0; c < 3; ++c)
    std::copy(item.normal.m.begin() + c * 3, item.normal.m.begin() + c * 3 + 3, slot(DrawSlots::kNormal + c));
  slot(DrawSlots::kTiling)[0] = item.tilingU;
  slot(DrawSlots::kTiling)[1] = item.tilingV;
  const Rgba t = item.tint, g = item.glowTint;
  const float k = std::max(item.emissive, 0.0f);
  auto put = [&](int at, std::initializer_list<float> v) { std::copy(v.begin(), v.end(), slot(at)); };
  put(DrawSlots::kTint, {t.r, t.g, t.b, t.a});
  put(DrawSlots::kEmission, {mat.emission.r * g.r, mat.emission.g * g.g, mat.emission.b * g.b, 0});
  put(DrawSlots::kGlow, {k * g.r, k * g.g, k * g.b, 0});
  // Slots past the chosen lights hold dark lights: the loops in the shaders have a fixed length.
  const auto& lights = plan.lights();
  using render::SceneLight;
  auto light = [&](std::int16_t i, int at, float(SceneLight::*part)[4]) {
    const float* v = i >= 0 ? lights[static_cast<std::size_t>(i)].*part : kDark;
    std::copy(v, v + 4, slot(at));
  };
  for (int s = 0; s < kPixelLights; ++s) {
    light(item.pixelLights[s], DrawSlots::kLightPosition + s, &SceneLight::position);
    light(item.pixelLights[s], DrawSlots::kLightColour + s, &SceneLight::colour);
    light(item.pixelLights[s], DrawSlots::kLightSpot + s, &SceneLight::spot);
  }
  for (int s = 0; s < kVertexLights; ++s) {
    light(item.vertexLights[s], DrawSlots::kVertexLightPosition + s, &SceneLight::position);
    light(item.vertexLights[s], DrawSlots::kVertexLightColour + s, &SceneLight::colour);
  }
  glUniform4fv(p.draw, DrawSlots::kCount, d);
  glFrontFace(item.mirrored ? GL_CCW : GL_CW);
  const GpuMesh& mesh = item.batch >= 0 ? batchMeshes_[static_cast<std::size_t>(item.batch)]
                                        : meshes_.gpu(plan.meshes(), item.mesh);
  glBindVertexArray(mesh.vao);
  glDrawElements(
      GL_TRIANGLES, static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_SHORT,
      reinterpret_cast<const void*>(static_cast<std::uintptr_t>(item.firstIndex) * sizeof(std::uint16_t)));
  ++stats_.drawCalls;
  ++stats_.drawn;
  stats_.triangles += static_cast<int>(item.indexCount / 3);
}

void Renderer::drawItems() {
  const Program* bound = nullptr;
  GLuint textures[2] = {0, 0};
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  if (plan.bake().present) {
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, bakeVolume_.id);
    glActiveTexture(GL_TEXTURE0);
  }
  bool blending = false;
  const auto& items = plan.items();
  // A software rasteriser starts on the view only once it is flushed. The first half of the
  // draws (the nearest surfaces among them) is handed over at once, to be filled while the other
  // half is sent: after the last draw only half the frame is left to fill, not nearly all of it.
  const std::size_t flushAt = std::max<std::size_t>(kNearestFirst, items.size() / 2);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const render::DrawItem& item = items[i];
    if (i == flushAt) glFlush();
    if (item.blended && !blending) {
      blending = true;
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    drawItem(item, *programOf_[i], bound, textures);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

void Renderer::drawOverlays(int width, int height, DebugLog* log) {
  if (overlays_.empty()) return;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(overlayProgram_);
  glBindVertexArray(emptyVao_);
  glActiveTexture(GL_TEXTURE0);
  for (const Overlay& o : overlays_) {
    const OverlayImage* image = o.image;
    Rgba c = image->colour;
    auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    glBindTexture(GL_TEXTURE_2D, textures_.get(image->texture, log).id);
    glUniform4f(overlayColour_, unit(c.r), unit(c.g), unit(c.b), unit(c.a));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++stats_.overlays;
    ++stats_.drawCalls;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

void Renderer::scaleUp(ViewTarget& view, GLuint framebuffer, int width, int height, GLint filter,
                       bool sharpen) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glUseProgram(sharpen ? sharpScaleUpProgram_ : scaleUpProgram_);
  if (sharpen)
    glUniform2f(sharpTexel_, 1.0f / static_cast<float>(std::max(sceneFboWidth_, 1)),
                1.0f / static_cast<float>(std::max(sceneFboHeight_, 1)));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, view.colour);
  if (view.filter != filter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    view.filter = filter;
  }
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
}

void Renderer::render(Scene& scene, int width, int height, GLuint framebuffer) {
  stats_ = {};
  // The pictures' files are read where the scene's runtime reads its files.
  textures_.readFrom(scene.runtime() ? &scene.runtime()->resources().reader() : nullptr);
  width = std::max(width, 1);
  height = std::max(height, 1);
  // Textures nobody holds any more are let go: at once for a new scene (those of the runtime
  // that ended), and now and then for those let go while a scene runs.
  if (lastScene_ != scene.serial() || frameCount_ % 600 == 0) {
    lastScene_ = scene.serial();
    textures_.trim();
  }
  const float s = fullSize ? 1.0f : picture_.renderScale;
  int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * s)));
  int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * s)));
  stats_.sceneWidth = sw;
  stats_.sceneHeight = sh;
  const bool straight =
      framebufferWithDepth == static_cast<long long>(framebuffer) && sw == width && sh == height;
  stats_.viewCopied = !straight;
  if (straight) {
    releaseSceneTargets();
  } else {
    ensureSceneTarget(sw, sh, viewOneFrameLate ? 2 : 1);
  }
  // A whole number of screen pixels per view pixel scales up crisp (and cheaper); any other
  // ratio is smoothed. Drawn rather than blitted: a software rasteriser's blit costs more.
  const bool whole = width % sw == 0 && height % sh == 0 && width / sw == height / sh;
  const bool sharpen = sharpenScaleUp && (sw != width || sh != height);
  const GLint filter = whole && !sharpen ? GL_NEAREST : GL_LINEAR;
  // Last frame's view goes up first when it was drawn for this very picture; this frame's is
  // drawn into the other target then.
  const bool late = !straight && viewOneFrameLate && waiting_.target >= 0 &&
                    waiting_.scene == scene.serial() && waiting_.framebuffer == framebuffer &&
                    waiting_.width == width && waiting_.height == height;
  int target = 0;
  if (late) {
    scaleUp(views_[waiting_.target], framebuffer, width, height, filter, sharpen);
    target = 1 - waiting_.target;
  }
  waiting_.target = -1;
  glBindFramebuffer(GL_FRAMEBUFFER, straight ? framebuffer : views_[target].fbo);
  glViewport(0, 0, sw, sh);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  // The clear colour is the fog's after the grade, so far things melt into the background.
  Vec3 f = atmosphere.fogColour;
  const float b = picture_.brightness;
  glClearColor(f.x * 0.93f * b, (f.y + 0.004f) * b, (f.z * 0.97f + 0.008f) * b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const render::CameraView camera = render::cameraView(scene, sw, sh);
  stats_.cameraFound = camera.found;
  view_ = {camera.viewProjection, camera.eye, sw, sh};
  if (camera.found && lookedAt_ != scene.serial()) {
    // A new scene's first frame draws every part once, out of view too, and then starts again:
    // a software rasteriser prepares its code for each kind of surface the first time it draws
    // one, which would otherwise cost a visible hitch when that surface first comes into view.
    lookedAt_ = scene.serial();
    const RenderStats before = stats_;
    collect(scene, true);
    ++frameCount_;
    drawItems();
    const int looked = stats_.drawCalls;
    stats_ = before;
    stats_.firstLook = looked;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  collect(scene);
  if (camera.found) {
    ++frameCount_;
    drawItems();
  }
  // Without a camera there is no view, but the overlay (a fade, a menu) still shows.

  if (late || straight) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  } else {
    scaleUp(views_[target], framebuffer, width, height, filter, sharpen);
  }
  // Shown now too when not late, so the next frame shows it again (once, as the late showing
  // begins) while it draws into the other target.
  if (viewOneFrameLate && !straight) waiting_ = {target, scene.serial(), framebuffer, width, height};
  if (drawOverlayImages) drawOverlays(width, height, logOf(scene));
  glViewport(0, 0, width, height);
}

}  // namespace ow::gl
