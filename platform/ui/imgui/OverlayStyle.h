#pragma once
// The overlay's look: dark and desaturated, with everything (fonts, paddings, touch targets)
// sized by the screen's height so a phone held sideways gets thumb-sized buttons.
#include <filesystem>
#include <vector>

#include <imgui.h>

#include "platform/scene/AssetReader.h"
#include "platform/scene/Texts.h"

namespace ow {

// The font is rasterised once at this size and drawn scaled.
inline constexpr float kFontPixels = 64.0f;
// Widget text at the reference height.
inline constexpr float kWidgetTextSize = 28.0f;

// The fonts the build cuts down, in the resource folder's Font/: DejaVu Sans to Latin-1, and the
// Korean font to the glyphs of the texts.
inline constexpr const char* kLatinFontFile = "LatinGlyphs.ttf";
inline constexpr const char* kKoreanFontFile = "KoreanGlyphs.ttf";

// The glyph ranges a font atlas is built with: the atlas reads them for as long as it lives, so
// they are kept with the overlay that owns it.
struct FontRanges {
  std::vector<ImWchar> korean;
};

// Adds DejaVu Sans's Latin-1 from the resource folder or the system's fonts, or
// ImGui's own font when neither is there, with the Korean font's glyphs merged in for the
// characters the texts write beyond Latin-1, and builds the atlas. Returns the font. The
// font files are read through `reader`; the ranges go into `kept`.
ImFont* loadOverlayFont(const AssetReader& reader, const std::filesystem::path& resources,
                        const TextTable& table, FontRanges& kept);
// The characters above Latin-1 the texts of `table` write, as the widget library's ranges.
std::vector<ImWchar> koreanGlyphRanges(const TextTable& table);

// Colours, roundings and sizes for a screen `height` units high; cheap to call every frame.
void applyOverlayStyle(float height);

}  // namespace ow
