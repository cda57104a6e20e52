// ostwick_assetpack FROM TO: the generated assets in FROM packed for a download into TO
// (sounds as Ogg Vorbis, opaque pictures as JPEG, the rest as it is).
#include <cstdio>

#include "Pack.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ostwick_assetpack FROM TO\n");
    return 2;
  }
  ow::pack::Summary summary;
  std::string error;
  if (!ow::pack::packFolder(argv[1], argv[2], ow::pack::Choices{}, summary, error)) {
    std::fprintf(stderr, "ostwick_assetpack: %s\n", error.c_str());
    return 1;
  }
  std::printf(
      "ostwick_assetpack: %llu files, %llu bytes packed into %llu (%llu written)\n",
      static_cast<unsigned long long>(summary.filesIn), static_cast<unsigned long long>(summary.bytesIn),
      static_cast<unsigned long long>(summary.bytesOut), static_cast<unsigned long long>(summary.written));
  return 0;
}
