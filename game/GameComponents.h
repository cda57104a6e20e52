#pragma once
// Makes every component kind (the platform's and the game's) known to the scene loader, and the
// game's texts the program's.
namespace ow {
void registerAllComponentKinds();
}
