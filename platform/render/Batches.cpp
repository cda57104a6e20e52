/*
 * Merges the meshes of eligible renderers into batches stored in their root object's space, so
 * moving the root needs no new vertices. Each update compares the renderers in the batches with
 * the values recorded when they were merged, and the first difference that matters remakes
 * everything. A rebuild collects vertices per root, material and glow, then cuts each collection
 * into cells with their own bounds. Renderers found moving under their root are remembered across
 * rebuilds and left out until another scene is given. The generation number tells holders of mesh
 * copies that theirs are out of date.
 */
#include "platform/render/Batches.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/render/LampGlow.h"
#include "platform/render/MeshRenderer.h"

namespace ow::render {

namespace {

std::uint64_t keyOf(const Referent& r) {
  // Index in the high half, generation in the low: index 3, generation 2 gives 0x300000002. The
  // same index with another generation is therefore a different key.
  return (static_cast<std::uint64_t>(r.handleIndex()) << 32) | r.handleGeneration();
}

const SceneObject& rootOf(const SceneObject& o) {
  const SceneObject* r = &o;
  while (r->parent()) r = r->parent();
  return *r;
}

// Changes when the object or any ancestor below the root is placed anew.
std::uint64_t chainStamp(const SceneObject& o) {
  // The loop stops before the root, whose own moves are covered by the batch's placement. An
  // object that is its own root gives 0.
  std::uint64_t s = 0;
  for (const SceneObject* p = &o; p->parent(); p = p->parent()) s += p->placementStamp();
  return s;
}

struct Builder {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  // One entry per three indices, so triangle i / 3 finds its centre; append must grow both
  // together.
  std::vector<Vec3> centres;  // per triangle: the centre of the part it came from
};

// Clamped before the cast, so a bright tint saturates instead of wrapping: 200 * 1.5 = 300 becomes
// 255.
std::uint8_t scaled(std::uint8_t v, float k) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(static_cast<float>(v) * k, 0.0f, 255.0f)));
}

void append(Builder& b, const MeshData& mesh, const Affine& at, const MeshRenderer& mr, Rgba glow) {
  // Normals need their own matrix to stay perpendicular under uneven scale. It can change their
  // length, hence the normalising below.
  Mat3 nm = normalMatrix(at);
  bool mirrored = determinant(at) < 0;
  auto base = static_cast<std::uint32_t>(b.vertices.size());
  // Taken by value: the library's mesh must stay as it is for other renderers.
  for (Vertex v : mesh.vertices) {
    Vec3 p = at.point({v.position[0], v.position[1], v.position[2]});
    const auto& m = nm.m;
    Vec3 n{m[0] * v.normal[0] + m[3] * v.normal[1] + m[6] * v.normal[2],
           m[1] * v.normal[0] + m[4] * v.normal[1] + m[7] * v.normal[2],
           m[2] * v.normal[0] + m[5] * v.normal[1] + m[8] * v.normal[2]};
    n = normalised(n);
    v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
    v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
    v.uv[0] *= mr.tiling.x;
    v.uv[1] *= mr.tiling.y;
    v.colour[0] = scaled(v.colour[0], mr.colour.r * glow.r);
    v.colour[1] = scaled(v.colour[1], mr.colour.g * glow.g);
    v.colour[2] = scaled(v.colour[2], mr.colour.b * glow.b);
    b.vertices.push_back(v);
  }
  // Triangles are filed into cells by the centre of the part of the mesh they belong to, so
  // cells meet along the parts' straight edges, never across a diagonal.
  for (const MeshChunk& chunk : mesh.chunks) {
    Vec3 centre = at.point(chunk.bounds.centre());
    for (std::uint32_t i = chunk.firstIndex; i + 2 < chunk.firstIndex + chunk.indexCount; i += 3) {
      std::uint32_t a = base + mesh.indices[i], c1 = base + mesh.indices[i + 1],
                    c2 = base + mesh.indices[i + 2];
      if (mirrored) std::swap(c1, c2);  // a mirror turns the winding inside out
      b.indices.insert(b.indices.end(), {a, c1, c2});
      b.centres.push_back(centre);
    }
  }
}

// Sorts the triangles into cells and makes one chunk per cell.
MeshData cut(const Builder& b, float cell) {
  struct Tri {
    std::int64_t cell;
    std::uint32_t first;
  };
  std::vector<Tri> tris;
  for (std::uint32_t i = 0; i + 2 < b.indices.size(); i += 3) {
    Vec3 c = b.centres[i / 3];
    // A grid of 8192 cells a side; a centre beyond it (or not a number) files into its edge.
    auto at = [&](float x) {
      // With 10 m cells, x = -3 gives -1 + 4096 = 4095 and x = 25 gives 4098. The range is limited
      // before the cast because converting an out-of-range float to an integer is undefined.
      const float q = std::floor(x / cell) + 4096.0f;
      return q >= 0.0f ? static_cast<std::int64_t>(std::min(q, 8191.0f)) : std::int64_t{0};
    };
    // Each axis takes 13 bits, 39 in all, so the key needs 64-bit arithmetic.
    tris.push_back({(at(c.z) * 8192 + at(c.y)) * 8192 + at(c.x), i});
  }
  // Stable, so triangles of one cell keep the order in which they were appended.
  std::stable_sort(tris.begin(), tris.end(), [](const Tri& a, const Tri& b2) { return a.cell < b2.cell; });
  // Vertices are renumbered so each batch fits 16-bit indices.
  MeshData out;
  // -1 marks a vertex not yet written out. The table serves all cells, so a vertex shared by two
  // of them is stored once.
  std::vector<std::int64_t> remap(b.vertices.size(), -1);
  std::size_t start = 0;
  for (std::size_t t = 0; t < tris.size(); ++t) {
    for (std::uint32_t k = 0; k < 3; ++k) {
      std::uint32_t src = b.indices[tris[t].first + k];
      if (remap[src] < 0) {
        remap[src] = static_cast<std::int64_t>(out.vertices.size());
        out.vertices.push_back(b.vertices[src]);
      }
      // The narrowing holds because rebuild keeps a builder to 65000 vertices and each is written
      // at most once.
      out.indices.push_back(static_cast<std::uint16_t>(remap[src]));
    }
    // Closes a chunk at the last triangle of its cell. Cells 5, 5, 7 give chunks of indices 0 to 5
    // and 6 to 8.
    if (t + 1 == tris.size() || tris[t + 1].cell != tris[t].cell) {
      MeshChunk c;
      c.firstIndex = static_cast<std::uint32_t>(start * 3);
      c.indexCount = static_cast<std::uint32_t>((t + 1 - start) * 3);
      // Starts inside out so the first vertex sets both corners. Bounds come from the vertices,
      // since a part filed by its centre may reach beyond its cell.
      c.bounds = {{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
      for (std::uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
        const Vertex& v = out.vertices[out.indices[i]];
        c.bounds.lo = {std::min(c.bounds.lo.x, v.position[0]), std::min(c.bounds.lo.y, v.position[1]),
                       std::min(c.bounds.lo.z, v.position[2])};
        c.bounds.hi = {std::max(c.bounds.hi.x, v.position[0]), std::max(c.bounds.hi.y, v.position[1]),
                       std::max(c.bounds.hi.z, v.position[2])};
      }
      out.chunks.push_back(c);
      start = t + 1;
    }
  }
  out.bounds = {{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
  for (const MeshChunk& c : out.chunks) {
    out.bounds.lo = {std::min(out.bounds.lo.x, c.bounds.lo.x), std::min(out.bounds.lo.y, c.bounds.lo.y),
                     std::min(out.bounds.lo.z, c.bounds.lo.z)};
    out.bounds.hi = {std::max(out.bounds.hi.x, c.bounds.hi.x), std::max(out.bounds.hi.y, c.bounds.hi.y),
                     std::max(out.bounds.hi.z, c.bounds.hi.z)};
  }
  return out;
}

}  // namespace

// Keeps moving_, because rebuild starts by calling this and must still leave the movers out.
void Batches::clear() {
  if (!batches_.empty()) ++generation_;
  batches_.clear();
  members_.clear();
  covered_.clear();
  epoch_ = ~0ull;  // nothing is built, whatever the scene's state
}

bool Batches::covers(const MeshRenderer& r) const { return covered_.count(keyOf(r)) != 0; }

// These values are baked into the vertices or decide the batch, so a difference can't be mended in
// place. The material is compared by address only; writes to it are checked in update.
bool Batches::changed(const Member& m, const MeshRenderer& r) const {
  return r.enabled != m.enabled || r.shape != m.shape || r.mesh != m.mesh || !(r.size == m.size) ||
         !(r.centre == m.centre) || !(r.tiling == m.tiling) || !(r.colour == m.colour) ||
         r.emissive != m.emissive || !(lampGlow(m.lamp.get()) == m.glow) || r.material.get() != m.material;
}

// The index must be below batches().size(). A second call for the same batch returns bounds and
// chunks but no vertices or indices.
MeshData Batches::takeMesh(std::size_t index) {
  MeshData& m = batches_[index].mesh;
  MeshData out;
  out.vertices = std::move(m.vertices);
  out.indices = std::move(m.indices);
  out.bounds = m.bounds;
  out.chunks = m.chunks;
  m.vertices = {};
  m.indices = {};
  return out;
}

void Batches::update(Scene& scene, MeshLibrary& meshes, const Eligible& eligible) {
  if (&scene != scene_) {
    clear();
    // The keys in it belong to the previous scene's renderers.
    moving_.clear();
    scene_ = &scene;
    epoch_ = ~0ull;
  }
  bool remake = scene.structureEpoch() != epoch_;
  // Stops at the first reason to remake, since rebuild records every member afresh. A second mover
  // in the same pass is thus batched at its new place and set apart when it next moves.
  for (Member& m : members_) {
    if (remake) break;
    MeshRenderer* r = m.renderer.get();
    if (!r || changed(m, *r)) {
      remake = true;
    } else if (chainStamp(r->object()) != m.stamp) {
      moving_.insert(keyOf(*r));  // it moves: drawn on its own from now on
      remake = true;
    } else if (r->material && r->material->writes != m.materialWrites) {
      // A new texture may be see-through, and a see-through surface must be drawn blended.
      if (!eligible(*r)) remake = true;
      // The batch refers to the material itself, so a write that leaves the renderer eligible
      // needs no new mesh. Noting the count avoids asking again until the next write.
      m.materialWrites = r->material->writes;
    }
  }
  if (remake) rebuild(scene, meshes, eligible);
}

void Batches::rebuild(Scene& scene, MeshLibrary& meshes, const Eligible& eligible) {
  clear();
  ++rebuilds_;
  // Raised here too because clear leaves it alone when there were no batches.
  ++generation_;
  using Key = std::tuple<const SceneObject*, const Material*, float>;
  std::map<Key, std::vector<Builder>> builders;
  // The map key holds bare pointers; these references are what the finished batches keep.
  std::map<Key, std::pair<Ref<SceneObject>, Ref<Material>>> owners;
  for (Component* c : scene.components()) {
    auto* mr = dynamic_cast<MeshRenderer*>(c);
    if (!mr || !mr->alive() || !mr->activeAndEnabled() || moving_.count(keyOf(*mr)) || !eligible(*mr))
      continue;
    const SceneObject& root = rootOf(mr->object());
    Affine objectWorld = mr->object().worldMatrix();
    Vec3 scale;
    const MeshLibrary::Entry& entry = meshes.meshFor(*mr, objectWorld, scale);
    // Read right to left: mesh to object, to world, to root space. Unrotated and unscaled, a root
    // at x = 100 and an object at x = 103 leave an offset of 3.
    Affine rel = root.worldMatrix().inverse() * objectWorld * Affine::trs(mr->centre, Quat{}, scale);
    Key key{&root, mr->material.get(), mr->emissive};
    auto& list = builders[key];
    // Opens another builder when the mesh would not fit: 60000 + 8000 vertices is over the limit,
    // which stays below the 65536 that 16-bit indices can reach.
    if (list.empty() || list.back().vertices.size() + entry.data.vertices.size() > 65000) list.emplace_back();
    // Too large even alone, so it is not marked as covered; the empty builder it may have opened
    // is skipped below.
    if (entry.data.vertices.size() > 65000) continue;
    const Light* lamp = lampLight(*mr);
    Rgba glow = lampGlow(lamp);
    append(list.back(), entry.data, rel, *mr, glow);
    owners[key] = {Ref<SceneObject>(const_cast<SceneObject*>(&root)), mr->material};
    Member m;
    m.renderer = Ref<MeshRenderer>(mr);
    m.stamp = chainStamp(mr->object());
    m.materialWrites = mr->material ? mr->material->writes : 0;
    m.shape = mr->shape;
    m.mesh = mr->mesh;
    m.size = mr->size;
    m.centre = mr->centre;
    m.tiling = mr->tiling;
    m.colour = mr->colour;
    m.glow = glow;
    m.lamp = Ref<Light>(const_cast<Light*>(lamp));
    m.emissive = mr->emissive;
    m.material = mr->material.get();
    m.enabled = mr->enabled;
    members_.push_back(std::move(m));
    covered_.insert(keyOf(*mr));
  }
  // Must follow clear, which resets the epoch; otherwise each update would rebuild.
  epoch_ = scene.structureEpoch();
  for (auto& [key, list] : builders)
    for (const Builder& b : list) {
      if (b.indices.empty()) continue;
      Batch batch;
      // Copied, not moved: several builders may share one key.
      batch.root = owners[key].first;
      batch.material = owners[key].second;
      batch.emissive = std::get<2>(key);
      // The lower limit keeps cut from dividing by zero or a negative cell size.
      batch.mesh = cut(b, std::max(cellMetres, 0.5f));
      batches_.push_back(std::move(batch));
    }
}

}  // namespace ow::render
