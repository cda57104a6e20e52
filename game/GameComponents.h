#pragma once
// Makes every component kind (the platform's and the game's) known to the scene loader.
namespace ow {
void registerAllComponentKinds();
}
