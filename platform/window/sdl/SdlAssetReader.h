#pragma once
// The windowed build's asset reader: SDL's file streams. On the desktop they read plain files;
// on Android a relative path is served from inside the app's package (its assets folder), and an
// absolute one from the file system.
#include "platform/scene/AssetReader.h"

namespace ow {

class SdlAssetReader : public AssetReader {
 public:
  std::unique_ptr<AssetStream> open(const std::string& path, std::string& error) const override;
};

}  // namespace ow
