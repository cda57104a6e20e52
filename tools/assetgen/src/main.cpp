// Makes every texture and sound of the game, procedurally and byte for byte the same on
// every run.
#include <iostream>

#include "Output.h"

int main(int argc, char** argv) { return assetgen::runCommandLine(argc, argv, std::cout, std::cerr); }
