// A world for benchmarks that run the game, its screens or the whole program: data/ beside
// the executable, and a home of its own (windowed, default volumes, no sound device) so
// that what the program writes goes nowhere that matters. Removed at exit.
#pragma once

#include <string>

// Prepares the world once; returns its documents folder.
std::string prepareGameWorld();
