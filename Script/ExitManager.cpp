#include "Script/ExitManager.h"

#include <algorithm>

#include "platform/scene/Engine.h"

void ExitManager::describe(ow::Describe<ExitManager>& d) {
  d.field("fadeImage", &ExitManager::fadeImage)
      .field("fadeDuration", &ExitManager::fadeDuration)
      .field("parentObject", &ExitManager::parentObject);
  d.method("TriggerFadeInAndStayBlack", &ExitManager::TriggerFadeInAndStayBlack)
      .method("TriggerFadeOut", &ExitManager::TriggerFadeOut);
}

// No test on who entered: any collider reveals the exit. Without `parentObject` the search
// fails at once and nothing of the reveal happens.
void ExitManager::onOverlapBegin(const ow::Overlap& o) {
  ow::Ref<ow::SceneObject> panel = FindInActiveObjectByName(*parentObject, objectName);
  if (panel)
    panel->setActive(true);
  else
    log().warning("Object with name " + objectName + " not found.");
  startRoutine(FadeInAndStayBlack());
  log().info(ow::compose("{0} 오브젝트가 {1} 와 충돌했습니다.", object().name(), o.other->name()));
  // The run has reached its end; the app may stop here.
  markRunFinished();
}

ow::Ref<ow::SceneObject> ExitManager::FindInActiveObjectByName(ow::SceneObject& parent,
                                                               const std::string& name) {
  if (parent.name() == name) return ow::Ref<ow::SceneObject>(parent);
  for (ow::SceneObject* child : parent.children()) {
    if (!child->alive()) continue;
    if (ow::Ref<ow::SceneObject> found = FindInActiveObjectByName(*child, name)) return found;
  }
  return {};
}

ow::Routine ExitManager::FadeInAndStayBlack() { return Fade(false); }

ow::Routine ExitManager::FadeOut() { return Fade(true); }

void ExitManager::TriggerFadeInAndStayBlack() { startRoutine(FadeInAndStayBlack()); }

void ExitManager::TriggerFadeOut() { startRoutine(FadeOut()); }

// Both fades: the image's own r, g, b are kept, only alpha moves. The image and the duration
// are read afresh at every step, so a scene binding may change them mid-fade.
ow::Routine ExitManager::Fade(bool towardOpaque) {
  float elapsed = 0;
  const ow::Rgba start = fadeImage->colour;
  ow::Rgba colour{start.r, start.g, start.b, 1};
  fadeImage->colour = colour;
  while (elapsed < fadeDuration) {
    elapsed += frameTime();
    const float progress = elapsed / fadeDuration;
    colour.a = std::clamp(towardOpaque ? progress : 1 - progress, 0.0f, 1.0f);
    fadeImage->colour = colour;
    co_await ow::nextFrame;
  }
  colour.a = towardOpaque ? 0.0f : 1.0f;
  fadeImage->colour = colour;
}
