/*
 * Turns the scene into one frame's overlay content and works out where that content goes, without
 * drawing. collectOverlay first walks the objects, building a layer for those with images or texts
 * and noting which panels own buttons, then adds the buttons in a second pass, drops empty layers
 * and sorts the rest. liveCaptions reads the audio sources' state and history against the given
 * time. The layout functions depend only on screen size, text sizes and counts, and share uiScale
 * so that everything grows with the height.
 */
#include "platform/ui/imgui/OverlayModel.h"

#include <algorithm>
#include <map>

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipVoice.h"

namespace ow {

namespace {

bool shows(const Component& c) { return c.alive() && c.activeAndEnabled(); }

// Finds the object's layer or appends an empty one. The map holds positions, not pointers, because
// push_back may move the layers; for the same reason the returned reference is good only until the
// next call that adds one.
OverlayLayer& layerOf(std::vector<OverlayLayer>& layers, std::map<const SceneObject*, std::size_t>& index,
                      const SceneObject& o) {
  auto [it, added] = index.emplace(&o, layers.size());
  if (added) {
    layers.push_back({});
    layers.back().object = Ref<SceneObject>(const_cast<SceneObject*>(&o));
  }
  return layers[it->second];
}

}  // namespace

bool OverlayContent::menuShown() const {
  return std::any_of(layers.begin(), layers.end(), [](const OverlayLayer& l) { return l.isMenu(); });
}

std::int32_t OverlayContent::menuOrder() const {
  // Without a menu this stays at INT32_MIN, so every layer's order is at or above it.
  std::int32_t order = INT32_MIN;
  for (auto& l : layers)
    if (l.isMenu()) order = std::max(order, l.order);
  return order;
}

std::string buttonText(const Texts& texts, const Button& b) {
  return b.label.empty() ? b.object().name() : texts.say(b.label);
}

OverlayContent collectOverlay(const Scene& scene, const Settings& settings, const Texts& words, double now) {
  OverlayContent out;
  std::map<const SceneObject*, std::size_t> index;
  std::vector<const SceneObject*> panels;  // objects whose buttons make a menu, in scene order

  for (const auto& owned : scene.objects()) {
    const SceneObject& o = *owned;
    if (!o.alive() || !o.activeInHierarchy()) continue;
    bool hasImage = false;
    std::int32_t order = INT32_MIN;
    std::vector<Rgba> fills;
    std::vector<OverlayText> texts;
    bool hasButton = false;
    for (const auto& c : o.components()) {
      if (!shows(*c)) continue;
      if (auto* image = dynamic_cast<const OverlayImage*>(c.get())) {
        hasImage = true;
        order = std::max(order, image->order);
        // A full-screen image is the only kind with a place on screen; at alpha 0 it shows nothing.
        if (image->fullscreen && image->colour.a > 0) fills.push_back(image->colour);
      } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
        if (!text->text.empty())
          texts.push_back({words.say(text->text, text->values), text->colour, text->size});
      } else if (dynamic_cast<const Button*>(c.get())) {
        hasButton = true;
      }
    }
    if (hasButton) {
      // Sibling buttons share their parent as panel and so form one menu; a button without a
      // parent is its own panel.
      const SceneObject* panel = o.parent() ? o.parent() : &o;
      if (std::find(panels.begin(), panels.end(), panel) == panels.end()) panels.push_back(panel);
    }
    // An image that fills nothing still earns a layer here: its order is then kept for a menu that
    // the second pass may hang on the same object.
    if (!hasImage && texts.empty()) continue;
    OverlayLayer& l = layerOf(out.layers, index, o);
    l.order = hasImage ? order : 0;
    l.fills = std::move(fills);
    l.texts = std::move(texts);
  }

  // A menu's buttons in the panel's child order: a parentless button is a menu of its own.
  for (const SceneObject* panel : panels) {
    // A panel with neither images nor texts gets its layer only now, at order 0.
    OverlayLayer& l = layerOf(out.layers, index, *panel);
    auto addButtons = [&](const SceneObject& o) {
      if (!o.alive() || !o.activeInHierarchy()) return;
      for (const auto& c : o.components())
        if (auto* b = dynamic_cast<Button*>(c.get()); b && shows(*b)) l.buttons.push_back(Ref<Button>(b));
    };
    // A panel that has a parent does not list its own button: the first pass put that button in
    // the parent's menu, and it would otherwise appear twice.
    if (!panel->parent()) addButtons(*panel);
    for (const SceneObject* child : panel->children()) addButtons(*child);
  }

  // Erasing and sorting shift positions, so the index must not be used from here on.
  out.layers.erase(std::remove_if(out.layers.begin(), out.layers.end(),
                                  [](const OverlayLayer& l) {
                                    return l.fills.empty() && l.texts.empty() && l.buttons.empty();
                                  }),
                   out.layers.end());
  std::stable_sort(out.layers.begin(), out.layers.end(),
                   [](const OverlayLayer& a, const OverlayLayer& b) { return a.order < b.order; });

  for (Component* c : scene.components())
    if (auto* s = dynamic_cast<SettingsPanel*>(c); s && shows(*s)) {
      out.settingsScreen = Ref<SettingsPanel>(s);
      break;
    }

  if (settings.captions) out.captions = liveCaptions(scene, words, now);
  return out;
}

std::vector<std::string> liveCaptions(const Scene& scene, const Texts& texts, double now) {
  std::vector<std::string> out;
  ClipVoices voices;
  auto tell = [&](const AudioSource& s, const AudioClip& clip) {
    const std::string& caption = captionFor(voices.of(scene, &clip), s.caption);
    if (caption.empty()) return;
    std::string shown = texts.say(caption);
    // Compared after wording, so two captions that read the same in the current language show
    // once.
    if (std::find(out.begin(), out.end(), shown) == out.end()) out.push_back(std::move(shown));
  };
  for (const auto& owned : scene.objects()) {
    if (!owned->alive()) continue;
    for (const auto& c : owned->components()) {
      auto* s = dynamic_cast<const AudioSource*>(c.get());
      if (!s || !s->alive()) continue;
      const AudioClip* assigned = s->clip.get();
      if (s->playing() && assigned && !assigned->placeholder) tell(*s, *assigned);
      // Recent one-shots sit at the end of the history: look back only as far as they can reach.
      for (auto e = s->history.rbegin(); e != s->history.rend(); ++e) {
        const double age = now - e->time;
        // The break relies on the history being in time order. It also caps long clips: a one-shot
        // of 90 seconds loses its caption after 60.
        if (age > 60) break;
        if (e->action != AudioSource::Action::OneShot || age < 0) continue;
        const AudioClip* clip = e->clip.get();
        if (!clip || clip->placeholder) continue;  // a clip with no sound says nothing
        // A clip of 1 second keeps its caption for 2.5 seconds, one of 4 seconds for 4.
        if (age <= std::max(kCaptionSeconds, double(clip->seconds))) tell(*s, *clip);
      }
    }
  }
  return out;
}

float uiScale(float screenHeight) { return std::max(screenHeight, 1.0f) / kReferenceHeight; }

PanelLayout layoutPanel(float width, float height, const std::vector<float>& textSizes, std::size_t buttons) {
  const float s = uiScale(height);
  const float lineGap = 1.3f;
  // On a screen 360 high the scale is 0.5, giving 36, so the floor of 44 applies.
  const float buttonHeight = std::max(72.0f * s, 44.0f);  // a thumb's width, at the least
  const float buttonWidth = std::min(width * 0.8f, 480.0f * s);
  const float buttonGap = 18.0f * s;
  const float textToButtons = 36.0f * s;

  float total = 0;
  for (float t : textSizes) total += t * s * lineGap;
  if (buttons > 0) {
    if (!textSizes.empty()) total += textToButtons;
    // The count is unsigned: without the check above, zero buttons would wrap round to a huge
    // number of gaps.
    total += static_cast<float>(buttons) * buttonHeight + static_cast<float>(buttons - 1) * buttonGap;
  }
  // A block taller than the screen starts at the top and runs off the bottom. For example, at
  // height 720 one text of 24 and two buttons total 31.2 + 36 + 144 + 18 = 229.2, so y starts at
  // 245.4 and the buttons sit at 312.6 and 402.6.
  float y = std::max(0.0f, (height - total) / 2);

  PanelLayout out;
  for (float t : textSizes) {
    const float line = t * s * lineGap;
    out.texts.push_back({0, y, width, line});
    out.textPixels.push_back(t * s);
    y += line;
  }
  if (buttons > 0 && !textSizes.empty()) y += textToButtons;
  for (std::size_t i = 0; i < buttons; ++i) {
    out.buttons.push_back({(width - buttonWidth) / 2, y, buttonWidth, buttonHeight});
    y += buttonHeight + buttonGap;
  }
  return out;
}

Box captionBox(float width, float height, std::size_t lines) {
  const float s = uiScale(height);
  const float line = 30.0f * s * 1.3f;
  const float h = line * static_cast<float>(lines) + 16.0f * s;
  // Low and narrow enough to sit between the touch stick and the look area.
  const float w = std::min(width * 0.9f, 620.0f * s);
  // The bottom edge stays at 96% of the height and more lines grow the box upwards: at 720 high,
  // two lines make it 94 high with its top at 597.2.
  return {(width - w) / 2, height * 0.96f - h, w, h};
}

}  // namespace ow
