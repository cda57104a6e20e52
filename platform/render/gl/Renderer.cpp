#include "platform/render/gl/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/ColourTarget.h"
#include "platform/render/gl/LampGlow.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/Widgets.h"

namespace ow::gl {

namespace {

constexpr float kDark[4] = {0, 0, 0, 1};
constexpr int kFirstFlush = 4;  // draws sent before the first flush

const Material& defaultMaterial() {
  static const Material m("default");
  return m;
}

DebugLog* logOf(const Scene& scene) { return scene.runtime() ? &scene.runtime()->log() : nullptr; }

Rgba times(Rgba a, Rgba b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The camera's view: its world placement without scale, turned into "eye space".
Affine viewOf(const SceneObject& camera) {
  return Affine::trs(camera.position(), camera.rotation(), {1, 1, 1}).inverse();
}

// How much of a light reaches a point x = distance / range away (as the shader has it).
float reach(float x2) { return std::clamp(5 - 5 * x2, 0.0f, 1.0f) / (1 + 25 * x2); }

}  // namespace

Renderer::Renderer() {
  // The common program now, so that a broken driver shows at once rather than mid-game.
  program({});
  overlayProgram_ = buildProgram(fullscreenVertexSource(), overlayFragmentSource(), "overlay");
  overlayColour_ = glGetUniformLocation(overlayProgram_, "uColour");
  glUseProgram(overlayProgram_);
  glUniform1i(glGetUniformLocation(overlayProgram_, "uTexture"), 0);
  scaleUpProgram_ = buildProgram(fullscreenVertexSource(), scaleUpFragmentSource(), "scale-up");
  glUseProgram(scaleUpProgram_);
  glUniform1i(glGetUniformLocation(scaleUpProgram_, "uTexture"), 0);
  glGenVertexArrays(1, &emptyVao_);
  bgraTarget_ = bgraTexturesKnown();
}

Renderer::~Renderer() {
  batches_.clear();
  for (auto& [key, p] : programs_) glDeleteProgram(p.id);
  glDeleteProgram(overlayProgram_);
  glDeleteProgram(scaleUpProgram_);
  glDeleteVertexArrays(1, &emptyVao_);
  for (ViewTarget& v : views_) {
    if (v.fbo) glDeleteFramebuffers(1, &v.fbo);
    if (v.colour) glDeleteTextures(1, &v.colour);
  }
  if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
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
  glUseProgram(p.id);
  glUniform1i(at("uMainTex"), 0);
  if (GLint e = at("uEmissionMap"); e >= 0) glUniform1i(e, 1);
  return programs_.emplace(key, p).first->second;
}

void Renderer::setFrameUniforms(Program& p) {
  if (p.frame == frameCount_) return;
  p.frame = frameCount_;
  const FrameView& v = view_;
  glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, v.viewProjection.m.data());
  glUniform3f(p.cameraPosition, v.eye.x, v.eye.y, v.eye.z);
  glUniform1f(p.fogDensity, std::max(look.fogDensity, 0.0f));
  // Shading is done on squared colours, so the fog colour is squared too.
  glUniform3f(p.ambient, look.ambient.x, look.ambient.y, look.ambient.z);
  glUniform3f(p.fogColour, look.fogColour.x * look.fogColour.x, look.fogColour.y * look.fogColour.y,
              look.fogColour.z * look.fogColour.z);
  glUniform4f(p.screen, 1.0f / static_cast<float>(v.width), 1.0f / static_cast<float>(v.height),
              look.vignette, 0);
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

bool Renderer::opaque(const MeshRenderer& mr, DebugLog* log) {
  const Material& mat = mr.material.present() ? *mr.material : defaultMaterial();
  if (mat.colour.a * mr.colour.a < 0.999f) return false;
  return !textures_.get(mat.texture("_MainTex"), log).translucent;
}

void Renderer::addParts(Item item, const GpuMesh& mesh, const Affine& world, const Frustum& frustum,
                        Vec3 eye) {
  item.mesh = &mesh;
  item.model = Mat4::fromAffine(world);
  item.normal = normalMatrix(world);
  item.mirrored = determinant(world) < 0;
  for (const MeshChunk& chunk : mesh.chunks) {
    Item part = item;
    part.firstIndex = chunk.firstIndex;
    part.indexCount = chunk.indexCount;
    part.world = transformBounds(world, chunk.bounds);
    if (mesh.chunks.size() > 1 && !frustum.overlaps(part.world)) continue;
    // Opaque near to far, for early depth rejection; blended far to near.
    part.sortKey = part.blended ? -length(part.world.centre() - eye) : distanceToBounds(eye, part.world);
    items_.push_back(part);
  }
}

void Renderer::findDrawables(const Scene& scene) {
  // Destroying a component changes the structure, and taking it out of the list the count.
  if (drawablesScene_ == &scene && drawablesEpoch_ == scene.structureEpoch() &&
      drawablesOf_ == scene.components().size())
    return;
  drawablesScene_ = &scene;
  drawablesEpoch_ = scene.structureEpoch();
  drawablesOf_ = scene.components().size();
  drawables_.clear();
  int order = 0;
  for (Component* c : scene.components()) {
    ++order;
    Drawable d{c, dynamic_cast<const Light*>(c), nullptr, nullptr, order};
    if (!d.light) d.renderer = dynamic_cast<const MeshRenderer*>(c);
    if (!d.light && !d.renderer) d.image = dynamic_cast<const Image*>(c);
    if (d.light || d.renderer || d.image) drawables_.push_back(d);
  }
}

void Renderer::collect(Scene& scene, const Mat4& viewProjection, Vec3 eye, bool everything) {
  lights_.clear();
  items_.clear();
  overlays_.clear();
  DebugLog* log = logOf(scene);
  // Every texture the scene's materials hold, decoded together before anything needs one.
  prefetch_.clear();
  for (const auto& m : scene.materials())
    for (const auto& [property, texture] : m->textures()) prefetch_.push_back(texture);
  textures_.prefetch(prefetch_, log);
  meshes_.partMetres = partMetres;
  batches_.cellMetres = batchCellMetres;
  if (batching) {
    batches_.update(scene, meshes_, [&](const MeshRenderer& mr) { return opaque(mr, log); });
  } else {
    batches_.clear();
  }
  // A frustum of no planes holds everything.
  const Frustum frustum = everything ? Frustum{} : Frustum::fromViewProjection(viewProjection);
  findDrawables(scene);
  for (const Drawable& d : drawables_) {
    const Component* c = d.component;
    if (!c->alive() || !c->activeAndEnabled()) continue;
    if (const Light* light = d.light) {
      float k = std::max(light->intensity, 0.0f);
      Rgba col = light->colour;
      if (!(k * (col.r + col.g + col.b) > 0) || !std::isfinite(k * (col.r + col.g + col.b))) continue;
      const SceneObject& o = light->object();
      SceneLight l{};
      Vec3 forward = normalised(o.rotation().rotate({0, 0, 1}));
      l.colour[0] = col.r * k;
      l.colour[1] = col.g * k;
      l.colour[2] = col.b * k;
      l.strength = (l.colour[0] + l.colour[1] + l.colour[2]) / 3.0f;
      l.spot[3] = -2;  // no cone
      if (light->type == "directional") {
        l.position[0] = -forward.x;
        l.position[1] = -forward.y;
        l.position[2] = -forward.z;
      } else {
        l.positional = true;
        l.point = light->type != "spot";
        l.where = o.position();
        l.range = std::isfinite(light->range) ? std::max(light->range, 1e-3f) : Light{}.range;
        l.position[0] = l.where.x;
        l.position[1] = l.where.y;
        l.position[2] = l.where.z;
        l.position[3] = 1;
        l.colour[3] = 1.0f / (l.range * l.range);
        if (!l.point) {
          l.spot[0] = forward.x;
          l.spot[1] = forward.y;
          l.spot[2] = forward.z;
          float angle = std::isfinite(light->spotAngle) ? light->spotAngle : Light{}.spotAngle;
          float half = std::clamp(angle, 1.0f, 179.0f) * 0.5f * 3.14159265f / 180.0f;
          l.spot[3] = std::cos(half);
        }
      }
      lights_.push_back(l);
    } else if (const MeshRenderer* mr = d.renderer) {
      if (batches_.covers(*mr)) {
        ++stats_.batched;
        continue;
      }
      Affine objectWorld = mr->object().worldMatrix();
      Vec3 scale;
      const MeshCache::Entry& mesh = meshes_.meshFor(*mr, objectWorld, scale);
      Affine world = objectWorld * Affine::trs(mr->centre, Quat{}, scale);
      if (!frustum.overlaps(transformBounds(world, mesh.gpu.bounds))) {
        ++stats_.culled;
        continue;
      }
      Item it{};
      it.material = mr->material.present() ? mr->material.get() : &defaultMaterial();
      it.tint = times(it.material->colour, mr->colour);
      it.tilingU = mr->tiling.x;
      it.tilingV = mr->tiling.y;
      it.emissive = mr->emissive;
      it.glowTint = lampGlow(*mr);
      it.blended = !opaque(*mr, log);
      addParts(it, mesh.gpu, world, frustum, eye);
    } else if (const Image* image = d.image) {
      if (image->fullscreen && image->colour.a > 0.0f) overlays_.push_back({image->order, d.order, image});
    }
  }
  for (const Batches::Batch& b : batches_.batches()) {
    if (!b.root) continue;
    Item it{};
    it.material = b.material.present() ? b.material.get() : &defaultMaterial();
    it.tint = it.material->colour;
    it.tilingU = it.tilingV = 1;  // the merged mesh has the tiling in its texture coordinates
    it.emissive = b.emissive;
    it.glowTint = {1, 1, 1, 1};  // merged in the vertex colours
    // A batch of one cell has only the batch's bounds to be culled by.
    const Affine world = b.root->worldMatrix();
    if (!frustum.overlaps(transformBounds(world, b.mesh.bounds))) {
      ++stats_.culled;
      continue;
    }
    addParts(it, b.mesh, world, frustum, eye);
  }
  stats_.lights = static_cast<int>(lights_.size());
  stats_.batchRebuilds = batches_.rebuilds();
  for (Item& item : items_) prepare(item, log);
  order();
  // By order, then as they come in the scene.
  std::sort(overlays_.begin(), overlays_.end(), [](const Overlay& a, const Overlay& b) {
    return a.order != b.order ? a.order < b.order : a.index < b.index;
  });
}

void Renderer::chooseLights(const Bounds& where) {
  chosen_.clear();
  vertexLights_.clear();
  scores_.clear();
  order_.clear();
  for (int i = 0; i < static_cast<int>(lights_.size()); ++i) {
    const SceneLight& l = lights_[static_cast<std::size_t>(i)];
    float score = l.strength * 1e3f;  // directional lights reach everything
    if (l.positional) {
      float d = distanceToBounds(l.where, where);
      if (d >= l.range) continue;
      score = l.strength * reach(d * d / (l.range * l.range));
    }
    order_.push_back(i);
    scores_.push_back(score);
  }
  // Strongest first; the first maxLightsPerDraw are per pixel, the next point lights per vertex.
  std::vector<int>& rank = rank_;
  rank.resize(order_.size());
  for (std::size_t k = 0; k < rank.size(); ++k) rank[k] = static_cast<int>(k);
  std::sort(rank.begin(), rank.end(), [&](int a, int b) {
    return scores_[static_cast<std::size_t>(a)] > scores_[static_cast<std::size_t>(b)];
  });
  const std::size_t limit = static_cast<std::size_t>(std::clamp(maxLightsPerDraw, 0, kPixelLights));
  for (int r : rank) {
    int light = order_[static_cast<std::size_t>(r)];
    if (chosen_.size() < limit) {
      chosen_.push_back(light);
    } else if (vertexLights_.size() < static_cast<std::size_t>(kVertexLights) &&
               lights_[static_cast<std::size_t>(light)].point) {
      vertexLights_.push_back(light);
    }
  }
}

void Renderer::prepare(Item& item, DebugLog* log) {
  chooseLights(item.world);
  std::fill(std::begin(item.pixelLights), std::end(item.pixelLights), std::int16_t{-1});
  std::fill(std::begin(item.vertexLights), std::end(item.vertexLights), std::int16_t{-1});
  SceneVariant variant;
  for (std::size_t k = 0; k < chosen_.size(); ++k) {
    item.pixelLights[k] = static_cast<std::int16_t>(chosen_[k]);
    variant.anyLight = variant.anyLight || !lights_[static_cast<std::size_t>(chosen_[k])].point;
  }
  for (std::size_t k = 0; k < vertexLights_.size(); ++k)
    item.vertexLights[k] = static_cast<std::int16_t>(vertexLights_[k]);
  const Material& mat = *item.material;
  Ref<Texture> main = mat.texture("_MainTex");
  Ref<Texture> emission = mat.texture("_EmissionMap");
  // A material that glows with its own picture (posters, signs) needs no second texture read:
  // the plain program makes the picture glow. That also spares compiling the other program.
  const bool ownGlow =
      emission.get() == main.get() && mat.emission.r <= 0 && mat.emission.g <= 0 && mat.emission.b <= 0;
  variant.emissionMap = emission.present() && !ownGlow;
  item.program = &program(variant);
  item.mainTexture = textures_.get(main, log).id;
  item.emissionTexture = variant.emissionMap ? textures_.get(emission, log).id : 0;
}

void Renderer::order() {
  // Opaque near to far, for early depth rejection; blended far to near.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.blended != b.blended) return !a.blended;
    return a.sortKey < b.sortKey;
  });
  // Past the nearest few, which hide the most, opaque draws that share a program and textures
  // follow one another (in the order of the nearest of them): every change of those costs a
  // software rasteriser a copy of its whole fragment stage state.
  const auto opaqueEnd = std::find_if(items_.begin(), items_.end(), [](const Item& i) { return i.blended; });
  const auto rest = items_.begin() + std::min<std::ptrdiff_t>(kFirstFlush, opaqueEnd - items_.begin());
  groupRank_.clear();
  for (auto it = rest; it != opaqueEnd; ++it) {
    const auto key = std::make_tuple(it->program->key, it->mainTexture, it->emissionTexture);
    auto found =
        std::find_if(groupRank_.begin(), groupRank_.end(), [&](const auto& g) { return g.first == key; });
    if (found == groupRank_.end())
      found = groupRank_.insert(groupRank_.end(), {key, static_cast<int>(groupRank_.size())});
    it->group = found->second;
  }
  std::stable_sort(rest, opaqueEnd, [](const Item& a, const Item& b) { return a.group < b.group; });
}

void Renderer::drawItem(const Item& item, const Program*& bound, GLuint (&textures)[2]) {
  const Material& mat = *item.material;
  Program& p = *item.program;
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
  auto light = [&](std::int16_t i, int at, float(SceneLight::*part)[4]) {
    const float* v = i >= 0 ? lights_[static_cast<std::size_t>(i)].*part : kDark;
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
  glBindVertexArray(item.mesh->vao);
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
  bool blending = false;
  int drawn = 0;
  for (const Item& item : items_) {
    // A software rasteriser starts on the view only once it is flushed: the nearest surfaces,
    // which cover the most, are handed over first, to be filled while the rest is sent.
    if (drawn++ == kFirstFlush) glFlush();
    if (item.blended && !blending) {
      blending = true;
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    drawItem(item, bound, textures);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

void Renderer::drawOverlays(int width, int height) {
  if (overlays_.empty()) return;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(overlayProgram_);
  glBindVertexArray(emptyVao_);
  glActiveTexture(GL_TEXTURE0);
  DebugLog* log = Runtime::currentOrNull() ? &Runtime::current().log() : nullptr;
  for (const Overlay& o : overlays_) {
    const Image* image = o.image;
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

void Renderer::scaleUp(ViewTarget& view, GLuint framebuffer, int width, int height, GLint filter) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glUseProgram(scaleUpProgram_);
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
  width = std::max(width, 1);
  height = std::max(height, 1);
  // Textures nobody holds any more are let go: at once for a new scene (those of the runtime
  // that ended), and now and then for those let go while a scene runs.
  if (lastScene_ != scene.serial() || frameCount_ % 600 == 0) {
    lastScene_ = scene.serial();
    textures_.trim();
  }
  float s = std::clamp(std::isfinite(renderScale) ? renderScale : 1.0f, 0.5f, 1.0f);
  int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * s)));
  int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * s)));
  stats_.sceneWidth = sw;
  stats_.sceneHeight = sh;
  ensureSceneTarget(sw, sh, viewOneFrameLate ? 2 : 1);
  // A whole number of screen pixels per view pixel scales up crisp (and cheaper); any other
  // ratio is smoothed. Drawn rather than blitted: a software rasteriser's blit costs more.
  const bool whole = width % sw == 0 && height % sh == 0 && width / sw == height / sh;
  const GLint filter = whole ? GL_NEAREST : GL_LINEAR;
  // Last frame's view goes up first when it was drawn for this very picture; this frame's is
  // drawn into the other target then.
  const bool late = viewOneFrameLate && waiting_.target >= 0 && waiting_.scene == scene.serial() &&
                    waiting_.framebuffer == framebuffer && waiting_.width == width &&
                    waiting_.height == height;
  int target = 0;
  if (late) {
    scaleUp(views_[waiting_.target], framebuffer, width, height, filter);
    target = 1 - waiting_.target;
  }
  waiting_.target = -1;
  glBindFramebuffer(GL_FRAMEBUFFER, views_[target].fbo);
  glViewport(0, 0, sw, sh);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  // The clear colour is the fog's after the grade, so far things melt into the background.
  Vec3 f = look.fogColour;
  glClearColor(f.x * 0.93f, f.y + 0.004f, f.z * 0.97f + 0.008f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  Ref<SceneObject> cameraObject = scene.firstActiveWithTag("MainCamera");
  Mat4 viewProjection;
  Vec3 eye{};
  if (cameraObject) {
    stats_.cameraFound = true;
    const Camera* cam = cameraObject->find<Camera>();
    Camera defaults;
    if (!cam || !cam->activeAndEnabled()) cam = &defaults;
    float nearPlane = std::max(cam->nearPlane, 1e-3f);
    float farPlane = std::max(cam->farPlane, nearPlane * 2);
    float fov = std::clamp(cam->fieldOfView, 1.0f, 179.0f);
    Mat4 projection =
        Mat4::perspective(fov, static_cast<float>(sw) / static_cast<float>(sh), nearPlane, farPlane);
    viewProjection = projection * Mat4::fromAffine(viewOf(*cameraObject));
    eye = cameraObject->position();
  }
  view_ = {viewProjection, eye, sw, sh};
  if (cameraObject && lookedAt_ != scene.serial()) {
    // A new scene's first frame draws every part once, out of view too, and then starts again:
    // a software rasteriser prepares its code for each kind of surface the first time it draws
    // one, which would otherwise cost a visible hitch when that surface first comes into view.
    lookedAt_ = scene.serial();
    const RenderStats before = stats_;
    collect(scene, viewProjection, eye, true);
    ++frameCount_;
    drawItems();
    const int looked = stats_.drawCalls;
    stats_ = before;
    stats_.firstLook = looked;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  collect(scene, viewProjection, eye);
  if (cameraObject) {
    ++frameCount_;
    drawItems();
  }
  // Without a camera there is no view, but the overlay (a fade, a menu) still shows.

  if (late) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  } else {
    scaleUp(views_[target], framebuffer, width, height, filter);
  }
  // Shown now too when not late, so the next frame shows it again (once, as the late showing
  // begins) while it draws into the other target.
  if (viewOneFrameLate) waiting_ = {target, scene.serial(), framebuffer, width, height};
  if (drawOverlayImages) drawOverlays(width, height);
  glViewport(0, 0, width, height);
}

}  // namespace ow::gl
