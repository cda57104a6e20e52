#pragma once
// The overlay's look: dark and desaturated, with everything (fonts, paddings, touch targets)
// sized by the screen's height so a phone held sideways gets thumb-sized buttons.
#include <filesystem>

struct ImFont;

namespace ow {

// The font is rasterised once at this size and drawn scaled.
inline constexpr float kFontPixels = 64.0f;
// Widget text at the reference height.
inline constexpr float kWidgetTextSize = 28.0f;

// Adds DejaVu Sans from the resource folder ("Font/DejaVuSans.ttf") or the system's fonts, or
// ImGui's own font when neither is there, and builds the atlas. Returns the font.
ImFont* loadOverlayFont(const std::filesystem::path& resources);

// Colours, roundings and sizes for a screen `height` units high; cheap to call every frame.
void applyOverlayStyle(float height);

}  // namespace ow
