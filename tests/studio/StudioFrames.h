#pragma once
// Labelled studio frames for the tests and the benchmark: random table scenes drawn in a skin of
// the practice table, each labelled with what the stock reader reads from the same scene drawn
// in classic (so the labels say exactly what the table shows, in tavrin-read's form).

#include <random>
#include <string>
#include <vector>

#include "practice/render/Scene.h"
#include "studio/Frames.h"

namespace tavrin::testing {

// A random scene of the table (no prompt): cards in every row, sleeve, buttons, bet, chip,
// round result or new shoe.
scene::Scene RandomTableScene(std::mt19937& rng);

// `count` frames of `skin` from scenes seeded with `seed`, labelled from classic.
std::vector<studio::Frame> MakeFrames(const std::string& skin, int count, unsigned seed);

// Writes frames as NAME.bmp + NAME.json into `dir`; returns the picture paths.
std::vector<std::string> WriteFrames(const std::vector<studio::Frame>& frames, const std::string& dir);

}  // namespace tavrin::testing
