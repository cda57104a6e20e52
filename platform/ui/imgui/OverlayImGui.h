#pragma once
// The overlay as ImGui widgets, with no window system and no renderer: one call builds a whole
// frame from the runtime's scene (images by order, panel texts, menus, the settings screen,
// captions, touch controls) and then runs what was pressed. The window feeds it SDL input and draws its draw
// lists with GLES3; tests feed it by hand and look at the result.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/TouchLayout.h"
#include "platform/scene/Runtime.h"
#include "platform/settings/Settings.h"
#include "platform/ui/imgui/OverlayModel.h"

struct ImGuiContext;
struct ImDrawList;

namespace ow {

struct FontRanges;

class OverlayImGui {
 public:
  // The overlay reads `settings` and says `texts` in the language the settings choose.
  OverlayImGui(Settings& settings, Texts& texts);
  ~OverlayImGui();
  OverlayImGui(const OverlayImGui&) = delete;
  OverlayImGui& operator=(const OverlayImGui&) = delete;

  // Makes this overlay's ImGui context the current one (every call here does it too).
  void makeCurrent() const;
  ImGuiContext* context() const { return context_; }

  // Builds the font atlas, once: the fonts read through `reader`, from the `resources` folder.
  void loadFont(const AssetReader& reader, const std::filesystem::path& resources);

  // One frame. The caller has set ImGui's display size, time step and input for it. Presses
  // run after the frame is built: button listeners, then the settings screen's Back.
  void frame(Runtime& rt);

  // Draw the on-screen touch controls (while no menu is up): a touch screen is in use.
  bool touchControls = false;
  // Show the brightness calibration in a corner (the first start's title screen): a dark sign
  // on the game's own black that should be barely visible, and the brightness slider.
  bool calibration = false;
  // What the screen loses at its edges to notches, rounded corners and system bars: the touch
  // controls are drawn inside the rest.
  SafeInsets safeInsets;

  // What the last frame showed, for the window and for tests.
  struct ShownButton {
    std::string text;
    Box box;
  };
  // Every text the last frame drew, with the room it had (a button's inside, a settings row's
  // cell, a panel's line) and the size it took, so that nothing spilling out goes unseen.
  struct ShownText {
    std::string text;
    Box room;
    float width = 0, height = 0;
    bool fits() const { return width <= room.w + 0.5f && height <= room.h + 0.5f; }
  };
  const OverlayContent& content() const { return content_; }
  const std::vector<ShownButton>& shownButtons() const { return shownButtons_; }
  const std::vector<ShownText>& shownTexts() const { return shownTexts_; }

 private:
  // The actions of the frame being drawn (only while `frame` runs).
  const InputActions& input() const { return inputOf(*frameRuntime_); }
  void drawLayer(const OverlayLayer& layer, ImDrawList* list, float width, float height);
  void drawMenu(const OverlayLayer& layer, const PanelLayout& layout);
  void drawSettings(float width, float height);
  void drawSetting(const SettingField& field);
  void drawCalibration(float width, float height);
  void drawCaptions(ImDrawList* list, float width, float height);
  void drawTouchControls(ImDrawList* list, float width, float height);
  void runPresses();
  bool focusIfNew(const std::string& window);

  ImGuiContext* context_;
  std::unique_ptr<FontRanges> fontRanges_;  // what the context's atlas reads, kept as long as it
  Settings& settings_;
  Texts& texts_;
  Runtime* frameRuntime_ = nullptr;  // the runtime whose frame is being drawn
  OverlayContent content_;
  std::vector<ShownButton> shownButtons_;
  std::vector<ShownText> shownTexts_;
  std::vector<Ref<Button>> pressed_;
  Ref<SettingsPanel> backPressed_;
  std::set<std::string> shownBefore_, shownNow_;
};

}  // namespace ow
