#pragma once
// Overlay widgets: an image with a colour (platform/render/OverlayImage.h), a button with click
// listeners, a line of text. A label or a text is a key of the program's texts
// (platform/scene/Texts.h), shown in the player's language, or else shown as it is.
#include <string>
#include <vector>

#include "platform/render/OverlayImage.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Texts.h"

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
  // What fills the text's "{}" in order, set by the code that writes the text (a time, a count).
  std::vector<std::string> values;
  Rgba colour{1, 1, 1, 1};
  float size = 24;
};

}  // namespace ow
