/*
 * Searches by substring and accepts a hit only between spaces or list ends, so GL_foo misses
 * GL_foo_bar.
 */
#include "platform/render/ExtensionList.h"

#include <cstring>

namespace ow {

bool extensionListed(const char* list, const char* name) {
  if (!list) return false;
  std::size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)); p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

}  // namespace ow
