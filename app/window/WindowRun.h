#pragma once
// The windowed run: an SDL window with a GLES 3.0 context, real frame times, input from the
// keyboard, mouse, gamepad and touch, and the picture drawn in the runtime's presentation step.
#include <string>

namespace ow {

class Session;
struct Options;

// Runs until the window is closed or the run ends; returns the process's exit code. With
// `options.screenshot` set, the last frame is also drawn offscreen at --width x --height and
// written as a PNG.
int runWindowed(Session& session, const Options& options);

// For a run without a window: draws the current scene offscreen and writes the PNG named by
// `options.screenshot`. False, with the reason on stderr, when it cannot.
bool writeRunScreenshot(Session& session, const Options& options);

}  // namespace ow
