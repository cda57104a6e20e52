#include "platform/render/gl/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/Widgets.h"

namespace ow::gl {

namespace {

const Material& defaultMaterial() {
  static const Material m("default");
  return m;
}

DebugLog* logOf(const Scene& scene) { return scene.runtime() ? &scene.runtime()->log() : nullptr; }

Rgba times(Rgba a, Rgba b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The camera's view: its world placement without scale, turned into "eye space".
Affine viewOf(const SceneObject& camera) { return Affine::trs(camera.position(), camera.rotation(), {1, 1, 1}).inverse(); }

}  // namespace

Renderer::Renderer() {
  programs_[0] = makeProgram(false);
  programs_[1] = makeProgram(true);
  overlayProgram_ = buildProgram(overlayVertexSource(), overlayFragmentSource(), "overlay");
  overlayRect_ = glGetUniformLocation(overlayProgram_, "uRect");
  overlayColour_ = glGetUniformLocation(overlayProgram_, "uColour");
  overlayTexture_ = glGetUniformLocation(overlayProgram_, "uTexture");
  glGenVertexArrays(1, &emptyVao_);
}

Renderer::~Renderer() {
  for (auto& [name, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& p : programs_) glDeleteProgram(p.id);
  glDeleteProgram(overlayProgram_);
  glDeleteVertexArrays(1, &emptyVao_);
  if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
  if (sceneColour_) glDeleteRenderbuffers(1, &sceneColour_);
  if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
}

Renderer::Program Renderer::makeProgram(bool emissionMap) {
  Program p;
  std::string fsrc = sceneFragmentSource(emissionMap);
  if (const char* alt = std::getenv("OW_EXP_FS")) {  // EXPERIMENT
    std::ifstream in(alt);
    std::stringstream ss;
    ss << in.rdbuf();
    fsrc = ss.str();
    if (emissionMap) fsrc.insert(fsrc.find('\n') + 1, "#define EMISSION_MAP 1\n");
  }
  p.id = buildProgram(sceneVertexSource(), fsrc, emissionMap ? "glowing scene" : "scene");
  auto at = [&](const char* n) { return glGetUniformLocation(p.id, n); };
  p.model = at("uModel");
  p.normalMatrix = at("uNormalMatrix");
  p.viewProjection = at("uViewProjection");
  p.tiling = at("uTiling");
  p.tint = at("uTint");
  p.emission = at("uEmission");
  p.lightCount = at("uLightCount");
  p.lightPosition = at("uLightPosition");
  p.lightColour = at("uLightColour");
  p.lightSpot = at("uLightSpot");
  p.cameraPosition = at("uCameraPosition");
  p.ambient = at("uAmbient");
  p.fog = at("uFog");
  p.screen = at("uScreen");
  p.mainTex = at("uMainTex");
  p.emissionMap = at("uEmissionMap");
  glUseProgram(p.id);
  glUniform1i(p.mainTex, 0);
  if (p.emissionMap >= 0) glUniform1i(p.emissionMap, 1);
  return p;
}

Renderer::GpuMesh Renderer::upload(const MeshData& data) {
  GpuMesh m;
  m.count = static_cast<GLsizei>(data.indices.size());
  m.bounds = data.bounds;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &m.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  auto offset = [](std::size_t o) { return reinterpret_cast<const void*>(o); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), offset(offsetof(Vertex, colour)));
  glBindVertexArray(0);
  return m;
}

const Renderer::GpuMesh& Renderer::meshFor(const MeshRenderer& mr, Vec3& scale) {
  scale = mr.size;
  std::string key = mr.shape;
  float capsuleHeight = 2;
  if (mr.shape == "capsule") {
    // A capsule keeps round ends: its mesh is made for the height-to-width ratio it is drawn at.
    float width = std::max({std::fabs(mr.size.x), std::fabs(mr.size.z), 1e-4f});
    capsuleHeight = std::clamp(std::round(std::fabs(mr.size.y) / width * 10.0f) / 10.0f, 1.0f, 20.0f);
    key += ":" + std::to_string(static_cast<int>(capsuleHeight * 10));
    scale.y = mr.size.y / capsuleHeight;
  }
  if (auto it = meshes_.find(key); it != meshes_.end()) return it->second;
  if (!knownShape(mr.shape) && !warnedShapes_[mr.shape]) {
    warnedShapes_[mr.shape] = true;
    if (auto* rt = Runtime::currentOrNull())
      rt->log().warning("Unknown mesh shape \"" + mr.shape + "\"; drawing a box");
  }
  return meshes_.emplace(key, upload(shapeMesh(mr.shape, capsuleHeight))).first->second;
}

void Renderer::ensureSceneTarget(int width, int height) {
  if (sceneFbo_ && sceneFboWidth_ == width && sceneFboHeight_ == height) return;
  if (!sceneFbo_) {
    glGenFramebuffers(1, &sceneFbo_);
    glGenRenderbuffers(1, &sceneColour_);
    glGenRenderbuffers(1, &sceneDepth_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, sceneColour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  sceneFboWidth_ = width;
  sceneFboHeight_ = height;
}

void Renderer::collect(Scene& scene, const Mat4& viewProjection, Vec3 eye) {
  lights_.clear();
  items_.clear();
  overlays_.clear();
  Frustum frustum = Frustum::fromViewProjection(viewProjection);
  int order = 0;
  for (Component* c : scene.components()) {
    ++order;
    if (!c->alive() || !c->activeAndEnabled()) continue;
    if (auto* light = dynamic_cast<const Light*>(c)) {
      float k = std::max(light->intensity, 0.0f);
      Rgba col = light->colour;
      if (k * (col.r + col.g + col.b) <= 0) continue;
      const SceneObject& o = light->object();
      SceneLight l{};
      Vec3 forward = normalised(o.rotation().rotate({0, 0, 1}));
      l.colour[0] = col.r * k;
      l.colour[1] = col.g * k;
      l.colour[2] = col.b * k;
      l.strength = (l.colour[0] + l.colour[1] + l.colour[2]) / 3.0f;
      l.spot[3] = -2;  // no cone
      if (light->type == "directional") {
        l.positional = false;
        l.position[0] = -forward.x;
        l.position[1] = -forward.y;
        l.position[2] = -forward.z;
        l.position[3] = 0;
        l.colour[3] = 0;
      } else {
        l.positional = true;
        l.where = o.position();
        l.range = std::max(light->range, 1e-3f);
        l.position[0] = l.where.x;
        l.position[1] = l.where.y;
        l.position[2] = l.where.z;
        l.position[3] = 1;
        l.colour[3] = 1.0f / (l.range * l.range);
        if (light->type == "spot") {
          l.spot[0] = forward.x;
          l.spot[1] = forward.y;
          l.spot[2] = forward.z;
          float half = std::clamp(light->spotAngle, 1.0f, 179.0f) * 0.5f * 3.14159265f / 180.0f;
          l.spot[3] = std::cos(half);
        }
      }
      lights_.push_back(l);
    } else if (auto* mr = dynamic_cast<const MeshRenderer*>(c)) {
      Vec3 scale;
      const GpuMesh& mesh = meshFor(*mr, scale);
      Affine world = mr->object().worldMatrix() * Affine::trs(mr->centre, Quat{}, scale);
      Item it{};
      it.renderer = mr;
      it.mesh = &mesh;
      it.world = transformBounds(world, mesh.bounds);
      if (!frustum.overlaps(it.world)) {
        ++stats_.culled;
        continue;
      }
      it.material = mr->material.present() ? mr->material.get() : &defaultMaterial();
      it.model = Mat4::fromAffine(world);
      it.normal = normalMatrix(world);
      it.mirrored = determinant(world) < 0;
      it.distance = distanceToBounds(eye, it.world);
      Rgba tint = times(it.material->colour, mr->colour);
      const GpuTexture& main = textures_.get(it.material->texture("_MainTex"), logOf(scene));
      it.blended = tint.a < 0.999f || main.translucent;
      if (it.blended) {
        it.sortKey = -length(it.world.centre() - eye);  // far to near
      } else {
        // Near to far in coarse bands (for early depth rejection), each band by material.
        float band = std::floor(std::log2(1.0f + it.distance));
        it.sortKey = band * 1e6f + static_cast<float>(it.material->handleIndex() % 100000) + it.distance * 1e-3f;
      }
      items_.push_back(it);
    } else if (auto* image = dynamic_cast<const Image*>(c)) {
      if (image->fullscreen && image->colour.a > 0.0f) overlays_.emplace_back(image->order * 100000 + order, image);
    }
  }
  stats_.lights = static_cast<int>(lights_.size());
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.blended != b.blended) return !a.blended;
    return a.sortKey < b.sortKey;
  });
  std::stable_sort(overlays_.begin(), overlays_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

void Renderer::drawItem(const Item& item, const Program*& bound) {
  const Material& mat = *item.material;
  Ref<Texture> emissionRef = mat.texture("_EmissionMap");
  DebugLog* log = Runtime::currentOrNull() ? &Runtime::current().log() : nullptr;
  const GpuTexture& main = textures_.get(mat.texture("_MainTex"), log);
  const Program& p = programs_[emissionRef.present() ? 1 : 0];
  if (bound != &p) {
    glUseProgram(p.id);
    bound = &p;
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, main.id);
  if (emissionRef.present()) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, textures_.get(emissionRef, log).id);
  }
  const MeshRenderer& mr = *item.renderer;
  Rgba tint = times(mat.colour, mr.colour);
  glUniformMatrix4fv(p.model, 1, GL_FALSE, item.model.m.data());
  glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, item.normal.m.data());
  glUniform2f(p.tiling, mr.tiling.x, mr.tiling.y);
  glUniform4f(p.tint, tint.r, tint.g, tint.b, tint.a);
  glUniform4f(p.emission, mat.emission.r, mat.emission.g, mat.emission.b, std::max(mr.emissive, 0.0f));

  // The lights that reach this object, strongest first, at most kMaxLights.
  chosen_.clear();
  for (int i = 0; i < static_cast<int>(lights_.size()); ++i) {
    const SceneLight& l = lights_[static_cast<std::size_t>(i)];
    if (l.positional && distanceToBounds(l.where, item.world) >= l.range) continue;
    chosen_.push_back(i);
  }
  const int limit = std::clamp(maxLightsPerDraw, 0, kMaxLights);
  if (chosen_.size() > static_cast<std::size_t>(limit)) {
    auto score = [&](int i) {
      const SceneLight& l = lights_[static_cast<std::size_t>(i)];
      if (!l.positional) return l.strength * 1e3f;
      float d = distanceToBounds(l.where, item.world) / l.range;
      return l.strength * (1 - d * d);
    };
    std::partial_sort(chosen_.begin(), chosen_.begin() + limit, chosen_.end(),
                      [&](int a, int b) { return score(a) > score(b); });
    chosen_.resize(static_cast<std::size_t>(limit));
  }
  float pos[kMaxLights * 4], col[kMaxLights * 4], spot[kMaxLights * 4];
  int n = static_cast<int>(chosen_.size());
  for (int k = 0; k < n; ++k) {
    const SceneLight& l = lights_[static_cast<std::size_t>(chosen_[static_cast<std::size_t>(k)])];
    std::copy(l.position, l.position + 4, pos + k * 4);
    std::copy(l.colour, l.colour + 4, col + k * 4);
    std::copy(l.spot, l.spot + 4, spot + k * 4);
  }
  glUniform1i(p.lightCount, n);
  if (n > 0) {
    glUniform4fv(p.lightPosition, n, pos);
    glUniform4fv(p.lightColour, n, col);
    glUniform4fv(p.lightSpot, n, spot);
  }
  glFrontFace(item.mirrored ? GL_CCW : GL_CW);
  glBindVertexArray(item.mesh->vao);
  glDrawElements(GL_TRIANGLES, item.mesh->count, GL_UNSIGNED_SHORT, nullptr);
  ++stats_.drawCalls;
  ++stats_.drawn;
}

void Renderer::drawItems(const Mat4& viewProjection, Vec3 eye, int width, int height) {
  for (const Program& p : programs_) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, viewProjection.m.data());
    glUniform3f(p.cameraPosition, eye.x, eye.y, eye.z);
    // Shading is done on squared colours, so the fog and ambient colours are squared too.
    glUniform3f(p.ambient, look.ambient.x, look.ambient.y, look.ambient.z);
    glUniform4f(p.fog, look.fogColour.x * look.fogColour.x, look.fogColour.y * look.fogColour.y,
                look.fogColour.z * look.fogColour.z, look.fogDensity);
    glUniform4f(p.screen, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height), look.vignette, 0);
  }
  const Program* bound = nullptr;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  bool blending = false;
  if (std::getenv("OW_EXP_OVERDRAW")) {  // EXPERIMENT
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    blending = true;
  }
  for (const Item& item : items_) {
    if (item.blended && !blending) {
      blending = true;
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    drawItem(item, bound);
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
  glUniform1i(overlayTexture_, 0);
  glUniform4f(overlayRect_, -1, -1, 1, 1);
  glBindVertexArray(emptyVao_);
  glActiveTexture(GL_TEXTURE0);
  DebugLog* log = Runtime::currentOrNull() ? &Runtime::current().log() : nullptr;
  for (const auto& [key, image] : overlays_) {
    Rgba c = image->colour;
    glBindTexture(GL_TEXTURE_2D, textures_.get(image->texture, log).id);
    glUniform4f(overlayColour_, std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
                std::clamp(c.a, 0.0f, 1.0f));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++stats_.overlays;
    ++stats_.drawCalls;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

void Renderer::render(Scene& scene, int width, int height, GLuint framebuffer) {
  stats_ = {};
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (lastScene_ != &scene) {
    lastScene_ = &scene;
    textures_.trim();
  }
  float s = std::clamp(std::isfinite(renderScale) ? renderScale : 1.0f, 0.5f, 1.0f);
  int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * s)));
  int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * s)));
  bool scaled = sw != width || sh != height;
  stats_.sceneWidth = sw;
  stats_.sceneHeight = sh;
  if (scaled) {
    ensureSceneTarget(sw, sh);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  }
  glViewport(0, 0, sw, sh);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  // The clear colour is the fog's, after the grade, so far things melt into the background.
  Vec3 f = look.fogColour;
  glClearColor(f.x * 0.93f, f.y + 0.004f, f.z * 0.97f + 0.008f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  Ref<SceneObject> cameraObject = scene.firstActiveWithTag("MainCamera");
  if (cameraObject) {
    stats_.cameraFound = true;
    const Camera* cam = cameraObject->find<Camera>();
    Camera defaults;
    if (!cam || !cam->activeAndEnabled()) cam = &defaults;
    float nearPlane = std::max(cam->nearPlane, 1e-3f);
    float farPlane = std::max(cam->farPlane, nearPlane * 2);
    float fov = std::clamp(cam->fieldOfView, 1.0f, 179.0f);
    Mat4 projection = Mat4::perspective(fov, static_cast<float>(sw) / static_cast<float>(sh), nearPlane, farPlane);
    Mat4 viewProjection = projection * Mat4::fromAffine(viewOf(*cameraObject));
    Vec3 eye = cameraObject->position();
    collect(scene, viewProjection, eye);
    drawItems(viewProjection, eye, sw, sh);
  } else {
    // Without a camera there is no view, but the overlay (a fade, a menu) still shows.
    items_.clear();
    Mat4 none;
    collect(scene, none, {});
    items_.clear();
  }

  if (scaled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  }
  if (drawOverlayImages) drawOverlays(width, height);
  glViewport(0, 0, width, height);
}

}  // namespace ow::gl
