// Makes every texture, sound and mesh of the game, procedurally and byte for byte the same on
// every run.
#include <iostream>

#include "Output.h"

int main(int argc, char** argv) { return assetgen::runCommandLine(argc, argv, std::cout, std::cerr); }
