#pragma once
// The player's settings on disk: a small JSON file in the user's preference folder, written
// whole to a temporary file and renamed over the old one, so a crash never leaves half a file.
// A missing or unreadable file means the defaults and one warning line, never a failure.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/settings/Settings.h"

namespace ow {

class DebugLog;

// $OSTWICK_PREFS, else $XDG_CONFIG_HOME/ostwick, else $HOME/.config/ostwick; none without a home.
std::optional<std::filesystem::path> preferenceFolder();

// Reads `file` into `out`: values it has replace the defaults, unknown keys are ignored, and
// every value is brought into its range; a render scale found there counts as the player's
// choice. Only a regular file of at most 64 KB is read; missing, anything else or
// corrupt: the defaults, one warning. Values of the wrong type keep their defaults and are named
// in one warning. A temporary file a cut-off save left is removed.
void loadSettings(const std::filesystem::path& file, Settings& out, DebugLog& log);
// The same for the text of a settings file; `label` names it in warnings.
void readSettings(const std::string& text, const std::string& label, Settings& out, DebugLog& log);
// Writes atomically (the render scale only when the player chose it); false with the file and
// the reason in `error`.
bool saveSettings(const std::filesystem::path& file, const Settings& settings, std::string& error);

}  // namespace ow
