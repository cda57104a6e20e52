// The four figures of the station and the odd armchair, built from boxes, spheres, cylinders
// and capsules: low-poly, but each readable at a glance from across the platform. Also the
// lengths of pipe and cable along the walls over the tracks, and the cans of the heap. Units are metres; a
// figure stands on its origin and faces +z. Part colours with alpha 0 are plain paint (faces, hands, hair);
// with alpha 1 the material's texture shows through (coats, dresses, skin on the zombie).
#include <algorithm>
#include <cmath>

#include "DetMath.h"
#include "MeshTable.h"

namespace assetgen {

namespace {

using ow::Affine;
using ow::Quat;
using ow::Rgba;
using ow::Vec3;
using ow::render::MeshBuilder;
using ow::render::MeshData;

Rgba paint(float r, float g, float b) { return {r, g, b, 0}; }
Rgba cloth(float r, float g, float b, float texture = 1) { return {r, g, b, texture}; }

// Turns +y onto the direction d.
Quat alongY(Vec3 d) {
  Vec3 n = normalised(d);
  Vec3 axis = cross({0, 1, 0}, n);
  float s = length(axis);
  float c = std::clamp(n.y, -1.0f, 1.0f);
  if (s < 1e-6f) return c > 0 ? Quat{} : Quat::axisAngle({1, 0, 0}, 180);
  return Quat::axisAngle(axis, std::atan2(s, c) * 57.2957795f);
}

class Figure {
 public:
  void box(Vec3 at, Vec3 size, Rgba c, Vec3 euler = {}) {
    b_.box(Affine::trs(at, Quat::fromEulerDegrees(euler), size), c);
  }
  // Small parts (buttons, toes, eyes) are seen only as dots: few sides are enough.
  void ball(Vec3 at, Vec3 size, Rgba c, Vec3 euler = {}, int slices = 10, int stacks = 7) {
    if (std::max({size.x, size.y, size.z}) < 0.07f) slices = 6, stacks = 4;
    b_.sphere(Affine::trs(at, Quat::fromEulerDegrees(euler), size), slices, stacks, c);
  }
  void drum(Vec3 at, Vec3 size, Rgba c, float bottom = 1, float top = 1, Vec3 euler = {}, int sides = 12) {
    b_.cylinder(Affine::trs(at, Quat::fromEulerDegrees(euler), size), sides, c, bottom, top);
  }
  // A rounded limb from one joint to the next.
  void limb(Vec3 from, Vec3 to, float thickness, Rgba c, int slices = 8) {
    Vec3 d = to - from;
    float len = length(d) + thickness;  // the rounded ends reach over the joints
    float h = std::max(1.0f, len / thickness);
    b_.capsule(Affine::trs((from + to) * 0.5f, alongY(d), {thickness, len / h, thickness}), h, slices, c);
  }
  // A hand from the wrist toward `toward`: a palm, four fingers (curled by `curl`, 0 to 1) and
  // a thumb on the side `thumbSide` (+1 or -1 along the palm's width).
  void hand(Vec3 wrist, Vec3 toward, Vec3 palmUp, float size, Rgba skin, float curl = 0.3f,
            float thumbSide = 1) {
    const Vec3 f = normalised(toward);
    Vec3 side = cross(palmUp, f);
    if (length(side) < 1e-4f) side = {1, 0, 0};
    side = normalised(side);
    const Vec3 up = normalised(cross(f, side));
    const Vec3 palm = wrist + f * (0.45f * size);
    // The palm: a flattened ball, wide across, thin through.
    b_.sphere(Affine::trs(palm, frame(side, up, f), {0.85f * size, 0.32f * size, 1.0f * size}), 6, 4, skin);
    for (int k = 0; k < 4; ++k) {
      const float across = (k - 1.5f) * 0.21f * size;
      const float len = size * (k == 0 || k == 3 ? 0.5f : 0.62f);
      const Vec3 knuckle = palm + f * (0.45f * size) + side * across;
      const Vec3 mid = knuckle + f * (len * 0.55f) - up * (len * 0.25f * curl);
      const Vec3 tip = mid + f * (len * 0.45f * (1 - 0.6f * curl)) - up * (len * 0.55f * curl);
      limb(knuckle, mid, 0.085f * size, skin, 4);
      limb(mid, tip, 0.075f * size, skin, 4);
    }
    const Vec3 base = palm + side * (thumbSide * 0.38f * size) - f * (0.1f * size);
    limb(base, base + side * (thumbSide * 0.25f * size) + f * (0.35f * size) - up * (0.1f * size),
         0.1f * size, skin, 6);
  }
  // A face on a head of size `head` (its full extents) at `centre`, turned by `euler`: sockets,
  // eyes, brows, nose, lips and ears, standing just out of the head's front (+z).
  struct Face {
    Rgba skin, socket, eye, lips;
    float eyeSize = 1, mouthOpen = 0, browDrop = 0;
    bool ears = true, brows = true;
  };
  void face(Vec3 centre, Vec3 head, Vec3 euler, const Face& k) {
    const Quat r = Quat::fromEulerDegrees(euler);
    auto on = [&](Vec3 local) {
      return centre + r.rotate({local.x * head.x, local.y * head.y, local.z * head.z});
    };
    auto part = [&](Vec3 local, Vec3 size, Rgba c, Vec3 tilt = {}) {
      b_.sphere(Affine::trs(on(local), r * Quat::fromEulerDegrees(tilt), size), 6, 4, c);
    };
    for (float s : {-1.0f, 1.0f}) {
      part({0.19f * s, 0.06f, 0.45f}, Vec3{0.075f, 0.05f, 0.03f} * (head.x / 0.2f) * k.eyeSize, k.socket);
      part({0.19f * s, 0.06f, 0.468f}, Vec3{0.03f, 0.026f, 0.015f} * (head.x / 0.2f) * k.eyeSize, k.eye);
      if (k.brows)
        b_.box(Affine::trs(on({0.19f * s, 0.16f - k.browDrop, 0.455f}),
                           r * Quat::fromEulerDegrees({0, 0, -12 * s}),
                           Vec3{0.075f, 0.016f, 0.03f} * (head.x / 0.2f)),
               k.skin);
      if (k.ears) part({0.5f * s, 0.02f, 0.0f}, Vec3{0.02f, 0.06f, 0.04f} * (head.x / 0.2f), k.skin);
    }
    // The nose: bridge and tip.
    b_.box(Affine::trs(on({0, 0.0f, 0.5f}), r * Quat::fromEulerDegrees({-18, 0, 0}),
                       Vec3{0.03f, 0.07f, 0.04f} * (head.x / 0.2f)),
           k.skin);
    part({0, -0.07f, 0.52f}, Vec3{0.04f, 0.03f, 0.035f} * (head.x / 0.2f), k.skin);
    // The mouth: lips, and dark inside when it hangs open.
    part({0, -0.22f, 0.46f}, Vec3{0.08f, 0.02f + 0.05f * k.mouthOpen, 0.025f} * (head.x / 0.2f), k.lips);
    if (k.mouthOpen > 0)
      part({0, -0.23f, 0.47f}, Vec3{0.06f, 0.045f * k.mouthOpen, 0.02f} * (head.x / 0.2f), k.socket);
  }
  // The same part on the left and on the right (x mirrored).
  template <class F>
  void pair(F&& f) {
    f(1.0f);
    f(-1.0f);
  }
  MeshData finish() { return b_.finish(); }

 private:
  // The turn that takes x, y, z onto side, up, forward.
  static Quat frame(Vec3 side, Vec3 up, Vec3 forward) {
    (void)side;
    const Quat toForward = alongY(forward) * Quat::axisAngle({1, 0, 0}, -90);
    // Roll about forward until the turned up matches `up`.
    const Vec3 turnedUp = toForward.rotate({0, 1, 0});
    const float c = std::clamp(dot(turnedUp, up), -1.0f, 1.0f);
    const float sgn = dot(cross(turnedUp, up), forward) < 0 ? -1.0f : 1.0f;
    return Quat::axisAngle(forward, sgn * std::acos(c) * 57.2957795f) * toForward;
  }
  MeshBuilder b_;
};

// A man sitting on the floor against the wall, knees up, a paper cup held out, a cardboard
// sign; an old coat with its collar up and patched knees, a beanie, a grey beard, bare hands.
MeshData poorMan() {
  Figure f;
  // His material is a dark cloth: only part of its texture shows, or he would be a black heap.
  Rgba coat = cloth(0.52f, 0.43f, 0.33f, 0.35f), trousers = cloth(0.36f, 0.34f, 0.31f, 0.35f);
  Rgba lining = paint(0.3f, 0.24f, 0.18f), patch = cloth(0.45f, 0.3f, 0.25f, 0.3f);
  Rgba skin = paint(0.72f, 0.56f, 0.45f), shadow = paint(0.3f, 0.2f, 0.16f);
  Rgba beanie = paint(0.28, 0.3, 0.27), beard = paint(0.55, 0.52, 0.48), boots = paint(0.16, 0.12, 0.1);
  Rgba button = paint(0.15f, 0.12f, 0.1f), eye = paint(0.85f, 0.82f, 0.75f);
  f.box({0, 0.13, -0.06}, {0.4, 0.24, 0.36}, trousers);
  // The coat: a hunched back and chest, its front open over a jumper, the hem on the floor.
  f.ball({0, 0.47, -0.11}, {0.46, 0.58, 0.34}, coat, {14, 0, 0}, 12, 8);
  f.ball({0, 0.45, -0.02}, {0.3, 0.48, 0.24}, paint(0.34f, 0.36f, 0.3f), {14, 0, 0});  // the jumper
  f.pair([&](float s) {
    f.box({0.12f * s, 0.45f, 0.07f}, {0.1f, 0.46f, 0.04f}, coat, {14, 0, -6 * s});   // the coat's fronts
    f.box({0.1f * s, 0.68f, 0.06f}, {0.1f, 0.14f, 0.05f}, lining, {30, 0, 25 * s});  // the collar turned up
    for (int b = 0; b < 3; ++b)
      f.ball({0.165f * s, 0.56f - 0.11f * b, 0.1f - 0.03f * b}, {0.025f, 0.025f, 0.015f}, button);
    f.box({0.14f * s, 0.28f, 0.02f}, {0.12f, 0.1f, 0.03f}, lining, {14, 0, 0});  // a pocket
  });
  f.box({0, 0.72, -0.06}, {0.46, 0.1, 0.3}, coat, {14, 0, 0});  // hunched shoulders
  // The head, bowed a little, and the face under the beanie.
  const Vec3 headAt{0, 0.86f, 0.0f}, headSize{0.2f, 0.23f, 0.21f}, tilt{18, 0, 0};
  f.ball(headAt, headSize, skin, tilt, 12, 8);
  f.face(headAt, Vec3{0.2f, 0.23f, 0.21f}, tilt,
         {skin, shadow, eye, paint(0.5f, 0.32f, 0.28f), 0.9f, 0.0f, 0.02f, true});
  f.drum({0, 0.95, -0.01}, {0.215, 0.1, 0.225}, beanie, 1.0f, 0.75f, {18, 0, 0});
  f.drum({0, 0.91, 0.0}, {0.222, 0.04, 0.232}, paint(0.22, 0.24, 0.21), 1, 1, {18, 0, 0});  // its rolled brim
  f.ball({0, 1.0, -0.04}, {0.06, 0.05, 0.06}, beanie);                                      // the bobble
  // The beard: a full one, over the chin and up the cheeks.
  f.ball({0, 0.79, 0.07}, {0.17, 0.13, 0.11}, beard, {18, 0, 0});
  f.box({0, 0.8, 0.105}, {0.07, 0.02, 0.02}, paint(0.4f, 0.25f, 0.22f), {18, 0, 0});  // the lips in it
  f.pair([&](float s) {
    Vec3 hip{0.1f * s, 0.14f, 0.02f}, knee{0.12f * s, 0.4f, 0.27f}, ankle{0.11f * s, 0.07f, 0.4f};
    f.limb(hip, knee, 0.15f, trousers);
    f.limb(knee, ankle, 0.12f, trousers);
    f.ball(knee + Vec3{0, 0.02f, 0.04f}, {0.12f, 0.1f, 0.06f}, patch, {-40, 0, 0});  // a patch on each knee
    f.box({0.11f * s, 0.05f, 0.46f}, {0.11f, 0.1f, 0.22f}, boots);
    f.box({0.11f * s, 0.015f, 0.47f}, {0.12f, 0.03f, 0.24f}, paint(0.08f, 0.06f, 0.05f));  // the sole
    f.drum({0.11f * s, 0.12f, 0.4f}, {0.12f, 0.08f, 0.12f}, trousers, 1, 1.1f);            // turned-up cuffs
    Vec3 shoulder{0.24f * s, 0.68f, -0.06f}, elbow{0.22f * s, 0.45f, 0.14f}, wrist{0.07f * s, 0.47f, 0.3f};
    f.limb(shoulder, elbow, 0.13f, coat);
    f.limb(elbow, wrist, 0.11f, coat);
    f.drum(wrist + Vec3{0.02f * s, 0, -0.02f}, {0.1f, 0.05f, 0.1f}, lining, 1, 1, {80, 0, 0});  // the cuff
    // Both hands cup the paper cup.
    f.hand(wrist, Vec3{-0.7f * s, 0.2f, 0.7f}, {0, 1, 0}, 0.085f, skin, 0.6f, -s);
  });
  f.drum({0, 0.52, 0.37}, {0.08, 0.1, 0.08}, paint(0.86, 0.84, 0.78), 0.8f, 1.0f);     // the cup
  f.drum({0, 0.58, 0.37}, {0.082, 0.01, 0.082}, paint(0.6, 0.58, 0.52));               // its rim
  f.box({0.32, 0.17, 0.5}, {0.36, 0.3, 0.02}, paint(0.62, 0.5, 0.34), {-20, -25, 0});  // cardboard sign
  f.box({0.32, 0.19, 0.493}, {0.26, 0.04, 0.01}, paint(0.12, 0.1, 0.08), {-20, -25, 0});
  f.box({0.3, 0.12, 0.508}, {0.2, 0.03, 0.01}, paint(0.12, 0.1, 0.08), {-20, -25, 0});
  return f.finish();
}

// Standing, stooped, arms reaching out, head lolling; grey-green skin under a torn shirt, the
// ribs showing through, hollow eyes, the jaw hanging open, fingers hooked.
MeshData zombie() {
  Figure f;
  Rgba skin = cloth(0.5f, 0.68f, 0.52f, 0.4f), shirt = paint(0.36f, 0.33f, 0.27f),
       trousers = paint(0.2f, 0.22f, 0.27f);
  Rgba wound = paint(0.35, 0.05, 0.04), dark = paint(0.04, 0.03, 0.03), shoes = paint(0.12, 0.1, 0.09);
  Rgba rib = paint(0.42f, 0.55f, 0.42f), stain = paint(0.25f, 0.2f, 0.14f), eye = paint(0.8f, 0.78f, 0.55f);
  Rgba hair = paint(0.1f, 0.09f, 0.08f);
  f.pair([&](float s) {
    Vec3 hip{0.11f * s, 0.92f, 0}, knee{0.13f * s, 0.5f, 0.05f}, ankle{0.13f * s, 0.09f, -0.02f};
    f.limb(hip, knee, 0.16f, trousers);
    f.limb(knee, ankle, 0.13f, trousers);
    f.box({0.13f * s, 0.05f, 0.05f}, {0.12f, 0.1f, 0.27f}, shoes);
    f.box({0.13f * s, 0.2f, -0.01f}, {0.15f, 0.1f, 0.15f}, trousers, {0, 0, 8 * s});  // frayed hems
    if (s < 0)
      f.box({-0.14f, 0.55f, 0.12f}, {0.08f, 0.1f, 0.02f}, skin, {0, 0, 10});  // the knee through a tear
  });
  f.box({0, 0.96, 0}, {0.38, 0.16, 0.24}, trousers);
  f.box({0, 1.03, 0.01}, {0.4, 0.04, 0.26}, paint(0.12f, 0.1f, 0.08f));  // the belt
  // The chest, stooped forward, the shirt hanging open in rags over it.
  f.ball({0, 1.25, 0.03}, {0.4, 0.54, 0.26}, shirt, {14, 0, 0}, 12, 8);
  f.ball({0.04, 1.2, 0.1}, {0.2, 0.3, 0.12}, skin, {14, 0, 0});  // bare skin where it is torn away
  for (int r = 0; r < 4; ++r)
    f.box({0.05, 1.3f - 0.055f * r, 0.16f - 0.013f * r}, {0.16f - 0.01f * r, 0.012f, 0.02f}, rib, {14, 0, 0});
  f.box({0.1, 1.12, 0.175}, {0.07, 0.08, 0.01}, wound, {14, 0, 0});
  f.box({-0.12, 1.0, 0.14}, {0.1, 0.18, 0.02}, shirt, {10, 0, 12});  // a hanging rag
  f.box({0.16, 0.98, 0.13}, {0.07, 0.14, 0.02}, shirt, {8, 0, -9});  // another
  f.box({-0.06, 1.32, 0.15}, {0.1, 0.12, 0.01}, stain, {14, 0, 0});  // old blood, dried brown
  f.limb({0, 1.46, 0.08}, {0.02, 1.56, 0.12}, 0.1f, skin);           // neck
  // The head, lolling to one side; hollow eyes, the jaw hanging.
  const Vec3 headAt{0.04f, 1.66f, 0.15f}, tilt{10, 0, 18};
  f.ball(headAt, {0.22, 0.26, 0.23}, skin, tilt, 12, 8);
  f.face(headAt, Vec3{0.22f, 0.26f, 0.23f}, tilt,
         {skin, dark, eye, paint(0.25f, 0.2f, 0.22f), 1.1f, 1.0f, 0.03f, true});
  f.ball(headAt + Vec3{-0.01f, 0.06f, -0.05f}, {0.225, 0.17, 0.2}, hair, tilt);   // thin, matted hair
  f.box(headAt + Vec3{0.06f, 0.02f, 0.11f}, {0.03f, 0.09f, 0.01f}, wound, tilt);  // a gash on the brow
  f.pair([&](float s) {
    float drop = s > 0 ? 0.0f : 0.08f;  // one arm hangs a little lower
    Vec3 shoulder{0.25f * s, 1.42f, 0.04f}, elbow{0.24f * s, 1.37f - drop, 0.34f},
        wrist{0.2f * s, 1.32f - drop, 0.6f};
    f.ball(shoulder, {0.14f, 0.12f, 0.14f}, shirt);
    f.limb(shoulder, elbow, 0.12f, shirt);
    f.drum(elbow + Vec3{0, 0, 0.03f}, {0.12f, 0.08f, 0.12f}, shirt, 1, 1.2f,
           {80, 0, 0});  // a torn sleeve's end
    f.limb(elbow, wrist, 0.095f, skin);
    f.hand(wrist, {0.1f * s, -0.15f, 1}, {0, 1, 0}, 0.1f, skin, 0.75f, -s);  // fingers hooked, reaching
  });
  return f.finish();
}

// A baby sitting on its own on the platform floor, in a pale onesie, looking up: big dark
// eyes, a small nose and mouth, fat little hands and feet.
MeshData baby() {
  Figure f;
  Rgba suit = cloth(0.92, 0.9, 0.86), skin = paint(0.86, 0.7, 0.62);
  Rgba eye = paint(0.06f, 0.07f, 0.1f), lips = paint(0.62f, 0.38f, 0.38f), hair = paint(0.45, 0.33, 0.22);
  Rgba lid = paint(0.72f, 0.54f, 0.5f);
  f.ball({0, 0.2, 0}, {0.28, 0.32, 0.25}, suit, {}, 12, 8);
  f.ball({0, 0.13, 0.02}, {0.3, 0.16, 0.28}, suit);            // the nappy's bulk under the suit
  f.drum({0, 0.355, 0.0}, {0.13, 0.03, 0.12}, suit, 1, 0.9f);  // the collar
  f.pair([&](float s) {
    f.ball({0.05f * s, 0.3f, 0.115f}, {0.02f, 0.02f, 0.01f}, paint(0.7f, 0.72f, 0.8f));
  });                                                   // snaps
  const Vec3 headAt{0, 0.48f, 0.02f}, tilt{-12, 0, 0};  // looking up
  f.ball(headAt, {0.25, 0.25, 0.24}, skin, tilt, 12, 8);
  f.face(headAt, Vec3{0.25f, 0.25f, 0.24f}, tilt, {skin, lid, eye, lips, 0.8f, 0.3f, -0.03f, true, false});
  f.ball(headAt + Vec3{0, 0.08f, -0.03f}, {0.2, 0.1, 0.18}, hair, tilt);  // wisps of hair
  f.pair([&](float s) {
    f.ball(headAt + Vec3{0.07f * s, -0.04f, 0.085f}, {0.06f, 0.05f, 0.04f},
           paint(0.9f, 0.66f, 0.6f));  // cheeks
    f.limb({0.08f * s, 0.1f, 0.03f}, {0.11f * s, 0.07f, 0.24f}, 0.1f, suit);
    f.ball({0.11f * s, 0.07f, 0.3f}, {0.07f, 0.06f, 0.09f}, skin);
    for (int t = 0; t < 3; ++t)
      f.ball({(0.09f + 0.02f * t) * s, 0.085f, 0.34f}, {0.018f, 0.018f, 0.018f}, skin);  // toes
    f.limb({0.13f * s, 0.3f, 0}, {0.16f * s, 0.18f, 0.13f}, 0.075f, suit);
    f.hand({0.16f * s, 0.18f, 0.14f}, {0.1f * s, -0.2f, 1}, {0, 1, 0}, 0.055f, skin, 0.5f, -s);
  });
  return f.finish();
}

// A tall woman in a long pale dress hanging in folds, its hem ragged, black hair hanging down
// either side of a white face: dark sunken sockets, pale staring eyes, the mouth hanging open;
// arms limp, long thin fingers. Her face is what shows through a narrow gap, so it is the
// palest of her.
MeshData ghost() {
  Figure f;
  Rgba dress = cloth(1, 1, 1), shade = cloth(0.82f, 0.84f, 0.88f), skin = paint(0.78, 0.82, 0.86),
       face = paint(0.95f, 0.97f, 1.0f), hair = paint(0.02, 0.02, 0.025);
  Rgba eye = paint(0.9f, 0.92f, 0.95f), socket = paint(0.06f, 0.06f, 0.08f);
  f.drum({0, 0.64, 0}, {0.62, 1.28, 0.5}, dress, 1.0f, 0.58f, {}, 16);
  // Folds down the skirt, and the ragged hem.
  for (int k = 0; k < 10; ++k) {
    const float a = dm::kTwoPi * static_cast<float>(k) / 10.0f + 0.2f;
    const float cx = static_cast<float>(dm::cos(a)), cz = static_cast<float>(dm::sin(a));
    f.limb({0.25f * cx, 0.08f, 0.2f * cz}, {0.15f * cx, 1.15f, 0.12f * cz}, 0.06f, k % 2 ? shade : dress, 6);
    f.box({0.3f * cx, 0.04f + 0.02f * (k % 3), 0.24f * cz}, {0.12f, 0.08f + 0.04f * (k % 2), 0.03f}, dress,
          {0, -a * 57.2957795f + 90, 8.0f * ((k % 3) - 1)});
  }
  f.drum({0, 1.42, 0}, {0.38, 0.34, 0.25}, dress, 0.95f, 1.05f, {}, 14);
  f.drum({0, 1.26, 0}, {0.33, 0.05, 0.23}, shade, 1, 1, {}, 14);  // a sash at the waist
  f.limb({0, 1.58, 0}, {0, 1.66, 0.01}, 0.08f, skin);
  // The head bowed a little, the face looking up from under it.
  const Vec3 headAt{0, 1.75f, 0.02f}, headSize{0.2f, 0.25f, 0.21f}, tilt{8, 0, 0};
  f.ball(headAt, headSize, face, tilt, 12, 8);
  f.face(headAt, headSize, tilt, {face, socket, eye, socket, 1.35f, 0.9f, 0.03f, false, false});
  f.ball({0, 1.8, -0.025}, {0.22, 0.24, 0.21}, hair);
  f.pair([&](float s) {
    // The hair parted over the brow and hanging either side of the face, down to the chest.
    f.box({0.085f * s, 1.58f, 0.09f}, {0.06f, 0.5f, 0.05f}, hair, {-5, 0, 4 * s});
    f.box({0.05f * s, 1.86f, 0.09f}, {0.1f, 0.05f, 0.06f}, hair, {-20, 0, -22 * s});
    f.box({0.125f * s, 1.48f, 0.02f}, {0.05f, 0.5f, 0.16f}, hair, {0, 0, -3 * s});
    Vec3 shoulder{0.2f * s, 1.5f, 0}, elbow{0.23f * s, 1.2f, 0.02f}, wrist{0.25f * s, 0.94f, 0.06f};
    f.limb(shoulder, elbow, 0.075f, dress);
    f.drum(elbow + Vec3{0, -0.04f, 0}, {0.1f, 0.1f, 0.1f}, dress, 1.3f, 1, {}, 10);  // a loose sleeve
    f.limb(elbow, wrist, 0.06f, skin);
    f.hand(wrist, {0.03f * s, -1, 0.05f}, {0, 0, 1}, 0.085f, skin, 0.15f, -s);  // long fingers, limp
  });
  f.box({-0.02f, 1.64f, 0.125f}, {0.02f, 0.34f, 0.01f}, hair, {-6, 0, 4});  // a loose strand across
  f.box({0, 1.38, -0.1}, {0.26, 0.84, 0.05}, hair, {6, 0, 0});              // down the back
  return f.finish();
}

// Her face where it comes round the door's edge: a white face, sunken dark sockets with a pale
// pinpoint of an eye in each, the mouth hanging open, black hair hanging either side of it. Its
// origin is the middle of the head, facing +z, so a slow turn of it turns the head about itself.
MeshData ghostFace() {
  Figure f;
  const Rgba face = paint(0.95f, 0.97f, 1.0f), hair = paint(0.02f, 0.02f, 0.025f);
  const Rgba eye = paint(0.97f, 0.98f, 1.0f), socket = paint(0.12f, 0.12f, 0.16f),
             mouth = paint(0.08f, 0.08f, 0.1f);
  const Vec3 head{0.19f, 0.25f, 0.2f}, tilt{6, 0, 0};
  f.ball({}, head, face, tilt, 12, 8);
  f.face({}, head, tilt, {face, socket, eye, mouth, 0.9f, 0.8f, 0.03f, false, false});
  f.ball({0, 0.05f, -0.05f}, {0.21f, 0.22f, 0.18f}, hair);  // the crown and the back of the head
  f.pair([&](float s) {
    f.box({0.095f * s, -0.14f, 0.02f}, {0.04f, 0.36f, 0.06f}, hair, {-4, 0, 4 * s});  // hanging by the face
  });
  f.box({-0.03f, -0.06f, 0.105f}, {0.014f, 0.3f, 0.01f}, hair, {-6, 0, 5});  // a loose strand across
  return f.finish();
}

// Her hand, holding the door she stands behind: long white fingers curled round the edge of
// the leaf from the dark, lying along its outer face. Its origin is the leaf's edge at the
// height of the grip, half way through the leaf; +z is the leaf's outer face (toward whoever
// looks), +x runs along the leaf toward the hinge, and the wrist and forearm lie back in the
// gap behind the edge.
MeshData ghostHand() {
  Figure f;
  const Rgba skin = paint(0.86f, 0.9f, 0.95f), nail = paint(0.5f, 0.53f, 0.58f);
  const float leaf = 0.03f;  // half the leaf's thickness
  const float lengths[4] = {0.09f, 0.105f, 0.1f, 0.075f};
  for (int k = 0; k < 4; ++k) {
    const float y = 0.033f - 0.021f * static_cast<float>(k), reach = lengths[k];
    const Vec3 knuckle{-0.014f, y, -leaf - 0.012f};
    const Vec3 bend{-0.012f, y - 0.002f, leaf + 0.009f};
    const Vec3 middle{0.01f + 0.35f * reach, y - 0.006f, leaf + 0.01f};
    const Vec3 tip{0.01f + 0.7f * reach, y - 0.012f - 0.01f * k, leaf + 0.006f};  // the tips bent in
    f.limb(knuckle, bend, 0.018f, skin, 4);
    f.limb(bend, middle, 0.016f, skin, 4);
    f.limb(middle, tip, 0.013f, skin, 4);
    f.ball(tip + Vec3{0.003f, 0, 0.005f}, {0.011f, 0.009f, 0.004f}, nail);
  }
  // The back of the hand in the gap, the wrist and forearm going back into the dark.
  f.box({-0.02f, -0.005f, -leaf - 0.04f}, {0.02f, 0.09f, 0.06f}, skin, {0, 10, 0});
  f.limb({-0.022f, -0.04f, -leaf - 0.06f}, {0.1f, -0.32f, -0.3f}, 0.045f, skin, 6);
  return f.finish();
}

// A worn wing armchair, deep buttoned velvet on turned wooden legs, its seat sagging a little:
// a thing from someone's front room, standing on a metro platform.
MeshData armchair() {
  Figure f;
  Rgba velvet = cloth(1, 1, 1), faded = cloth(0.85f, 0.8f, 0.8f), wood = paint(0.3f, 0.18f, 0.1f);
  Rgba button = paint(0.2f, 0.03f, 0.04f);
  f.box({0, 0.36, 0.02}, {0.66, 0.16, 0.62}, velvet);                   // seat frame
  f.box({0, 0.47, 0.05}, {0.56, 0.08, 0.54}, faded, {-3, 0, 0});        // the sagging cushion
  f.box({0, 0.8, -0.29}, {0.66, 0.86, 0.14}, velvet, {-8, 0, 0});       // back
  f.drum({0, 1.22, -0.35}, {0.1, 0.7, 0.17}, faded, 1, 1, {0, 0, 90});  // rolled top of the back
  for (int row = 0; row < 2; ++row)
    for (int col = -1; col <= 1; ++col)
      f.ball({0.17f * col, 0.78f + 0.22f * row, -0.21f + 0.03f * row}, {0.035f, 0.035f, 0.02f}, button);
  f.pair([&](float s) {
    f.box({0.3f * s, 0.6f, 0.02f}, {0.1f, 0.3f, 0.62f}, velvet);                       // arm
    f.drum({0.3f * s, 0.76f, 0.02f}, {0.14f, 0.62f, 0.14f}, faded, 1, 1, {90, 0, 0});  // rolled arm
    f.box({0.3f * s, 0.98f, -0.22f}, {0.08f, 0.44f, 0.26f}, velvet, {0, -18 * s, 0});  // wing
    for (float end : {-1.0f, 1.0f})
      f.drum({0.27f * s, 0.14f, 0.25f * end}, {0.06f, 0.28f, 0.06f}, wood, 1.0f, 0.7f);  // turned leg
  });
  return f.finish();
}

// Unit cylinders with fewer sides than the built-in one, for things there are many of in view at
// once: lengths of pipe and cable, seen only from metres off, and the hundred cans of the heap.
MeshData sided(int sides) {
  MeshBuilder b;
  b.cylinder(Affine{}, sides);
  return b.finish();
}
MeshData pipe() { return sided(10); }
MeshData cable() { return sided(6); }
MeshData can() { return sided(12); }

}  // namespace

const std::vector<MeshEntry>& meshTable() {
  static const std::vector<MeshEntry> table = {
      {"poor_man", poorMan},
      {"zombie", zombie},
      {"baby", baby},
      {"ghost", ghost},
      {"ghost_face", ghostFace},
      {"ghost_hand", ghostHand},
      {"armchair", armchair},
      {"pipe", pipe},
      {"cable", cable},
      {"can", can},
  };
  return table;
}

}  // namespace assetgen
