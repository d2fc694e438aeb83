// The template test and the image search on game-sized inputs.
//
// MatchAt: a 9 x 15 rank glyph (dark strokes on white, white as key) against a 510 x 500
// capture, failing at its first compared pixel, failing at its last row, and matching.
// FindImage: a 13 x 13 needle over a 960 x 540 area (a quarter of a full-HD window) where it is
// absent: on a noisy area, on a flat page colour, and on an area that shares the needle's
// ground colour everywhere.
#include <benchmark/benchmark.h>

#include <functional>
#include <random>

#include "vision/CxImage.h"
#include "vision/ExtBitmap.h"
#include "vision/ImageSearch.h"

namespace tavrin {
namespace {

constexpr COLORREF kFelt = MakeColour(20, 110, 50);
constexpr COLORREF kInk = MakeColour(30, 30, 30);

// A rank-glyph-like template: white ground (the key) with a dark ring and a bar.
CExtBitmap RankGlyph() {
    CExtBitmap g;
    g.Create(9, 15, 0xFFFFFF);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 9; ++x)
            if (x == 1 || x == 7 || y == 1 || y == 13 || y == 7) g.SetPixelColor(x, y, kInk);
    return g;
}

// A capture: felt everywhere, a white card with the glyph drawn at (200, 300).
struct Scene {
    CExtBitmap capture;
    CExtBitmap glyph = RankGlyph();
    Scene() {
        capture.Create(510, 500, kFelt);
        for (int y = 290; y < 360; ++y)
            for (int x = 190; x < 240; ++x) capture.SetPixelColor(x, y, 0xFFFFFF);
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 9; ++x) capture.SetPixelColor(200 + x, 300 + y, glyph.GetPixelColor(x, y));
        // A twin whose last row differs: a late failure.
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 9; ++x) capture.SetPixelColor(220 + x, 300 + y, glyph.GetPixelColor(x, y));
        for (int x = 0; x < 9; ++x) capture.SetPixelColor(220 + x, 314, kInk);
        for (int x = 0; x < 9; ++x) capture.SetPixelColor(220 + x, 313, 0xFFFFFF);
    }
};

void BM_MatchAtFailsFirstPixel(benchmark::State& state) {
    // On the bare card: the glyph's first compared pixel (dark ink) is far from white.
    Scene s;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.glyph.MatchAt(s.capture, 228, 330, g_clrTemplateKey, 135.0));
}
BENCHMARK(BM_MatchAtFailsFirstPixel);

void BM_MatchAtFailsLate(benchmark::State& state) {
    Scene s;
    if (s.glyph.MatchAt(s.capture, 220, 300, g_clrTemplateKey, 135.0)) state.SkipWithError("matched");
    for (auto _ : state)
        benchmark::DoNotOptimize(s.glyph.MatchAt(s.capture, 220, 300, g_clrTemplateKey, 135.0));
}
BENCHMARK(BM_MatchAtFailsLate);

void BM_MatchAtMatches(benchmark::State& state) {
    Scene s;
    if (!s.glyph.MatchAt(s.capture, 200, 300, g_clrTemplateKey, 135.0)) state.SkipWithError("no match");
    for (auto _ : state)
        benchmark::DoNotOptimize(s.glyph.MatchAt(s.capture, 200, 300, g_clrTemplateKey, 135.0));
}
BENCHMARK(BM_MatchAtMatches);

CxImage Filled(int w, int h, const std::function<COLORREF(int, int)>& colour) {
    CxImage img;
    img.Create(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.SetPixelColor(x, y, colour(x, y));
    return img;
}

void BM_FindImageAbsentNoisy(benchmark::State& state) {
    std::mt19937 rng(7);
    const CxImage area = Filled(960, 540, [&](int, int) { return static_cast<COLORREF>(rng() & 0xFFFFFF); });
    const CxImage needle = Filled(13, 13, [](int x, int y) { return MakeColour(255, 150 + x, y); });
    Point pt;
    for (auto _ : state) benchmark::DoNotOptimize(FindImage(area, needle, 25, pt));
}
BENCHMARK(BM_FindImageAbsentNoisy)->Unit(benchmark::kMillisecond);

void BM_FindImageAbsentSharedGround(benchmark::State& state) {
    // The area is one colour that the needle's top 12 rows share; only its bottom row differs.
    // Compared in plain order, every candidate would run 12 rows deep before failing.
    const CxImage area = Filled(960, 540, [](int, int) { return kFelt; });
    const CxImage needle = Filled(13, 13, [](int, int y) { return y == 0 ? kInk : kFelt; });  // bottom-up row 0
    Point pt;
    for (auto _ : state) benchmark::DoNotOptimize(FindImage(area, needle, 25, pt));
}
BENCHMARK(BM_FindImageAbsentSharedGround)->Unit(benchmark::kMillisecond);

void BM_FindImageAbsentFlat(benchmark::State& state) {
    // A flat page colour that the needle's first pixel does not share: the realistic case.
    const CxImage area = Filled(960, 540, [](int, int) { return MakeColour(240, 240, 240); });
    const CxImage needle = Filled(13, 13, [](int x, int y) { return MakeColour(255, 150 + x, y); });
    Point pt;
    for (auto _ : state) benchmark::DoNotOptimize(FindImage(area, needle, 25, pt));
}
BENCHMARK(BM_FindImageAbsentFlat)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrin
