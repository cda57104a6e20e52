#pragma once
// Overlay widgets: an image with a colour (platform/render/OverlayImage.h), a button with click
// listeners, a line of text.
#include "platform/render/OverlayImage.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"

namespace ow {

class Button : public DataComponent {
 public:
  static constexpr std::string_view kKind = "Button";
  static void describe(Describe<Button>& d) { d.field("label", &Button::label); }
  std::string label;

  // Raised by a press. Its listeners are named "click", the call a failing one's error line
  // names.
  Event clickEvent;
  // What a press of the button does: every listener in the order added.
  void click() { clickEvent.raise(); }
};

class Text : public DataComponent {
 public:
  static constexpr std::string_view kKind = "Text";
  static void describe(Describe<Text>& d) {
    d.field("text", &Text::text).field("colour", &Text::colour).field("size", &Text::size);
  }
  std::string text;
  Rgba colour{1, 1, 1, 1};
  float size = 24;
};

}  // namespace ow
