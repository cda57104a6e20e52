#pragma once
// What the overlay shows this frame, read from the scene without drawing anything: full-screen
// images by their order, each panel's texts, the menus (the buttons of a panel's active
// children), an open settings screen and the live captions. And where
// things go on a screen of a given size. The ImGui side only turns this into pixels and clicks.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/scene/Texts.h"
#include "platform/settings/Settings.h"
#include "platform/ui/SettingsPanel.h"
#include "platform/ui/Widgets.h"

namespace ow {

// Sizes are given for a screen 720 units high and scale with the real height.
inline constexpr float kReferenceHeight = 720.0f;
inline constexpr double kCaptionSeconds = 2.5;

struct OverlayText {
  std::string text;
  Rgba colour{1, 1, 1, 1};
  float size = 24;  // at the reference height
};

// One scene object's widgets, drawn together at its order.
struct OverlayLayer {
  Ref<SceneObject> object;
  std::int32_t order = 0;            // the highest order of its images; 0 without images
  std::vector<Rgba> fills;           // its full-screen images that show (alpha above 0)
  std::vector<OverlayText> texts;    // its texts, in component order
  std::vector<Ref<Button>> buttons;  // a menu: its own button and those of its active children
  bool isMenu() const { return !buttons.empty(); }
};

struct OverlayContent {
  std::vector<OverlayLayer> layers;   // by order; equal orders in scene order
  Ref<SettingsPanel> settingsScreen;  // the settings screen, while it is open
  std::vector<std::string> captions;  // when captions are on
  bool menuShown() const;
  // The order the menus sit at: layers above it are drawn over the menus' buttons.
  std::int32_t menuOrder() const;
};

// Texts and captions are worded in the language of `texts`.
OverlayContent collectOverlay(const Scene& scene, const Settings& settings, const Texts& texts, double now);

// Captions of the sounds under way: a source's playing clip, and each one-shot started within
// the last kCaptionSeconds (or its length, if longer). Each is named by its clip's caption in
// the scene (ClipVoice), else by its source's. Each caption once, in scene order.
std::vector<std::string> liveCaptions(const Scene& scene, const Texts& texts, double now);

// A button's text: its label in the language of `texts`, or its object's name when it has none.
std::string buttonText(const Texts& texts, const Button& b);

struct Box {
  float x = 0, y = 0, w = 0, h = 0;
  float centreX() const { return x + w / 2; }
  float centreY() const { return y + h / 2; }
  bool overlaps(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

struct PanelLayout {
  std::vector<Box> texts;  // one line each, as wide as the screen: text is centred in it
  std::vector<float> textPixels;
  std::vector<Box> buttons;  // a centred column under the texts
};

// The height unit: 1 at the reference height.
float uiScale(float screenHeight);
// A panel's texts and buttons as one block, centred on the screen.
PanelLayout layoutPanel(float width, float height, const std::vector<float>& textSizes, std::size_t buttons);
// Where the captions' lines go: centred, low on the screen.
Box captionBox(float width, float height, std::size_t lines);

}  // namespace ow
