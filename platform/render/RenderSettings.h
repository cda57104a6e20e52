#pragma once
// Picture settings a settings screen may change; the window's renderer reads them every frame.
// Plain data, no graphics types, so the character kit can include it.
namespace ow {

struct RenderSettings {
  // Share of the window's width and height the 3D view is drawn at before it is scaled up:
  // 0.5 to 1. Lower is faster on slow devices; on a software rasteriser the window starts at 0.5.
  float renderScale = 1.0f;
  // Whether the player set the scale (on the settings screen, or in the saved settings). Only a
  // chosen scale is saved; otherwise each start picks what suits the machine.
  bool chosen = false;

  static constexpr float kMinRenderScale = 0.5f, kMaxRenderScale = 1.0f;
};

// The settings of the running program (one window at a time).
inline RenderSettings& renderSettings() {
  static RenderSettings settings;
  return settings;
}

}  // namespace ow
