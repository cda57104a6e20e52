#pragma once
#include <vector>

#include "Output.h"

namespace assetgen {

// The web page's app icons: icon-192.png, icon-512.png and icon-maskable-512.png (its picture
// kept inside the middle four fifths, the part every phone's mask leaves).
std::vector<Asset> appIcons();

}  // namespace assetgen
