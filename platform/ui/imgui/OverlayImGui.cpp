#include "platform/ui/imgui/OverlayImGui.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <optional>

#include "platform/input/Input.h"
#include "platform/input/TouchLayout.h"
#include "platform/ui/imgui/OverlayStyle.h"

namespace ow {

namespace {

ImU32 colourOf(const Rgba& c, float alphaScale = 1.0f) {
  auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
  return ImGui::ColorConvertFloat4ToU32(ImVec4(unit(c.r), unit(c.g), unit(c.b), unit(c.a) * alphaScale));
}

// Returns the size the text takes, unwrapped: wider than the box, it spills over its edges.
ImVec2 centredText(ImDrawList* list, const std::string& text, const Box& box, float pixels, ImU32 colour) {
  ImFont* font = ImGui::GetFont();
  const char* begin = text.c_str();
  const char* end = begin + text.size();
  const ImVec2 size = font->CalcTextSizeA(pixels, FLT_MAX, box.w, begin, end);
  const ImVec2 at(box.centreX() - size.x / 2, box.centreY() - size.y / 2);
  list->AddText(font, pixels, at, colour, begin, end, box.w);
  return font->CalcTextSizeA(pixels, FLT_MAX, 0, begin, end);
}

// The widget library's size of a text at the current widget size.
ImVec2 widgetTextSize(const std::string& text) { return ImGui::CalcTextSize(text.c_str(), nullptr, false); }

std::optional<Language> chosenLanguage(LanguageChoice choice) {
  switch (choice) {
    case LanguageChoice::English:
      return Language::English;
    case LanguageChoice::Korean:
      return Language::Korean;
    default:
      return std::nullopt;
  }
}

constexpr ImGuiWindowFlags kMenuFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings;
constexpr ImGuiWindowFlags kSettingsFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                            ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                            ImGuiWindowFlags_NoSavedSettings;

}  // namespace

OverlayImGui::OverlayImGui(Settings& settings, Texts& texts)
    : context_(nullptr), settings_(settings), texts_(texts) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the game writes no files
  io.LogFilename = nullptr;
  // Menus work with the keyboard and a pad as well as with the mouse and touch. Moving through
  // a menu does not claim the keyboard: the pause key must still reach the pause manager. The
  // cursor's look and lock belong to the game (the pause menu sets them), not to ImGui.
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad |
                    ImGuiConfigFlags_NavNoCaptureKeyboard | ImGuiConfigFlags_NoMouseCursorChange;
  // Keyboard navigation wants every key mapped; until SDL's backend brings the real table
  // (there is none in an offscreen picture or a test) the keys map to slots nothing presses.
  for (int k = 0; k < ImGuiKey_COUNT; ++k) io.KeyMap[k] = k;
  if (previous) ImGui::SetCurrentContext(previous);
}

OverlayImGui::~OverlayImGui() { ImGui::DestroyContext(context_); }

void OverlayImGui::makeCurrent() const { ImGui::SetCurrentContext(context_); }

void OverlayImGui::loadFont(const AssetReader& reader, const std::filesystem::path& resources) {
  makeCurrent();
  if (ImGui::GetIO().Fonts->IsBuilt()) return;
  fontRanges_ = std::make_unique<FontRanges>();
  loadOverlayFont(reader, resources, texts_.table, *fontRanges_);
}

bool OverlayImGui::focusIfNew(const std::string& window) {
  shownNow_.insert(window);
  // Focus a window that has just appeared, or any when nothing has focus (say after a click
  // beside the menu), so the pad and the keys can move through it at once.
  if (!shownBefore_.count(window) || !ImGui::IsWindowFocused(ImGuiFocusedFlags_AnyWindow)) {
    ImGui::SetNextWindowFocus();
    return true;
  }
  return false;
}

void OverlayImGui::frame(Runtime& rt) {
  makeCurrent();
  frameRuntime_ = &rt;
  ImGuiIO& io = ImGui::GetIO();
  loadFont(rt.resources().reader(), rt.resources().root());
  const float width = io.DisplaySize.x, height = io.DisplaySize.y;
  applyOverlayStyle(height);
  texts_.language = texts_.pick(chosenLanguage(settings_.language));
  content_ =
      rt.scene() ? collectOverlay(*rt.scene(), settings_, texts_, rt.time().realTime) : OverlayContent{};
  shownButtons_.clear();
  shownTexts_.clear();
  shownNow_.clear();

  ImGui::NewFrame();
  if (width > 0 && height > 0) {
    ImDrawList* below = ImGui::GetBackgroundDrawList();
    ImDrawList* above = ImGui::GetForegroundDrawList();
    const bool menus = content_.menuShown();
    if (touchControls && !menus && !content_.settingsScreen) drawTouchControls(below, width, height);
    // Layers up to the menus' order lie under the menus' buttons, higher ones (a fade) over them.
    const std::int32_t menuOrder = content_.menuOrder();
    for (const OverlayLayer& layer : content_.layers)
      drawLayer(layer, menus && layer.order > menuOrder ? above : below, width, height);
    // The settings screen fills the middle and the bottom of the screen, where captions go.
    if (content_.settingsScreen)
      drawSettings(width, height);
    else
      drawCaptions(above, width, height);
    if (calibration && !content_.settingsScreen) drawCalibration(width, height);
  }
  ImGui::Render();
  shownBefore_ = shownNow_;
  runPresses();
  frameRuntime_ = nullptr;
}

void OverlayImGui::drawLayer(const OverlayLayer& layer, ImDrawList* list, float width, float height) {
  for (const Rgba& fill : layer.fills)
    list->AddRectFilled(ImVec2(0, 0), ImVec2(width, height), colourOf(fill));
  std::vector<float> sizes;
  for (const OverlayText& t : layer.texts) sizes.push_back(t.size);
  const PanelLayout layout = layoutPanel(width, height, sizes, layer.buttons.size());
  for (std::size_t i = 0; i < layer.texts.size(); ++i) {
    const ImVec2 size = centredText(list, layer.texts[i].text, layout.texts[i], layout.textPixels[i],
                                    colourOf(layer.texts[i].colour));
    shownTexts_.push_back({layer.texts[i].text, layout.texts[i], size.x, size.y});
  }
  if (layer.isMenu()) drawMenu(layer, layout);
}

void OverlayImGui::drawMenu(const OverlayLayer& layer, const PanelLayout& layout) {
  const SceneObject* panel = layer.object.get();
  if (!panel) return;
  const std::string id = "##menu" + std::to_string(panel->handleIndex());
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
  focusIfNew(id);
  if (ImGui::Begin(id.c_str(), nullptr, kMenuFlags)) {
    std::size_t focused = 0;  // the first button, unless the keys or the pad moved on
    for (std::size_t i = 0; i < layer.buttons.size(); ++i) {
      Button* b = layer.buttons[i].get();
      if (!b) continue;
      const Box& box = layout.buttons[i];
      const std::string text = buttonText(texts_, *b);
      ImGui::SetCursorScreenPos(ImVec2(box.x, box.y));
      ImGui::PushID(static_cast<int>(b->handleIndex()));
      if (ImGui::Button(text.c_str(), ImVec2(box.w, box.h))) pressed_.push_back(layer.buttons[i]);
      if (i == 0) ImGui::SetItemDefaultFocus();
      if (ImGui::IsItemFocused()) focused = i;
      ImGui::PopID();
      shownButtons_.push_back({text, box});
      const ImVec2 pad = ImGui::GetStyle().FramePadding;
      const ImVec2 size = widgetTextSize(text);
      shownTexts_.push_back({text, {box.x + pad.x, box.y, box.w - 2 * pad.x, box.h}, size.x, size.y});
    }
    // The accept press (Return, Space, the pad's A) presses the top menu's focused button, once
    // however many ways it came.
    const bool top = layer.order == content_.menuOrder();
    if (top && input().menuAccept && focused < layer.buttons.size() &&
        std::find(pressed_.begin(), pressed_.end(), layer.buttons[focused]) == pressed_.end())
      pressed_.push_back(layer.buttons[focused]);
  }
  ImGui::End();
}

void OverlayImGui::drawSettings(float width, float height) {
  const float s = uiScale(height);
  ImGui::SetNextWindowPos(ImVec2(width / 2, height / 2), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  // As wide as suits the screen, as high as its rows (a height of 0 fits the contents).
  const float w = std::min(width * 0.94f, 780.0f * s);
  ImGui::SetNextWindowSize(ImVec2(w, 0));
  ImGui::SetNextWindowSizeConstraints(ImVec2(w, 0), ImVec2(w, height * 0.94f));
  focusIfNew("##settings");
  if (ImGui::Begin("##settings", nullptr, kSettingsFlags)) {
    const Box title{ImGui::GetCursorScreenPos().x, ImGui::GetCursorScreenPos().y,
                    ImGui::GetContentRegionAvail().x, 44 * s};
    const std::string heading = texts_.say("settings.title");
    const ImVec2 headingSize =
        centredText(ImGui::GetWindowDrawList(), heading, title, 40 * s, ImGui::GetColorU32(ImGuiCol_Text));
    shownTexts_.push_back({heading, title, headingSize.x, headingSize.y});
    ImGui::Dummy(ImVec2(title.w, title.h));
    ImGui::Separator();
    // The rows a little closer than the menus' buttons, so that all of them fit a screen.
    const ImGuiStyle& style = ImGui::GetStyle();
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(style.FramePadding.x, 4 * s));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(style.ItemSpacing.x, 4 * s));
    if (ImGui::BeginTable("##rows", 2, ImGuiTableFlags_SizingStretchSame)) {
      bool first = true;
      auto row = [&](const char* key) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::AlignTextToFramePadding();
        const std::string label = texts_.say(key);
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const ImVec2 size = widgetTextSize(label);
        shownTexts_.push_back(
            {label, {at.x, at.y, ImGui::GetContentRegionAvail().x, ImGui::GetFrameHeight()}, size.x, size.y});
        ImGui::TextUnformatted(label.c_str());
        ImGui::TableNextColumn();
        ImGui::SetNextItemWidth(-FLT_MIN);
      };
      auto focusFirst = [&] {
        if (first) ImGui::SetItemDefaultFocus();
        first = false;
      };
      for (const SettingField& field : settingFields()) {
        row(field.label);
        drawSetting(field);
        focusFirst();
      }
      ImGui::EndTable();
    }
    ImGui::PopStyleVar(2);
    ImGui::Spacing();
    const ImVec2 back(ImGui::GetContentRegionAvail().x, std::max(56.0f * s, 44.0f));
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // The Back button, Escape, a phone's back button or the pad's B closes the screen.
    const InputActions& input = this->input();
    const std::string backText = texts_.say("settings.back");
    if (ImGui::Button(backText.c_str(), back) || input.pausePressed || input.menuBack)
      backPressed_ = content_.settingsScreen;
    shownButtons_.push_back({backText, {at.x, at.y, back.x, back.y}});
    const ImVec2 backSize = widgetTextSize(backText);
    shownTexts_.push_back({backText,
                           {at.x + style.FramePadding.x, at.y, back.x - 2 * style.FramePadding.x, back.y},
                           backSize.x,
                           backSize.y});
  }
  ImGui::End();
}

// In the lower right corner of the safe area (clear of a notch), clear of the title's lines and
// buttons, and never taking the keys from its menu. The sign and its ground are scaled by the
// brightness as the 3D view is: the ground is the station's darkest, the sign a little above it.
void OverlayImGui::drawCalibration(float width, float height) {
  const float s = uiScale(height);
  const float w = std::min(width * 0.26f, 360.0f * s);
  const float pad = 12 * s;
  const SafeInsets safe = safeInsets.clamped();
  const float right = width * (1 - safe.right), bottom = height * (1 - safe.bottom);
  ImGui::SetNextWindowPos(ImVec2(right - w - 16 * s, bottom - 16 * s), ImGuiCond_Always, ImVec2(0, 1));
  ImGui::SetNextWindowSize(ImVec2(w, 0));
  constexpr ImGuiWindowFlags flags = kSettingsFlags | ImGuiWindowFlags_NoFocusOnAppearing |
                                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav;
  if (ImGui::Begin("##calibration", nullptr, flags)) {
    ImDrawList* list = ImGui::GetWindowDrawList();
    const float b = std::isfinite(settings_.brightness) ? settings_.brightness : 1.0f;
    auto dark = [b](float r, float g, float bl) {
      return ImGui::ColorConvertFloat4ToU32(
          ImVec4(std::min(r * b, 1.0f), std::min(g * b, 1.0f), std::min(bl * b, 1.0f), 1.0f));
    };
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float room = ImGui::GetContentRegionAvail().x, tall = room * 0.38f;
    list->AddRectFilled(at, ImVec2(at.x + room, at.y + tall), dark(0.012f, 0.016f, 0.02f));
    const Box sign{at.x + room * 0.18f, at.y + tall * 0.22f, room * 0.64f, tall * 0.56f};
    list->AddRectFilled(ImVec2(sign.x, sign.y), ImVec2(sign.x + sign.w, sign.y + sign.h),
                        dark(0.045f, 0.047f, 0.05f), 6 * s);
    centredText(list, texts_.say("title.name"), sign, sign.h * 0.5f, dark(0.075f, 0.077f, 0.08f));
    ImGui::Dummy(ImVec2(room, tall + pad * 0.5f));
    const std::string hint = texts_.say("calibrate.hint");
    const Box line{ImGui::GetCursorScreenPos().x, ImGui::GetCursorScreenPos().y, room, 26 * s};
    // As large as the widgets' text, smaller where the line would not fit the panel.
    const float full = ImGui::GetFontSize();
    const float across = ImGui::GetFont()->CalcTextSizeA(full, FLT_MAX, 0, hint.c_str()).x;
    const float pixels = std::min(full, full * room * 0.95f / std::max(across, 1.0f));
    const ImVec2 shown = centredText(list, hint, line, pixels, ImGui::GetColorU32(ImGuiCol_Text));
    shownTexts_.push_back({hint, line, shown.x, shown.y});
    ImGui::Dummy(ImVec2(room, line.h));
    ImGui::SetNextItemWidth(-FLT_MIN);
    drawSetting(settingField("brightness"));
  }
  ImGui::End();
}

// One setting's control; what the player sets enters the settings through the table, which
// brings it into its range.
void OverlayImGui::drawSetting(const SettingField& field) {
  const std::string id = std::string("##") + field.key;
  switch (field.kind) {
    case SettingKind::Switch: {
      bool on = settings_.*field.flag;
      if (ImGui::Checkbox(id.c_str(), &on)) enterSwitch(settings_, field, on);
      break;
    }
    case SettingKind::Number: {
      const ImGuiSliderFlags clamp = ImGuiSliderFlags_AlwaysClamp;
      if (field.steps > 0) {
        int shown = static_cast<int>(std::lround(settings_.*field.number * field.steps));
        if (ImGui::SliderInt(id.c_str(), &shown, static_cast<int>(std::lround(field.lowest * field.steps)),
                             static_cast<int>(std::lround(field.highest * field.steps)), field.format, clamp))
          enter(settings_, field, shown / field.steps);
      } else {
        float value = settings_.*field.number;
        if (ImGui::SliderFloat(id.c_str(), &value, field.lowest, field.highest, field.format, clamp))
          enter(settings_, field, value);
      }
      break;
    }
    case SettingKind::Choice: {
      // Each option is named in the language of the moment (a language in its own words).
      const int now = field.choice(settings_);
      const std::string shown = texts_.say(field.optionLabels[static_cast<std::size_t>(now)]);
      const ImVec2 at = ImGui::GetCursorScreenPos();
      const float width = ImGui::CalcItemWidth();
      const ImGuiStyle& style = ImGui::GetStyle();
      const ImVec2 size = widgetTextSize(shown);
      // The preview sits left of the arrow's square, inside the frame's padding.
      shownTexts_.push_back(
          {shown,
           {at.x + style.FramePadding.x, at.y, width - ImGui::GetFrameHeight() - 2 * style.FramePadding.x,
            ImGui::GetFrameHeight()},
           size.x,
           size.y});
      if (ImGui::BeginCombo(id.c_str(), shown.c_str())) {
        // Each option as tall as a settings row, its name in the middle: as easy to tap.
        const float tall = ImGui::GetFrameHeight();
        ImGui::PushStyleVar(ImGuiStyleVar_SelectableTextAlign, ImVec2(0.0f, 0.5f));
        for (std::size_t i = 0; i < field.options.size(); ++i) {
          const bool current = static_cast<int>(i) == now;
          const std::string option = texts_.say(field.optionLabels[i]);
          const Box box{ImGui::GetCursorScreenPos().x, ImGui::GetCursorScreenPos().y,
                        ImGui::GetContentRegionAvail().x, tall};
          if (ImGui::Selectable(option.c_str(), current, 0, ImVec2(0, tall)))
            enter(settings_, field, static_cast<double>(i));
          if (current) ImGui::SetItemDefaultFocus();
          shownButtons_.push_back({option, box});
          const ImVec2 optionSize = widgetTextSize(option);
          shownTexts_.push_back({option, box, optionSize.x, optionSize.y});
        }
        ImGui::PopStyleVar();
        ImGui::EndCombo();
      }
      break;
    }
  }
}

void OverlayImGui::drawCaptions(ImDrawList* list, float width, float height) {
  if (content_.captions.empty()) return;
  const float s = uiScale(height);
  const Box box = captionBox(width, height, content_.captions.size());
  list->AddRectFilled(ImVec2(box.x, box.y), ImVec2(box.x + box.w, box.y + box.h), colourOf({0, 0, 0, 0.62f}),
                      6 * s);
  const float line = (box.h - 16 * s) / static_cast<float>(content_.captions.size());
  for (std::size_t i = 0; i < content_.captions.size(); ++i) {
    const Box at{box.x, box.y + 8 * s + line * static_cast<float>(i), box.w, line};
    const ImVec2 size =
        centredText(list, content_.captions[i], at, 30 * s, colourOf({0.92f, 0.91f, 0.88f, 1}));
    shownTexts_.push_back({content_.captions[i], at, size.x, size.y});
  }
}

void OverlayImGui::drawTouchControls(ImDrawList* list, float width, float height) {
  const TouchLayout t = touchLayout(width / height, settings_.touchControlSize, safeInsets);
  const float s = uiScale(height);
  const ImU32 line = colourOf({1, 1, 1, 0.28f});
  const ImU32 fill = colourOf({1, 1, 1, 0.10f});
  // The movement stick where the left thumb rests.
  const ImVec2 stick(t.stickX * width, t.stickY * height);
  const float r = t.stickRadius * height;
  list->AddCircleFilled(stick, r, fill, 48);
  list->AddCircle(stick, r, line, 48, 3 * s);
  list->AddCircleFilled(stick, r * 0.42f, colourOf({1, 1, 1, 0.22f}), 32);
  // A faint hint that the right half turns the view.
  const ImVec2 look((t.lookArea.x + t.lookArea.w * 0.62f) * width, t.stickY * height);
  const float lr = r * 0.6f;
  list->AddCircle(look, lr, colourOf({1, 1, 1, 0.14f}), 40, 2 * s);
  for (int k = 0; k < 4; ++k) {
    const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 2;
    const ImVec2 d(std::cos(a), std::sin(a));
    const ImVec2 tip(look.x + d.x * lr * 1.35f, look.y + d.y * lr * 1.35f);
    const ImVec2 side(-d.y * lr * 0.18f, d.x * lr * 0.18f);
    const ImVec2 base(look.x + d.x * lr * 1.12f, look.y + d.y * lr * 1.12f);
    list->AddTriangleFilled(tip, ImVec2(base.x + side.x, base.y + side.y),
                            ImVec2(base.x - side.x, base.y - side.y), colourOf({1, 1, 1, 0.16f}));
  }
  // The buttons: rounded squares with a sign inside; the sign is sized by `w` and `h` and drawn
  // around the button's centre (cx, cy).
  float w = 0, h = 0, cx = 0, cy = 0;
  auto button = [&](const ScreenRect& b) {
    const ImVec2 p0(b.x * width, b.y * height), p1((b.x + b.w) * width, (b.y + b.h) * height);
    list->AddRectFilled(p0, p1, fill, 8 * s);
    list->AddRect(p0, p1, line, 8 * s, 0, 3 * s);
    w = p1.x - p0.x;
    h = p1.y - p0.y;
    cx = (p0.x + p1.x) / 2;
    cy = (p0.y + p1.y) / 2;
  };
  // Run, over the stick: two chevrons pointing ahead.
  button(t.runButton);
  const float rw = w * 0.26f, rh = h * 0.14f;
  for (float dy : {-rh * 1.1f, rh * 1.1f}) {
    const ImVec2 chevron[3] = {ImVec2(cx - rw, cy + dy + rh), ImVec2(cx, cy + dy - rh),
                               ImVec2(cx + rw, cy + dy + rh)};
    list->AddPolyline(chevron, 3, line, 0, 4 * s);
  }
  // Pause: two bars.
  button(t.pauseButton);
  const float bw = w * 0.14f, bh = h * 0.46f;
  list->AddRectFilled(ImVec2(cx - bw * 1.8f, cy - bh / 2), ImVec2(cx - bw * 0.6f, cy + bh / 2), line);
  list->AddRectFilled(ImVec2(cx + bw * 0.6f, cy - bh / 2), ImVec2(cx + bw * 1.8f, cy + bh / 2), line);
}

void OverlayImGui::runPresses() {
  // The listeners may hide panels, load scenes or quit: the frame's widgets are done by now.
  std::vector<Ref<Button>> pressed;
  pressed.swap(pressed_);
  for (const Ref<Button>& b : pressed)
    if (Button* button = b.get()) button->click();
  Ref<SettingsPanel> back = backPressed_;
  backPressed_.reset();
  if (SettingsPanel* screen = back.get()) screen->close();
}

}  // namespace ow
