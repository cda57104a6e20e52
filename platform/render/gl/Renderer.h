#pragma once
// The GLES 3.0 renderer: draws a scene as its main camera (Scene::mainCamera) sees it, lit by
// the scene's active lights, with fog, a dim grade and a vignette in the one lit pass, then the
// fullscreen overlay images (the fade) on top.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/render/DrawPlan.h"
#include "platform/render/gl/GlHeaders.h"
#include "platform/render/gl/MeshCache.h"
#include "platform/render/gl/Shaders.h"
#include "platform/render/gl/TextureCache.h"
#include "platform/scene/Scene.h"
#include "platform/settings/Settings.h"

namespace ow {
class OverlayImage;
}  // namespace ow

namespace ow::gl {

struct RenderStats {
  int drawn = 0;                    // parts of meshes drawn (a batch cell or a renderer's part)
  int culled = 0;                   // renderers and batches outside the view
  int batched = 0;                  // renderers drawn within batches
  std::uint64_t batchRebuilds = 0;  // times the batches were made, since the renderer began
  int drawCalls = 0;
  int triangles = 0;
  int lights = 0;     // active lights in the scene
  int overlays = 0;   // overlay images drawn
  int firstLook = 0;  // parts drawn once, out of view too, as a new scene's first frame began
  int sceneWidth = 0, sceneHeight = 0;  // the 3D view's framebuffer after the render scale
  bool viewCopied = false;              // drawn into a target of the renderer's and copied over
  bool cameraFound = false;
};

// How the station looks: near-black fog that swallows the far ends, and hardly any ambient light,
// so what the lamps leave unlit is dark.
struct Atmosphere {
  Vec3 fogColour{0.010f, 0.014f, 0.016f};
  float fogDensity = 0.07f;              // per metre
  Vec3 ambient{0.005f, 0.006f, 0.008f};  // squared (linear-ish) light
  float vignette = 0.9f;
};

class Renderer {
 public:
  // Needs a current OpenGL ES 3.0 context; throws std::runtime_error if a program fails to build.
  // Draws with `picture`'s render scale and brightness as they are when each frame is drawn
  // (the run's settings, which bring every value into its range as it enters); `picture`
  // outlives the renderer.
  explicit Renderer(const Settings& picture);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws into `framebuffer` (0 for the window) of `width` x `height` pixels; it needs no depth
  // buffer. The 3D view is drawn into a framebuffer of the renderer's own, smaller below render
  // scale 1, and copied over (scaled up).
  void render(Scene& scene, int width, int height, GLuint framebuffer = 0);

  // Draws the 3D view at full size whatever the render scale: pictures for the record.
  bool fullSize = false;
  // The 3D view is shown one frame late: a frame first copies over the view the frame before
  // drew, then draws its own for the next. The copy then waits for nothing, and a software
  // rasteriser's threads go from the copy straight on to the new view instead of stopping
  // twice a frame (docs/platform.md gives what that saves); the view is one frame behind. A
  // frame that has no view of the same scene, size and framebuffer before it draws its own and
  // shows it at once, as it always does with this off.
  bool viewOneFrameLate = false;
  // A framebuffer with a depth buffer of its own (0 for the window), or -1 for none: drawn into
  // at render scale 1, the 3D view goes straight into it, without targets of the renderer's own
  // (two colours and a depth at the view's size, the same again as the window) or the copy.
  long long framebufferWithDepth = -1;
  // Below full size, scale the view up sharpened rather than plainly stretched (smoothed, or
  // pixel for pixel at a whole ratio).
  bool sharpenScaleUp = false;
  // Draws the fullscreen overlay images (fade, panels); off when another layer draws them.
  bool drawOverlayImages = true;
  // What is drawn and how it is lit and ordered: its settings (lights per draw, parts,
  // batching) are the plan's.
  render::DrawPlan plan;
  Atmosphere atmosphere;
  const RenderStats& stats() const { return stats_; }
  std::size_t textureBytes() const { return textures_.bytes() + bakeVolume_.bytes; }

 private:
  struct Program {
    GLuint id = 0;
    GLint draw, viewProjection, cameraPosition, fogDensity, ambient, fogColour, screen, bake, bakeColour,
        bakeLayers;
    int key = 0;
    std::uint64_t frame = 0;  // the frame its per-frame uniforms were last set for
  };
  struct FrameView {
    render::Mat4 viewProjection;
    Vec3 eye;
    int width = 1, height = 1;
  };
  // Where the 3D view is drawn: two of them when the view is shown a frame late (one drawn,
  // the other shown), sharing one depth buffer.
  struct ViewTarget {
    GLuint fbo = 0, colour = 0;  // the colour is a texture, to be scaled up
    GLint filter = 0;            // how it is sampled when scaled up, as last set
  };
  // The view drawn last frame and not shown yet (-1 for none), and what it was drawn for.
  struct WaitingView {
    int target = -1;
    std::uint64_t scene = 0;
    GLuint framebuffer = 0;
    int width = 0, height = 0;
  };

  Program& program(const SceneVariant& v);
  void setFrameUniforms(Program& p);
  void ensureSceneTarget(int width, int height, int targets);
  // Lets go of them (and of a view waiting to be shown) when the view is drawn straight.
  void releaseSceneTargets();
  // `everything`: parts out of view too.
  void collect(Scene& scene, bool everything = false);
  void uploadBatches();
  void findOverlays(const Scene& scene);
  void drawItems();
  void drawItem(const render::DrawItem& item, Program& p, const Program*& bound, GLuint (&textures)[2]);
  // `log` (may be null) hears of the images' textures that cannot be shown.
  void drawOverlays(int width, int height, DebugLog* log);
  void scaleUp(ViewTarget& view, GLuint framebuffer, int width, int height, GLint filter, bool sharpen);
  // The GL volume of the plan's bake, made when the bake's picture changes.
  void prepareBake(DebugLog* log);

  // The baked light volume, and the picture it was made from.
  struct BakeVolume {
    GLuint id = 0;
    Ref<Texture> source;
    int asked = 0;               // the layers the bake asked for
    int layers = 0, across = 0;  // as made: layers side by side, of cells across each
    std::size_t bytes = 0;
  } bakeVolume_;
  std::map<int, Program> programs_;  // by variant, made on first use
  FrameView view_;
  std::uint64_t frameCount_ = 0;
  GLuint overlayProgram_ = 0;
  GLint overlayColour_ = -1;
  GLuint scaleUpProgram_ = 0;
  GLuint sharpScaleUpProgram_ = 0;
  GLint sharpTexel_ = -1;
  GLuint emptyVao_ = 0;
  MeshCache meshes_;
  std::vector<GpuMesh> batchMeshes_;       // the plan's batches on the GPU, by batch
  std::uint64_t batchesUploaded_ = ~0ull;  // the batches' generation they were made for
  std::vector<Program*> programOf_;        // by item, for the frame's plan
  TextureCache textures_;
  ViewTarget views_[2];
  GLuint sceneDepth_ = 0;
  int sceneFboWidth_ = 0, sceneFboHeight_ = 0;
  bool bgraTarget_ = false;  // the view's colour in blue-green-red-alpha order
  WaitingView waiting_;
  std::uint64_t lastScene_ = 0;  // serials of the scene last drawn and of the one last looked at
  std::uint64_t lookedAt_ = 0;
  struct Overlay {
    std::int32_t order;
    int index;  // scene order
    const OverlayImage* image;
  };
  std::vector<Overlay> overlays_;
  // The scene's images in scene order, found again when the scene's structure changes.
  struct SceneImage {
    const OverlayImage* image;
    int index;
  };
  std::vector<SceneImage> images_;
  render::ComponentsWatch imagesFound_;
  std::vector<Ref<Texture>> prefetch_;
  RenderStats stats_;
  // The render scale (the share of width and height the 3D view is drawn at) and the brightness
  // the finished 3D picture is multiplied by, for the player's display: the lights and what the
  // game does with them are untouched.
  const Settings& picture_;
};

}  // namespace ow::gl
