/*
 * Finds the run's shared Host through the runtime that keeps it, and saves the settings it holds.
 */
#include "platform/kit/Host.h"

#include "platform/kit/SettingsStore.h"
#include "platform/scene/DebugLog.h"
#include "platform/scene/Fault.h"
#include "platform/scene/Runtime.h"

namespace ow {

void Host::keepSettings(DebugLog& log) const {
  if (!settingsFile) return;
  std::string error;
  if (!saveSettings(*settingsFile, settings, error)) log.warning("The settings could not be saved: " + error);
}

Host& Host::of(Runtime& rt) { return rt.kept<Host>(); }

Host& Host::of(const Scene& scene) {
  if (Runtime* rt = scene.runtime()) return of(*rt);
  throw MissingReference("the scene runs in no runtime");
}

bool Host::quitOfferedIn(const Scene& scene) {
  // Asks for the runtime directly because of(scene) throws when there is none; such a scene still
  // offers Quit.
  Runtime* rt = scene.runtime();
  return !rt || of(*rt).quitOffered;
}

void Host::handTo(Runtime& rt, std::shared_ptr<Host> host) { rt.keep(std::move(host)); }

}  // namespace ow
