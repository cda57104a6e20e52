#include "LightBake.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace assetgen {

namespace {

using V3 = std::array<double, 3>;

V3 sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

bool inside(const BakeBox& b, const V3& p) {
  for (int k = 0; k < 3; ++k)
    if (!(p[k] > b.lo[k] && p[k] < b.hi[k])) return false;
  return true;
}

// Where the segment from `p` along `d` (t from 0 to 1) first enters the box, or 2 for never.

double entry(const BakeBox& b, const V3& p, const V3& d) {
  double t0 = 0, t1 = 1;
  for (int k = 0; k < 3; ++k) {
    if (d[k] == 0) {
      if (p[k] <= b.lo[k] || p[k] >= b.hi[k]) return 2;
      continue;
    }
    double a = (b.lo[k] - p[k]) / d[k], c = (b.hi[k] - p[k]) / d[k];
    if (a > c) std::swap(a, c);
    t0 = std::max(t0, a);
    t1 = std::min(t1, c);
  }
  // Only grazing the box, or starting on its face and leaving it, is no hit.
  return t1 - t0 > 1e-4 ? t0 : 2;
}

bool overlaps(const BakeBox& b, const V3& lo, const V3& hi) {
  for (int k = 0; k < 3; ++k)
    if (b.hi[k] < lo[k] || b.lo[k] > hi[k]) return false;
  return true;
}

// A point in a solid box stands for the surface nearest to it, just outside: the game samples
// the volume on surfaces, between cells on either side of them.
V3 outOfSolids(V3 p, const std::vector<const BakeBox*>& near) {
  for (int round = 0; round < 2; ++round) {
    const BakeBox* in = nullptr;
    for (const BakeBox* b : near)
      if (inside(*b, p)) in = b;
    if (!in) break;
    int axis = 0;
    double best = 1e30, to = 0;
    for (int k = 0; k < 3; ++k) {
      const double down = p[k] - in->lo[k], up = in->hi[k] - p[k];
      if (down < best) best = down, axis = k, to = in->lo[k] - 0.01;
      if (up < best) best = up, axis = k, to = in->hi[k] + 0.01;
    }
    p[axis] = to;
  }
  return p;
}

// The directions the openness is felt in: the 26 neighbours of a cube cell.
std::vector<V3> opennessDirections() {
  std::vector<V3> dirs;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      for (int z = -1; z <= 1; ++z) {
        if (!x && !y && !z) continue;
        const double n = std::sqrt(static_cast<double>(x * x + y * y + z * z));
        dirs.push_back({x / n, y / n, z / n});
      }
  return dirs;
}

constexpr double kOpennessReach = 1.0;  // metres
// A point on an open floor sees about two thirds of the directions free; it counts as open.
constexpr double kOpenFloor = 0.66;

struct Lamp {
  const BakeLamp* lamp;
  std::vector<const BakeBox*> boxes;  // those within its reach
};

}  // namespace

LightScene parseLightScene(std::string_view text) {
  LightScene s;
  bool volume = false;
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string kind;
    if (!(words >> kind)) continue;
    auto fail = [&](const std::string& why) {
      throw std::runtime_error("light description line " + std::to_string(number) + ": " + why);
    };
    std::vector<double> v;
    double x = 0;
    while (words >> x) v.push_back(x);
    if (!words.eof()) fail("not a number");
    auto need = [&](std::size_t n) {
      if (v.size() != n) fail(kind + " takes " + std::to_string(n) + " numbers");
    };
    if (kind == "volume") {
      need(9);
      for (int k = 0; k < 3; ++k) {
        s.origin[k] = v[k];
        s.size[k] = v[3 + k];
        if (!(v[3 + k] > 0) || !(v[6 + k] >= 1 && v[6 + k] <= 1024) || v[6 + k] != static_cast<int>(v[6 + k]))
          fail("a volume needs a positive size and 1 to 1024 whole cells a side");
        s.cells[k] = static_cast<int>(v[6 + k]);
      }
      if (static_cast<long>(s.cells[0]) * s.cells[1] * s.cells[2] > 4096L * 4096L) fail("too many cells");
      volume = true;
    } else if (kind == "lamp") {
      need(7);
      BakeLamp l;
      l.group = static_cast<int>(v[0]);
      if (v[0] != l.group || l.group < 0 || l.group > 2) fail("a lamp's group is 0, 1 or 2");
      l.at = {v[1], v[2], v[3]};
      l.intensity = v[4];
      l.range = v[5];
      l.width = v[6];
      if (!(l.intensity >= 0) || !(l.range > 0) || !(l.width >= 0))
        fail("a lamp needs a range and no negatives");
      s.lamps.push_back(l);
    } else if (kind == "box") {
      need(6);
      BakeBox b;
      for (int k = 0; k < 3; ++k) {
        b.lo[k] = std::min(v[k], v[3 + k]);
        b.hi[k] = std::max(v[k], v[3 + k]);
      }
      s.boxes.push_back(b);
    } else {
      fail("unknown item \"" + kind + "\"");
    }
  }
  if (!volume) throw std::runtime_error("light description: no volume");
  return s;
}

Canvas bakeLightVolume(const LightScene& s) {
  const int nx = s.cells[0], ny = s.cells[1], nz = s.cells[2];
  Canvas out(nx * ny, nz, Color{0, 0, 0, 1});
  const V3 cell = {s.size[0] / nx, s.size[1] / ny, s.size[2] / nz};
  std::vector<Lamp> lamps;
  for (const BakeLamp& l : s.lamps) {
    Lamp lamp{&l, {}};
    const V3 lo = {l.at[0] - l.range - l.width, l.at[1] - l.range, l.at[2] - l.range};
    const V3 hi = {l.at[0] + l.range + l.width, l.at[1] + l.range, l.at[2] + l.range};
    for (const BakeBox& b : s.boxes)
      if (overlaps(b, lo, hi)) lamp.boxes.push_back(&b);
    lamps.push_back(std::move(lamp));
  }
  const std::vector<V3> dirs = opennessDirections();
  // Layer by layer on a few workers; every cell depends on the scene alone.
  std::atomic<int> nextLayer{0};
  auto work = [&] {
    std::vector<const BakeBox*> near;
    for (int y = nextLayer++; y < ny; y = nextLayer++) {
      for (int z = 0; z < nz; ++z)
        for (int x = 0; x < nx; ++x) {
          V3 p = {s.origin[0] + (x + 0.5) * cell[0], s.origin[1] + (y + 0.5) * cell[1],
                  s.origin[2] + (z + 0.5) * cell[2]};
          near.clear();
          const double r = kOpennessReach + 0.5;
          const V3 lo = {p[0] - r, p[1] - r, p[2] - r}, hi = {p[0] + r, p[1] + r, p[2] + r};
          for (const BakeBox& b : s.boxes)
            if (overlaps(b, lo, hi)) near.push_back(&b);
          p = outOfSolids(p, near);
          double shut = 0;
          for (const V3& d : dirs) {
            const V3 reach = {d[0] * kOpennessReach, d[1] * kOpennessReach, d[2] * kOpennessReach};
            double t = 1;
            for (const BakeBox* b : near) t = std::min(t, entry(*b, p, reach));
            shut += 1 - t;
          }
          // Cubed, so that corners and the feet of walls darken plainly.
          const double seen = std::min(1.0, (1 - shut / static_cast<double>(dirs.size())) / kOpenFloor);
          const double open = seen * seen * seen;
          double group[3] = {0, 0, 0};
          for (const Lamp& lamp : lamps) {
            const BakeLamp& l = *lamp.lamp;
            // Three points along the fitting, for soft shadow edges.
            double sum = 0;
            for (int k = -1; k <= 1; ++k) {
              const V3 q = {l.at[0] + k * l.width / 3, l.at[1], l.at[2]};
              const V3 toLamp = sub(q, p);
              const double d2 = toLamp[0] * toLamp[0] + toLamp[1] * toLamp[1] + toLamp[2] * toLamp[2] + 1e-4;
              const double x2 = d2 / (l.range * l.range);
              if (x2 >= 1) continue;
              // The falloff the game gives live lamps, and a deep shade that throws nearly all
              // the light down in a narrow cone: a bright pool a few metres across under each
              // lamp (on a wall below a lamp hung close to it), and little spill between them,
              // so the ceiling, the corners and the gaps between the pools stay dark.
              const double reach = dm::clamp(5 - 5 * x2, 0.0, 1.0) / (1 + 25 * x2);
              const double down = dm::clamp(toLamp[1] / std::sqrt(d2), 0.0, 1.0);
              const double down2 = down * down, down4 = down2 * down2, down8 = down4 * down4;
              const double shade = 0.04 + 4.0 * down8 * down8;
              bool lit = true;
              for (const BakeBox* b : lamp.boxes)
                if (entry(*b, p, toLamp) < 0.999) {
                  lit = false;
                  break;
                }
              if (lit) sum += reach * shade;
            }
            group[l.group] += l.intensity * sum / 3;
          }
          auto stored = [](double v) { return std::sqrt(dm::clamp(v / kBakeScale, 0.0, 1.0)); };
          // Picture rows run from the top; row z counts from the bottom.
          out.at(nx * y + x, nz - 1 - z) = Color{stored(group[0]), stored(group[1]), stored(group[2]), open};
        }
    }
  };
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> pool;
  for (unsigned i = 0; i < workers; ++i) pool.emplace_back(work);
  for (std::thread& t : pool) t.join();
  return out;
}

}  // namespace assetgen
