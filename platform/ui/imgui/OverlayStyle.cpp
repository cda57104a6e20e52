#include "platform/ui/imgui/OverlayStyle.h"

#include <imgui.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/scene/AssetReader.h"
#include "platform/scene/Texts.h"
#include "platform/ui/imgui/OverlayModel.h"

namespace ow {

namespace {

// A font of a few scripts is a few MB; the atlas takes its size as an int.
constexpr std::uint64_t kMaxFontBytes = std::uint64_t{32} << 20;

// What the atlas takes of the Latin font, and all the build keeps of it (CMakeLists.txt).
constexpr ImWchar kLatinGlyphs[] = {0x0020, 0x00FF, 0};

// The first of `candidates` that reads as a font, added to the atlas with `config`.
ImFont* addFont(const AssetReader& reader, const std::vector<std::filesystem::path>& candidates,
                ImFontConfig config, const ImWchar* ranges) {
  for (const auto& file : candidates) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (file.empty() || !reader.read(file.string(), bytes, error, kMaxFontBytes) || bytes.empty()) continue;
    // The atlas keeps the font's bytes and frees them with its own allocator.
    void* data = IM_ALLOC(bytes.size());
    std::memcpy(data, bytes.data(), bytes.size());
    if (ImFont* font = ImGui::GetIO().Fonts->AddFontFromMemoryTTF(data, static_cast<int>(bytes.size()),
                                                                  kFontPixels, &config, ranges))
      return font;
  }
  return nullptr;
}

}  // namespace

std::vector<ImWchar> koreanGlyphRanges(const TextTable& table) {
  ImFontGlyphRangesBuilder builder;
  for (const TextTable::Entry& e : table.entries()) {
    builder.AddText(e.english.c_str());
    builder.AddText(e.korean.c_str());
  }
  ImVector<ImWchar> built;
  builder.BuildRanges(&built);
  // Only what the Latin font leaves out: the Hangul and what else the texts write.
  std::vector<ImWchar> ranges;
  for (int i = 0; i + 1 < built.Size; i += 2) {
    const ImWchar lo = std::max<ImWchar>(built[i], 0x100), hi = built[i + 1];
    if (lo > hi) continue;
    ranges.push_back(lo);
    ranges.push_back(hi);
  }
  ranges.push_back(0);
  return ranges;
}

ImFont* loadOverlayFont(const AssetReader& reader, const std::filesystem::path& resources,
                        const TextTable& table, FontRanges& kept) {
  ImGuiIO& io = ImGui::GetIO();
  ImFontConfig latin;
  latin.OversampleH = 2;
  latin.OversampleV = 2;
  ImFont* font = addFont(
      reader, {resources / "Font" / kLatinFontFile, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}, latin,
      kLatinGlyphs);
  if (!font) {
    font = io.Fonts->AddFontDefault();  // small and blocky when scaled, but always there
  }
  // The Korean glyphs join the same font, drawn from the font cut down at build time to what the
  // texts write. Hangul is dense: rasterised once across, it is still sharp at menu sizes, and
  // the atlas stays small.
  // The atlas holds on to its ranges.
  kept.korean = koreanGlyphRanges(table);
  const std::vector<ImWchar>& korean = kept.korean;
  if (korean.size() > 1) {
    ImFontConfig hangul;
    hangul.MergeMode = true;
    hangul.OversampleH = 1;
    hangul.OversampleV = 1;
    addFont(reader, {resources / "Font" / kKoreanFontFile}, hangul, korean.data());
  }
  // As tall as its glyphs need, not the next power of two: the Korean glyphs would double it.
  io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  io.Fonts->Build();
  return font;
}

void applyOverlayStyle(float height) {
  // A minimised window is 0 high: sizes must not shrink to nothing, or ImGui refuses the style.
  const float s = std::max(uiScale(height), 0.2f);
  // Starts from a fresh style each time: scaling multiplies the sizes in place, so reusing the
  // live one would compound with every call.
  ImGuiStyle style;
  ImGui::StyleColorsDark(&style);
  ImVec4* c = style.Colors;
  // A slightly warm grey: 0.5 gives 0.5, 0.495, 0.48.
  auto grey = [](float v, float a = 1.0f) { return ImVec4(v, v * 0.99f, v * 0.96f, a); };
  c[ImGuiCol_Text] = grey(0.86f);
  c[ImGuiCol_TextDisabled] = grey(0.45f);
  c[ImGuiCol_WindowBg] = ImVec4(0.05f, 0.05f, 0.06f, 0.94f);
  c[ImGuiCol_Border] = grey(0.30f, 0.6f);
  c[ImGuiCol_FrameBg] = grey(0.14f, 0.95f);
  c[ImGuiCol_FrameBgHovered] = grey(0.20f, 0.95f);
  c[ImGuiCol_FrameBgActive] = grey(0.26f, 0.95f);
  c[ImGuiCol_Button] = grey(0.16f, 0.92f);
  c[ImGuiCol_ButtonHovered] = grey(0.26f, 0.95f);
  c[ImGuiCol_ButtonActive] = ImVec4(0.36f, 0.33f, 0.30f, 1.0f);
  c[ImGuiCol_SliderGrab] = grey(0.55f);
  c[ImGuiCol_SliderGrabActive] = grey(0.75f);
  c[ImGuiCol_CheckMark] = grey(0.85f);
  c[ImGuiCol_ScrollbarBg] = grey(0.05f, 0.6f);
  c[ImGuiCol_ScrollbarGrab] = grey(0.30f);
  c[ImGuiCol_NavHighlight] = ImVec4(0.82f, 0.74f, 0.60f, 1.0f);  // the one warm colour: where the pad is
  c[ImGuiCol_Separator] = grey(0.25f);
  style.WindowRounding = 6.0f;
  style.FrameRounding = 5.0f;
  style.GrabRounding = 5.0f;
  style.WindowBorderSize = 1.0f;
  style.FrameBorderSize = 1.0f;
  style.WindowPadding = ImVec2(24, 20);
  style.FramePadding = ImVec2(16, 14);
  style.ItemSpacing = ImVec2(16, 12);
  style.ItemInnerSpacing = ImVec2(12, 8);
  style.GrabMinSize = 36;
  style.ScrollbarSize = 28;
  style.TouchExtraPadding = ImVec2(6, 6);
  // Has to follow the sizes above, which are for the reference height. At 360 high the scale is
  // 0.5 and a frame padding of 16 by 14 becomes 8 by 7.
  style.ScaleAllSizes(s);
  ImGui::GetStyle() = style;
  ImGuiIO& io = ImGui::GetIO();
  const ImFont* font =
      io.FontDefault ? io.FontDefault : (io.Fonts->Fonts.Size ? io.Fonts->Fonts[0] : nullptr);
  // Divides by the font's real size, so the fallback font comes out at the same text height. With
  // the 64 pixel font at 720 high this is 28 / 64 = 0.4375.
  io.FontGlobalScale = kWidgetTextSize * s / (font ? font->FontSize : kFontPixels);
}

}  // namespace ow
