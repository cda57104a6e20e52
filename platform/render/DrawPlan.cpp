#include "platform/render/DrawPlan.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "platform/render/BakedLight.h"
#include "platform/render/Camera.h"
#include "platform/render/LampGlow.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Runtime.h"

namespace ow::render {

namespace {

// Items keep a raw pointer to this material, so it is a static that outlives the call and has one
// address for all of them.
const Material& defaultMaterial() {
  static const Material m("default");
  return m;
}

Rgba times(Rgba a, Rgba b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The camera's view: its world placement without scale, turned into "eye space".
Affine viewOf(const SceneObject& camera) {
  // The scale is set to one because a scaled camera object would otherwise stretch or shrink
  // everything it sees.
  return Affine::trs(camera.position(), camera.rotation(), {1, 1, 1}).inverse();
}

}  // namespace

// The divisor gives the falloff, and the clamped factor brings it down to exactly zero at the
// range. The factor stays 1 until x2 passes 0.8: half way out x2 is 0.25 and the result 1 / 7.25 =
// 0.138, at x2 = 0.9 it is 0.5 / 23.5 = 0.021, at x2 = 1 it is 0.
float lightReach(float x2) { return std::clamp(5 - 5 * x2, 0.0f, 1.0f) / (1 + 25 * x2); }

bool sceneLight(const Light& light, SceneLight& l) {
  float k = std::max(light.intensity, 0.0f);
  Rgba col = light.colour;
  if (!(k * (col.r + col.g + col.b) > 0) || !std::isfinite(k * (col.r + col.g + col.b))) return false;
  const SceneObject& o = light.object();
  l = {};
  l.kind = light.kind();
  Vec3 forward = normalised(o.rotation().rotate({0, 0, 1}));
  l.colour[0] = col.r * k;
  l.colour[1] = col.g * k;
  l.colour[2] = col.b * k;
  l.strength = (l.colour[0] + l.colour[1] + l.colour[2]) / 3.0f;
  l.spot[3] = -2;  // no cone
  if (l.kind == LightKind::Directional) {
    l.position[0] = -forward.x;
    l.position[1] = -forward.y;
    l.position[2] = -forward.z;
    return true;
  }
  l.where = o.position();
  l.range = std::isfinite(light.range) ? std::max(light.range, 1e-3f) : Light{}.range;
  l.position[0] = l.where.x;
  l.position[1] = l.where.y;
  l.position[2] = l.where.z;
  l.position[3] = 1;
  l.colour[3] = 1.0f / (l.range * l.range);
  if (l.kind == LightKind::Spot) {
    l.spot[0] = forward.x;
    l.spot[1] = forward.y;
    l.spot[2] = forward.z;
    float angle = std::isfinite(light.spotAngle) ? light.spotAngle : Light{}.spotAngle;
    float half = std::clamp(angle, 1.0f, 179.0f) * 0.5f * std::numbers::pi_v<float> / 180.0f;
    l.spot[3] = std::cos(half);
  }
  return true;
}

CameraView cameraView(const Scene& scene, int width, int height) {
  CameraView view;
  Ref<SceneObject> cameraObject = scene.mainCamera();
  if (!cameraObject) return view;
  view.found = true;
  const Camera* cam = cameraObject->find<Camera>();
  Camera defaults;
  if (!cam || !cam->activeAndEnabled()) cam = &defaults;
  // The projection divides by far minus near, so near is kept above zero and far at least twice
  // near. A near of 0.05 with a far of 0.01 gives a far of 0.1.
  float nearPlane = std::max(cam->nearPlane, 1e-3f);
  float farPlane = std::max(cam->farPlane, nearPlane * 2);
  float fov = std::clamp(cam->fieldOfView, 1.0f, 179.0f);
  Mat4 projection =
      Mat4::perspective(fov, static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1)),
                        nearPlane, farPlane);
  // Points are multiplied from the right, so the view applies first and the projection second.
  view.viewProjection = projection * Mat4::fromAffine(viewOf(*cameraObject));
  view.eye = cameraObject->position();
  return view;
}

// The material's and the renderer's alpha count together, with a little slack for rounding: 1
// times 0.9995 is still opaque. The batches are handed this same test, so both paths agree on what
// is blended.
bool DrawPlan::opaque(const MeshRenderer& mr, TextureFacts& textures) const {
  const Material& mat = mr.material.present() ? *mr.material : defaultMaterial();
  if (mat.colour.a * mr.colour.a < 0.999f) return false;
  return !textures.translucent(mat.texture("_MainTex"));
}

// A true answer also records the new state, so the caller must rebuild its list at once; asking
// again gives false. The first call answers true because scene_ starts null.
bool ComponentsWatch::changed(const Scene& scene) {
  // Destroying a component changes the structure, and taking it out of the list the count.
  if (scene_ == &scene && epoch_ == scene.structureEpoch() && count_ == scene.components().size())
    return false;
  scene_ = &scene;
  epoch_ = scene.structureEpoch();
  count_ = scene.components().size();
  return true;
}

void DrawPlan::findDrawables(const Scene& scene) {
  if (!drawablesFound_.changed(scene)) return;
  drawables_.clear();
  for (Component* c : scene.components()) {
    Drawable d{c, dynamic_cast<const Light*>(c), nullptr, nullptr};
    if (!d.light) d.renderer = dynamic_cast<const MeshRenderer*>(c);
    if (!d.light && !d.renderer) d.bake = dynamic_cast<const BakedLight*>(c);
    if (d.light || d.renderer || d.bake) drawables_.push_back(d);
  }
}

void DrawPlan::addParts(DrawItem item, const MeshData& mesh, const Affine& world, const Frustum& frustum,
                        Vec3 eye) {
  item.model = Mat4::fromAffine(world);
  item.normal = normalMatrix(world);
  // A negative determinant means the placement mirrors the mesh, which reverses the winding of its
  // triangles.
  item.mirrored = determinant(world) < 0;
  for (const MeshChunk& chunk : mesh.chunks) {
    DrawItem part = item;
    part.firstIndex = chunk.firstIndex;
    part.indexCount = chunk.indexCount;
    part.world = transformBounds(world, chunk.bounds);
    // A mesh of a single chunk was already tested by the caller with the whole mesh's bounds.
    if (mesh.chunks.size() > 1 && !frustum.overlaps(part.world)) continue;
    // Opaque near to far, for early depth rejection; blended far to near.
    part.sortKey = part.blended ? -length(part.world.centre() - eye) : distanceToBounds(eye, part.world);
    items_.push_back(part);
  }
}

void DrawPlan::make(Scene& scene, const Mat4& viewProjection, Vec3 eye, TextureFacts& textures,
                    bool everything) {
  lights_.clear();
  items_.clear();
  stats_ = {};
  meshes_.partMetres = partMetres;
  meshes_.resources = scene.runtime() ? &scene.runtime()->resources() : nullptr;
  batches_.cellMetres = batchCellMetres;
  // A frustum of no planes holds everything.
  const Frustum frustum = everything ? Frustum{} : Frustum::fromViewProjection(viewProjection);
  findDrawables(scene);
  float bakedStrength[3] = {0, 0, 0};
  findBake(bakedStrength);
  updateBatches(scene, textures);
  for (const Drawable& d : drawables_) {
    if (!d.component->alive()) continue;
    const int group = bake_.present && d.light ? d.light->bakedGroup : -1;
    if (group >= 0 && group < 3) bakedStrength[group] += std::max(d.light->intensity, 0.0f);
    if (!d.component->activeAndEnabled()) continue;
    if (d.light)
      addLight(*d.light, group);
    else if (d.renderer)
      addRenderer(*d.renderer, frustum, eye, textures);
  }
  addBatches(frustum, eye);
  shareBakedColours(bakedStrength);
  for (DrawItem& item : items_) prepare(item, textures);
  order();
}

void DrawPlan::updateBatches(Scene& scene, TextureFacts& textures) {
  if (!batching) {
    batches_.clear();
    return;
  }
  // A batch is lit one way throughout: the figures the bake does not light stay out of them.
  batches_.update(scene, meshes_, [&](const MeshRenderer& mr) {
    return opaque(mr, textures) && (mr.mesh.empty() || !underBake(&mr.object()));
  });
}

void DrawPlan::addLight(const Light& light, int group) {
  SceneLight l;
  if (!sceneLight(light, l)) return;
  l.inBake = underBake(&light.object());
  if (group >= 0 && group < 3) {
    l.bakedGroup = group;
    for (int k = 0; k < 3; ++k) bake_.colour[group][k] += l.colour[k];
  }
  lights_.push_back(l);
}

void DrawPlan::addRenderer(const MeshRenderer& mr, const Frustum& frustum, Vec3 eye, TextureFacts& textures) {
  if (batches_.covers(mr)) {
    ++stats_.batched;
    return;
  }
  Affine objectWorld = mr.object().worldMatrix();
  Vec3 scale;
  const MeshLibrary::Entry& mesh = meshes_.meshFor(mr, objectWorld, scale);
  Affine world = objectWorld * Affine::trs(mr.centre, Quat{}, scale);
  if (!frustum.overlaps(transformBounds(world, mesh.data.bounds))) {
    ++stats_.culled;
    return;
  }
  DrawItem it{};
  it.mesh = mesh.index;
  it.batch = -1;
  it.material = mr.material.present() ? mr.material.get() : &defaultMaterial();
  it.tint = times(it.material->colour, mr.colour);
  it.tilingU = mr.tiling.x;
  it.tilingV = mr.tiling.y;
  it.emissive = mr.emissive;
  it.glowTint = lampGlow(mr);
  it.blended = !opaque(mr, textures);
  // Figures (meshes from files) take the lamps live: they move, turn and grow, and their
  // shapes want the light's direction, which the bake does not keep.
  it.baked = mr.mesh.empty() && underBake(&mr.object());
  addParts(it, mesh.data, world, frustum, eye);
}

void DrawPlan::addBatches(const Frustum& frustum, Vec3 eye) {
  const auto& batches = batches_.batches();
  for (std::size_t i = 0; i < batches.size(); ++i) {
    const Batches::Batch& b = batches[i];
    if (!b.root) continue;
    DrawItem it{};
    it.batch = static_cast<int>(i);
    it.material = b.material.present() ? b.material.get() : &defaultMaterial();
    it.tint = it.material->colour;
    it.tilingU = it.tilingV = 1;  // the merged mesh has the tiling in its texture coordinates
    it.emissive = b.emissive;
    it.glowTint = {1, 1, 1, 1};  // merged in the vertex colours
    it.baked = underBake(b.root.get());
    // A batch of one cell has only the batch's bounds to be culled by.
    const Affine world = b.root->worldMatrix();
    if (!frustum.overlaps(transformBounds(world, b.mesh.bounds))) {
      ++stats_.culled;
      continue;
    }
    addParts(it, b.mesh, world, frustum, eye);
  }
}

// Each group's colour: its lamps' live light over all the light baked for it, so a group with
// half its lamps off gives half its light.
void DrawPlan::shareBakedColours(const float (&bakedStrength)[3]) {
  for (int g = 0; g < 3; ++g)
    for (int k = 0; k < 3; ++k)
      bake_.colour[g][k] = bakedStrength[g] > 0 ? bake_.colour[g][k] / bakedStrength[g] : 0.0f;
}

void DrawPlan::findBake(float (&sums)[3]) {
  bake_ = {};
  for (int g = 0; g < 3; ++g) sums[g] = 0;
  for (const Drawable& d : drawables_) {
    const BakedLight* b = d.bake;
    if (!b || !b->alive() || !b->activeAndEnabled() || !b->volume.present()) continue;
    const Vec3 size = b->size;
    if (!(size.x > 0 && size.y > 0 && size.z > 0) || b->layers < 1) continue;
    bake_.present = true;
    bake_.source = b;
    bake_.root = &b->object();
    // World to the object's space, then to the volume's unit cube: u from x, v from z, w from y.
    const Affine toLocal = b->object().worldMatrix().inverse();
    const int axis[3] = {0, 2, 1};
    const float lo[3] = {b->origin.x, b->origin.y, b->origin.z};
    const float extent[3] = {size.x, size.y, size.z};
    for (int r = 0; r < 3; ++r) {
      const int a = axis[r];
      const float t[3] = {toLocal.t.x, toLocal.t.y, toLocal.t.z};
      for (int c = 0; c < 3; ++c) bake_.fromWorld[r][c] = toLocal.m[a][c] / extent[a];
      bake_.fromWorld[r][3] = (t[a] - lo[a]) / extent[a];
    }
    return;
  }
}

bool DrawPlan::underBake(const SceneObject* o) const {
  if (!bake_.present) return false;
  for (; o; o = o->parent())
    if (o == bake_.root) return true;
  return false;
}

void DrawPlan::chooseLights(const Bounds& where, bool baked) {
  chosen_.clear();
  vertexLights_.clear();
  scores_.clear();
  candidates_.clear();
  for (int i = 0; i < static_cast<int>(lights_.size()); ++i) {
    const SceneLight& l = lights_[static_cast<std::size_t>(i)];
    if (baked && l.bakedGroup >= 0) continue;  // the bake holds its light here
    float score = l.strength * 1e3f;           // directional lights reach everything
    if (l.positional()) {
      float d = distanceToBounds(l.where, where);
      if (d >= l.range) continue;
      score = l.strength * lightReach(d * d / (l.range * l.range));
    }
    candidates_.push_back(i);
    scores_.push_back(score);
  }
  // Strongest first; the first maxLightsPerDraw are per pixel, the next point lights per vertex.
  std::vector<int>& rank = rank_;
  rank.resize(candidates_.size());
  for (std::size_t k = 0; k < rank.size(); ++k) rank[k] = static_cast<int>(k);
  std::sort(rank.begin(), rank.end(), [&](int a, int b) {
    return scores_[static_cast<std::size_t>(a)] > scores_[static_cast<std::size_t>(b)];
  });
  const std::size_t limit = static_cast<std::size_t>(std::clamp(maxLightsPerDraw, 0, kPixelLights));
  for (int r : rank) {
    int light = candidates_[static_cast<std::size_t>(r)];
    // What the bake covers takes light from elsewhere (a passing train's lamps) per vertex only:
    // a soft spill, where a part lit per pixel would pay for the bake and the lamp at once.
    const bool pixel = !baked || lights_[static_cast<std::size_t>(light)].inBake;
    if (pixel && chosen_.size() < limit) {
      chosen_.push_back(light);
    } else if (vertexLights_.size() < static_cast<std::size_t>(kVertexLights) &&
               lights_[static_cast<std::size_t>(light)].kind == LightKind::Point) {
      vertexLights_.push_back(light);
    }
  }
}

void DrawPlan::prepare(DrawItem& item, TextureFacts& textures) {
  chooseLights(item.world, item.baked);
  std::fill(std::begin(item.pixelLights), std::end(item.pixelLights), std::int16_t{-1});
  std::fill(std::begin(item.vertexLights), std::end(item.vertexLights), std::int16_t{-1});
  SceneVariant variant;
  variant.baked = item.baked;
  variant.pixelLit = !chosen_.empty();
  for (std::size_t k = 0; k < chosen_.size(); ++k) {
    item.pixelLights[k] = static_cast<std::int16_t>(chosen_[k]);
    variant.anyLight =
        variant.anyLight || lights_[static_cast<std::size_t>(chosen_[k])].kind != LightKind::Point;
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
  item.variant = variant;
  item.mainTexture = textures.name(main);
  item.emissionTexture = variant.emissionMap ? textures.name(emission) : 0;
}

void DrawPlan::order() {
  // Opaque near to far, for early depth rejection; blended far to near.
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.blended != b.blended) return !a.blended;
    return a.sortKey < b.sortKey;
  });
  // Past the nearest few, which hide the most, opaque draws that share a program and textures
  // follow one another (in the order of the nearest of them): every change of those costs a
  // software rasteriser a copy of its whole fragment stage state.
  const auto opaqueEnd =
      std::find_if(items_.begin(), items_.end(), [](const DrawItem& i) { return i.blended; });
  const auto rest = items_.begin() + std::min<std::ptrdiff_t>(kNearestFirst, opaqueEnd - items_.begin());
  groupRank_.clear();
  for (auto it = rest; it != opaqueEnd; ++it) {
    const auto key = std::make_tuple(it->variant.key(), it->mainTexture, it->emissionTexture);
    auto found =
        std::find_if(groupRank_.begin(), groupRank_.end(), [&](const auto& g) { return g.first == key; });
    if (found == groupRank_.end())
      found = groupRank_.insert(groupRank_.end(), {key, static_cast<int>(groupRank_.size())});
    it->group = found->second;
  }
  std::stable_sort(rest, opaqueEnd, [](const DrawItem& a, const DrawItem& b) { return a.group < b.group; });
}

}  // namespace ow::render
