// The four figures of the station and the odd armchair, built from boxes, spheres, cylinders
// and capsules: low-poly, but each readable at a glance from across the platform. Also the
// lengths of pipe and cable along the walls over the tracks, and the cans of the heap. Units are metres; a
// figure stands on its origin and faces +z. Part colours with alpha 0 are plain paint (faces, hands, hair);
// with alpha 1 the material's texture shows through (coats, dresses, skin on the zombie).
#include <algorithm>
#include <cmath>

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
  void ball(Vec3 at, Vec3 size, Rgba c, Vec3 euler = {}) {
    b_.sphere(Affine::trs(at, Quat::fromEulerDegrees(euler), size), 10, 7, c);
  }
  void drum(Vec3 at, Vec3 size, Rgba c, float bottom = 1, float top = 1, Vec3 euler = {}) {
    b_.cylinder(Affine::trs(at, Quat::fromEulerDegrees(euler), size), 12, c, bottom, top);
  }
  // A rounded limb from one joint to the next.
  void limb(Vec3 from, Vec3 to, float thickness, Rgba c) {
    Vec3 d = to - from;
    float len = length(d) + thickness;  // the rounded ends reach over the joints
    float h = std::max(1.0f, len / thickness);
    b_.capsule(Affine::trs((from + to) * 0.5f, alongY(d), {thickness, len / h, thickness}), h, 8, c);
  }
  // The same part on the left and on the right (x mirrored).
  template <class F>
  void pair(F&& f) {
    f(1.0f);
    f(-1.0f);
  }
  MeshData finish() { return b_.finish(); }

 private:
  MeshBuilder b_;
};

// A man sitting on the floor against the wall, knees up, a paper cup held out, a cardboard sign.
MeshData poorMan() {
  Figure f;
  // His material is a dark cloth: only part of its texture shows, or he would be a black heap.
  Rgba coat = cloth(0.52f, 0.43f, 0.33f, 0.35f), trousers = cloth(0.36f, 0.34f, 0.31f, 0.35f);
  Rgba skin = paint(0.72f, 0.56f, 0.45f);
  Rgba beanie = paint(0.28, 0.3, 0.27), beard = paint(0.42, 0.38, 0.33), boots = paint(0.16, 0.12, 0.1);
  f.box({0, 0.13, -0.06}, {0.4, 0.24, 0.36}, trousers);
  f.box({0, 0.47, -0.1}, {0.44, 0.5, 0.28}, coat, {14, 0, 0});
  f.box({0, 0.72, -0.04}, {0.46, 0.1, 0.3}, coat, {14, 0, 0});  // hunched shoulders
  f.ball({0, 0.86, 0.0}, {0.2, 0.23, 0.21}, skin, {18, 0, 0});
  f.drum({0, 0.95, -0.01}, {0.215, 0.1, 0.225}, beanie, 1.0f, 0.75f, {18, 0, 0});
  f.box({0, 0.79, 0.085}, {0.15, 0.09, 0.06}, beard, {18, 0, 0});
  f.pair([&](float s) {
    Vec3 hip{0.1f * s, 0.14f, 0.02f}, knee{0.12f * s, 0.4f, 0.27f}, ankle{0.11f * s, 0.07f, 0.4f};
    f.limb(hip, knee, 0.15f, trousers);
    f.limb(knee, ankle, 0.12f, trousers);
    f.box({0.11f * s, 0.05f, 0.46f}, {0.11f, 0.1f, 0.22f}, boots);
    Vec3 shoulder{0.24f * s, 0.68f, -0.06f}, elbow{0.22f * s, 0.45f, 0.14f}, hand{0.06f * s, 0.47f, 0.33f};
    f.limb(shoulder, elbow, 0.12f, coat);
    f.limb(elbow, hand, 0.1f, coat);
    f.ball(hand + Vec3{0, 0, 0.02f}, {0.08f, 0.07f, 0.09f}, skin);
  });
  f.drum({0, 0.52, 0.37}, {0.08, 0.1, 0.08}, paint(0.86, 0.84, 0.78), 0.8f, 1.0f);     // the cup
  f.box({0.32, 0.17, 0.5}, {0.36, 0.3, 0.02}, paint(0.62, 0.5, 0.34), {-20, -25, 0});  // cardboard sign
  f.box({0.32, 0.19, 0.493}, {0.26, 0.04, 0.01}, paint(0.12, 0.1, 0.08), {-20, -25, 0});
  return f.finish();
}

// Standing, stooped, arms reaching out, head lolling; grey-green skin under a torn shirt.
MeshData zombie() {
  Figure f;
  Rgba skin = cloth(0.5f, 0.68f, 0.52f, 0.4f), shirt = paint(0.36f, 0.33f, 0.27f),
       trousers = paint(0.2f, 0.22f, 0.27f);
  Rgba wound = paint(0.35, 0.05, 0.04), dark = paint(0.04, 0.03, 0.03), shoes = paint(0.12, 0.1, 0.09);
  f.pair([&](float s) {
    Vec3 hip{0.11f * s, 0.92f, 0}, knee{0.13f * s, 0.5f, 0.05f}, ankle{0.13f * s, 0.09f, -0.02f};
    f.limb(hip, knee, 0.16f, trousers);
    f.limb(knee, ankle, 0.13f, trousers);
    f.box({0.13f * s, 0.05f, 0.05f}, {0.12f, 0.1f, 0.27f}, shoes);
  });
  f.box({0, 0.96, 0}, {0.38, 0.16, 0.24}, trousers);
  f.box({0, 1.22, 0.04}, {0.42, 0.52, 0.25}, shirt, {12, 0, 0});
  f.box({0.05, 1.1, 0.15}, {0.16, 0.18, 0.03}, skin, {12, 0, 0});  // the shirt is torn open
  f.box({0.09, 1.13, 0.165}, {0.07, 0.08, 0.01}, wound, {12, 0, 0});
  f.limb({0, 1.46, 0.08}, {0.02, 1.56, 0.12}, 0.1f, skin);  // neck
  f.ball({0.04, 1.66, 0.15}, {0.22, 0.26, 0.23}, skin, {10, 0, 18});
  f.pair([&](float s) {
    f.ball({0.04f + 0.05f * s, 1.69f + 0.015f * s, 0.255f}, {0.045f, 0.035f, 0.02f}, dark, {10, 0, 18});
  });
  f.box({0.05, 1.58, 0.245}, {0.09, 0.05, 0.03}, dark, {10, 0, 18});  // the gaping mouth
  f.pair([&](float s) {
    float drop = s > 0 ? 0.0f : 0.08f;  // one arm hangs a little lower
    Vec3 shoulder{0.25f * s, 1.42f, 0.04f}, elbow{0.24f * s, 1.37f - drop, 0.34f},
        hand{0.2f * s, 1.32f - drop, 0.62f};
    f.limb(shoulder, elbow, 0.12f, shirt);
    f.limb(elbow, hand, 0.1f, skin);
    f.box(hand + Vec3{0, -0.01f, 0.07f}, {0.09f, 0.04f, 0.14f}, skin, {10, 0, 0});
  });
  return f.finish();
}

// A baby sitting on its own on the platform floor, in a pale onesie.
MeshData baby() {
  Figure f;
  Rgba suit = cloth(0.92, 0.9, 0.86), skin = paint(0.86, 0.7, 0.62), dark = paint(0.05, 0.04, 0.04);
  f.ball({0, 0.2, 0}, {0.28, 0.32, 0.25}, suit);
  f.ball({0, 0.48, 0.02}, {0.25, 0.25, 0.24}, skin);
  f.ball({0, 0.56, -0.01}, {0.2, 0.1, 0.18}, paint(0.45, 0.33, 0.22));  // wisps of hair
  f.pair([&](float s) {
    f.ball({0.055f * s, 0.49f, 0.13f}, {0.035f, 0.04f, 0.02f}, dark);
    f.ball({0.12f * s, 0.48f, 0.02f}, {0.04f, 0.06f, 0.04f}, skin);  // ears
    f.limb({0.08f * s, 0.1f, 0.03f}, {0.11f * s, 0.07f, 0.24f}, 0.1f, suit);
    f.ball({0.11f * s, 0.07f, 0.3f}, {0.07f, 0.06f, 0.09f}, skin);
    f.limb({0.13f * s, 0.3f, 0}, {0.16f * s, 0.18f, 0.13f}, 0.075f, suit);
    f.ball({0.16f * s, 0.17f, 0.17f}, {0.055f, 0.055f, 0.055f}, skin);
  });
  f.ball({0, 0.43, 0.135}, {0.05, 0.03, 0.02}, paint(0.55, 0.25, 0.25));  // a small mouth
  return f.finish();
}

// A tall woman in a long pale dress, black hair hanging over her face, arms limp.
MeshData ghost() {
  Figure f;
  Rgba dress = cloth(1, 1, 1), skin = paint(0.78, 0.82, 0.86), hair = paint(0.02, 0.02, 0.025);
  f.drum({0, 0.64, 0}, {0.62, 1.28, 0.5}, dress, 1.0f, 0.58f, {});
  f.drum({0, 1.42, 0}, {0.38, 0.34, 0.25}, dress, 0.95f, 1.05f);
  f.limb({0, 1.58, 0}, {0, 1.66, 0.01}, 0.08f, skin);
  f.ball({0, 1.75, 0.02}, {0.2, 0.25, 0.21}, skin);
  f.ball({0, 1.79, -0.005}, {0.22, 0.24, 0.22}, hair);
  f.box({0, 1.5, 0.115}, {0.2, 0.58, 0.03}, hair, {-4, 0, 0});  // over the face, down to the chest
  f.box({0, 1.38, -0.1}, {0.26, 0.84, 0.05}, hair, {6, 0, 0});  // down the back
  f.pair([&](float s) {
    f.box({0.105f * s, 1.48f, 0.02f}, {0.05f, 0.5f, 0.16f}, hair, {0, 0, -3 * s});
    Vec3 shoulder{0.2f * s, 1.5f, 0}, elbow{0.23f * s, 1.2f, 0.02f}, hand{0.25f * s, 0.92f, 0.06f};
    f.limb(shoulder, elbow, 0.075f, dress);
    f.limb(elbow, hand, 0.06f, skin);
    f.box(hand + Vec3{0, -0.07f, 0}, {0.04f, 0.14f, 0.06f}, skin);
  });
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
      {"poor_man", poorMan},  {"zombie", zombie}, {"baby", baby},   {"ghost", ghost},
      {"armchair", armchair}, {"pipe", pipe},     {"cable", cable}, {"can", can},
  };
  return table;
}

}  // namespace assetgen
