#pragma once
// The overlay's look: dark and desaturated, with everything (fonts, paddings, touch targets)
// sized by the screen's height so a phone held sideways gets thumb-sized buttons.
#include <filesystem>
#include <vector>

#include <imgui.h>

namespace ow {

// The font is rasterised once at this size and drawn scaled.
inline constexpr float kFontPixels = 64.0f;
// Widget text at the reference height.
inline constexpr float kWidgetTextSize = 28.0f;

// The Korean font the build cuts down to the glyphs of the texts, in the resource folder's Font/.
inline constexpr const char* kKoreanFontFile = "KoreanGlyphs.ttf";

// Adds DejaVu Sans from the resource folder ("Font/DejaVuSans.ttf") or the system's fonts, or
// ImGui's own font when neither is there, with the Korean font's glyphs merged in for the
// characters the texts write beyond Latin-1, and builds the atlas. Returns the font.
ImFont* loadOverlayFont(const std::filesystem::path& resources);
// The characters above Latin-1 the program's texts write, as the widget library's ranges.
std::vector<ImWchar> koreanGlyphRanges();

// Colours, roundings and sizes for a screen `height` units high; cheap to call every frame.
void applyOverlayStyle(float height);

}  // namespace ow
