#pragma once
// What a frame draws, worked out without a graphics API: the camera's view, the scene's active
// lights, the mesh renderers and batches in view cut into their parts, the lights each part
// takes, the program each needs and the order they go in. A backend draws the items as they
// stand; tests look at them directly.
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/render/Batches.h"
#include "platform/render/Light.h"
#include "platform/render/Matrix.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/Shading.h"
#include "platform/scene/Scene.h"

namespace ow {
class BakedLight;
class MeshRenderer;
}  // namespace ow

namespace ow::render {

// A light as the shaders take it, and what choosing it needs.
struct SceneLight {
  float position[4];  // xyz, w 1 (point, spot) or 0 (directional: xyz toward it)
  float colour[4];    // rgb colour times intensity, w 1 / range^2
  float spot[4];      // xyz the way it shines, w the cosine of the cone's edge (-2: no cone)
  Vec3 where;
  float range;
  float strength;
  LightKind kind;
  int bakedGroup = -1;  // its light on what the bake covers is the bake's (0 to 2), or -1
  bool inBake = false;  // it belongs to what the bake covers (it does not travel with a train)
  bool positional() const { return kind != LightKind::Directional; }
};

// The scene's baked light as the shaders take it: where a world point lies in the volume
// (u along the object's x, v along its z, w along its y, 0 to 1 over the volume), and the live
// colour each group's light is multiplied by.
struct SceneBake {
  bool present = false;
  const BakedLight* source = nullptr;
  const SceneObject* root = nullptr;  // lit by the bake, with everything under it
  float fromWorld[3][4] = {};         // rows: u, v, w = row . (x, y, z, 1)
  float colour[3][3] = {};            // per group: the mean live colour times intensity
};

// The light a scene's Light component gives, or nothing when it gives none (black, or of no
// finite strength).
bool sceneLight(const Light& light, SceneLight& out);

// How much of a light reaches a point x = distance / range away, given x squared (as the
// shaders have it).
float lightReach(float x2);

// The scene's camera: its main camera (Scene::mainCamera), with its Camera's lens (or
// the default lens when it has none, or an inactive one).
struct CameraView {
  bool found = false;
  Mat4 viewProjection;
  Vec3 eye{};
};
CameraView cameraView(const Scene& scene, int width, int height);

// Tells whether a scene's list of components may have changed since it was last asked, so a
// list found in it is found again only then.
class ComponentsWatch {
 public:
  bool changed(const Scene& scene);

 private:
  const Scene* scene_ = nullptr;
  std::uint64_t epoch_ = 0;
  std::size_t count_ = 0;  // the scene's component count when last asked
};

// What a backend knows of the textures it holds.
class TextureFacts {
 public:
  virtual ~TextureFacts() = default;
  // Whether some of its pixels are see-through (a surface showing it is drawn blended).
  virtual bool translucent(const Ref<Texture>& texture) = 0;
  // The backend's name for it; draws of the same program and names are drawn together.
  virtual std::uint32_t name(const Ref<Texture>& texture) = 0;
};

// One part of a mesh drawn on its own.
struct DrawItem {
  // The mesh: a batch's (batch >= 0) or a library entry's.
  int batch = -1;
  std::size_t mesh = 0;
  std::uint32_t firstIndex = 0, indexCount = 0;
  const Material* material = nullptr;
  Mat4 model;
  Mat3 normal;
  Bounds world;
  Rgba tint;
  Rgba glowTint;  // the lamp's colour for a lamp's glowing tube
  float tilingU = 1, tilingV = 1, emissive = 0;
  float sortKey = 0;
  bool blended = false;
  bool mirrored = false;
  bool baked = false;  // lit by the scene's bake in place of its baked lamps
  // The lights, as indices into the plan's lights (-1 for none).
  std::int16_t pixelLights[kPixelLights];
  std::int16_t vertexLights[kVertexLights];
  SceneVariant variant;
  std::uint32_t mainTexture = 0, emissionTexture = 0;  // the backend's names
  int group = 0;                                       // draws that share a program and textures
};

class DrawPlan {
 public:
  // Works out the frame's lights and items for a view. `everything`: parts out of view too.
  void make(Scene& scene, const Mat4& viewProjection, Vec3 eye, TextureFacts& textures,
            bool everything = false);

  const std::vector<SceneLight>& lights() const { return lights_; }
  const SceneBake& bake() const { return bake_; }
  const std::vector<DrawItem>& items() const { return items_; }
  const MeshLibrary& meshes() const { return meshes_; }
  Batches& batches() { return batches_; }

  // Of the last plan made.
  struct Stats {
    int culled = 0;   // renderers and batches outside the view
    int batched = 0;  // renderers drawn within batches
  };
  const Stats& stats() const { return stats_; }

  // Lights per draw worked out per pixel, the strongest that reach the part drawn (0 to
  // kPixelLights); the next kVertexLights point lights are worked out per vertex.
  int maxLightsPerDraw = kPixelLights;
  // Large boxes are cut into parts of about this size, still renderers are merged per top-level
  // object and material and drawn in cells of batchCellMetres; each part gets its own lights.
  float partMetres = 6.0f;
  float batchCellMetres = 10.0f;
  bool batching = true;

 private:
  // The scene's lights and mesh renderers in scene order (most components are neither), found
  // again when the scene's structure changes.
  struct Drawable {
    Component* component;
    const Light* light;
    const MeshRenderer* renderer;
    const BakedLight* bake;
  };
  void findBake(float (&sums)[3]);
  bool underBake(const SceneObject* o) const;
  void findDrawables(const Scene& scene);
  // The phases of make, in order.
  void updateBatches(Scene& scene, TextureFacts& textures);
  void addLight(const Light& light, int group);
  void addRenderer(const MeshRenderer& mr, const Frustum& frustum, Vec3 eye, TextureFacts& textures);
  void addBatches(const Frustum& frustum, Vec3 eye);
  void shareBakedColours(const float (&bakedStrength)[3]);
  bool opaque(const MeshRenderer& mr, TextureFacts& textures) const;
  void addParts(DrawItem item, const MeshData& mesh, const Affine& world, const Frustum& frustum, Vec3 eye);
  void chooseLights(const Bounds& where, bool baked);
  void prepare(DrawItem& item, TextureFacts& textures);
  void order();

  MeshLibrary meshes_;
  Batches batches_;
  std::vector<SceneLight> lights_;
  SceneBake bake_;
  std::vector<DrawItem> items_;
  std::vector<Drawable> drawables_;
  ComponentsWatch drawablesFound_;
  std::vector<int> chosen_, vertexLights_, candidates_, rank_;
  std::vector<float> scores_;
  std::vector<std::pair<std::tuple<int, std::uint32_t, std::uint32_t>, int>> groupRank_;
  Stats stats_;
};

}  // namespace ow::render
