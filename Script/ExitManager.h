#pragma once
// The exit trigger. Whatever enters its volume reveals the exit panel, found by name under
// `parentObject` (inactive objects included, so the panel can wait hidden), and starts the
// screen fade. The two fades can also be started from a scene binding.
#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/Widgets.h"

class ExitManager : public ow::Component {
 public:
  static constexpr std::string_view kKind = "ExitManager";
  static void describe(ow::Describe<ExitManager>& d);

  ow::Ref<ow::OverlayImage> fadeImage;
  float fadeDuration = 10;
  // The exit panel's name; fixed here, not settable from a scene.
  static constexpr const char* kPanelName = "ExitCanvas";
  const std::string objectName{kPanelName};
  ow::Ref<ow::SceneObject> parentObject;

  void onOverlapBegin(const ow::Overlap& o) override;
  bool wantsFrames() const override { return false; }

  // Opaque, then clear over `fadeDuration`, then opaque for good. Returned unstarted.
  ow::Routine FadeInAndStayBlack();
  // Clear, then opaque over `fadeDuration`, then clear for good. Returned unstarted.
  ow::Routine FadeOut();
  void TriggerFadeInAndStayBlack();
  void TriggerFadeOut();

 private:
  // Depth-first, pre-order, inactive objects too; the first match wins.
  static ow::Ref<ow::SceneObject> FindInActiveObjectByName(ow::SceneObject& parent, const std::string& name);
  ow::Routine Fade(bool towardOpaque);
};
