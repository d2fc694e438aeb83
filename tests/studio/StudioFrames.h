#pragma once
// Labelled studio frames for the tests and the benchmark: random table scenes drawn in a skin of
// the practice table, each labelled with what the stock reader reads from the same scene drawn
// in classic (so the labels say exactly what the table shows, in tavrin-read's form).

#include <random>
#include <string>
#include <vector>

#include "practice/render/Scene.h"
#include "studio/Frames.h"
#include "studio/Pictures.h"
#include "vision/BmpFile.h"

namespace tavrin::testing {

// A random scene of the table (no prompt): cards in every row, sleeve, buttons, bet, chip,
// round result or new shoe.
scene::Scene RandomTableScene(std::mt19937& rng);

// One frame of `skin` showing `scene`, named `name`, labelled from classic.
studio::Frame MakeFrame(const std::string& skin, const scene::Scene& scene, const std::string& name);

// The scene drawn in `skin` as a whole browser window (the scene's window view).
BmpImage RenderWindow(const std::string& skin, const scene::Scene& scene);

// `count` frames of `skin` from scenes seeded with `seed`, labelled from classic.
std::vector<studio::Frame> MakeFrames(const std::string& skin, int count, unsigned seed);

// Frames of `hands` hands of `skin` as a person records them while playing: each hand's bet
// placed, its cards dealt a few at a time with the buttons lit, then its result. Many frames
// repeat a hand's bet and chip; few numbers show a lone digit.
std::vector<studio::Frame> MakeHands(const std::string& skin, int hands, unsigned seed);

// The name a person would give the picture seen at `seen` of a frame whose table `truth` shows
// (its labels, with lossWord stated for a lost round). With the picture's width `w`, a number's
// picture is named by the digits drawn under it (several when they never showed apart), else by
// its place counted from the right.
std::string NameFromTruth(const studio::TableFields& truth, const studio::Seen& seen, int w = 0);

// Names every picture of `set` from the truth of its frames (frames[i] is set.frames[i]); a
// picture whose occurrences want different names gets the first and is listed in `mixed`.
void NameAllFromTruth(studio::PictureSet& set, const std::vector<studio::Frame>& frames, std::vector<std::string>& mixed);

// Writes frames as NAME.bmp + NAME.json into `dir`; returns the picture paths.
std::vector<std::string> WriteFrames(const std::vector<studio::Frame>& frames, const std::string& dir);

}  // namespace tavrin::testing
