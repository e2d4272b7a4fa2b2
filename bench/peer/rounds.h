// Peer comparisons in one program: the benchmarks of a frame are named "<frame>/project",
// "<frame>/batched" and "<frame>/sdl_renderer", and run in several rounds, each round in a
// fresh random order. Times are wall time per frame. The summary gives each one's minimum
// and median over the rounds and, for each frame, the project's time divided by the
// batched peer's within each round (minimum and median of those ratios).
#pragma once

#include <cstdint>
#include <vector>

namespace peer {

// Runs the registered benchmarks; "--rounds=N" (default 5) is taken out of the arguments,
// the rest go to the benchmark library.
int runRounds(int argc, char **argv);

// The current context's back buffer, top row first, 0xRRGGBB each.
std::vector<std::uint32_t> readBackBuffer(int width, int height);

// A colour, 0xRRGGBB as the current context's back buffer stores it, that no pixel of the
// frame holds; the back buffer is left cleared to it.
std::uint32_t clearToAbsentColour(const std::vector<std::uint32_t> &frame);

// Clears the current context's back buffer to the colour (0xRRGGBB), leaving the
// context's clear colour and other state as they were.
void clearBackBuffer(std::uint32_t colour);

// Prints how many pixels of b differ from a (0: the same picture) under the given label.
std::size_t reportDifference(const char *label, const std::vector<std::uint32_t> &a,
                             const std::vector<std::uint32_t> &b);

}  // namespace peer
