#pragma once
// What the scene's programs are built for, and how many lights a draw carries to them.

namespace ow::render {

// Lights worked out per pixel in a draw, the strongest that reach what is drawn: they travel to
// the fragment shader as flat values, of which a program has only a few (15 four-vectors at
// least, in all).
inline constexpr int kPixelLights = 2;
// Lights past the per-pixel ones, worked out per vertex: the faint edges of lamps further off,
// so that a light dropped between two parts of a surface leaves no visible step.
inline constexpr int kVertexLights = 4;
// The nearest opaque draws, which hide the most, are sent first and in distance order; the rest
// follow grouped by program and textures.
inline constexpr int kNearestFirst = 4;

// What a scene program is built for. The light loops have a fixed length (unused slots hold
// dark lights), because a software rasteriser runs a loop of unknown length far slower.
struct SceneVariant {
  bool emissionMap = false;  // a second texture read, for materials that glow by a map
  bool anyLight = false;     // spots and directional lights too, not only plain point lights
  bool baked = false;        // lit by the scene's baked light
  bool pixelLit = false;     // some light is worked out per pixel (without, the loop is left out)
  int key() const {
    return (emissionMap ? 1 : 0) + (anyLight ? 2 : 0) + (baked ? 4 : 0) + (pixelLit ? 8 : 0);
  }
};

}  // namespace ow::render
