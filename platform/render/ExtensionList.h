#pragma once
// The drivers' lists of extensions, read without a graphics header: the GL renderer and the
// window's EGL context both ask them.
namespace ow {

// Whether a space-separated list of extensions names `name`, as a whole word.
bool extensionListed(const char* list, const char* name);

}  // namespace ow
