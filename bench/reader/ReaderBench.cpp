// ReadGame's table read on a capture with eight cards and on a blank screen, beside a plain copy
// of the 510 x 500 capture (what the screen copy alone costs). A read of a step that plays its
// moves also takes the picture's fingerprint for the repeated-click check (the Playing case).

#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "practice/render/SceneRenderer.h"
#include "capture/GameReader.h"

namespace {

using namespace tavrin;

CExtBitmap Capture(const scene::Scene& s) {
    static scene::SceneRenderer renderer = [] {
        scene::SceneRenderer r;
        std::string error;
        r.Load(std::string(TAVRIN_SOURCE_DIR) + "/practice", error);
        return r;
    }();
    const BmpImage bmp = renderer.RenderGame(s).ToBmp();
    CExtBitmap image;
    image.Create(bmp.width, bmp.height);
    std::memcpy(image.MutableBits(), bmp.pixels.data(), bmp.pixels.size());
    return image;
}

void ReadScene(benchmark::State& state, const scene::Scene& s, bool playing = false) {
    const CExtBitmap image = Capture(s);
    GameReader reader;
    CTavrinBoard board;
    board.SetReader(&reader);
    board.m_bPlayMoves = playing;
    for (auto _ : state) {
        reader.ReadCapture(board, image, 32);
        benchmark::DoNotOptimize(board.m_handPlayer.GetCount());
    }
}

scene::Scene EightCards() {
    scene::Scene s;
    s.dealer = {Card(13, 3), Card(kRankFaceDown, 0)};
    s.player = {Card(10, 2), Card(6, 4), Card(2, 1)};
    s.left = {Card(9, 3)};
    s.right = {Card(12, 2), Card(5, 1)};
    s.hit = s.stand = s.doubleButton = true;
    s.betAmount = 25;
    s.chip = 25;
    s.result = -15;
    return s;
}

void BM_ReadTableEightCards(benchmark::State& state) { ReadScene(state, EightCards()); }
BENCHMARK(BM_ReadTableEightCards);

void BM_ReadTableEightCardsPlaying(benchmark::State& state) { ReadScene(state, EightCards(), true); }
BENCHMARK(BM_ReadTableEightCardsPlaying);

void BM_ReadBlankScreen(benchmark::State& state) {
    scene::Scene s;
    s.screen = scene::Screen::Blank;
    ReadScene(state, s);
}
BENCHMARK(BM_ReadBlankScreen);

void BM_CopyCapture(benchmark::State& state) {
    std::vector<unsigned char> from(510 * 500 * 4, 7), to(510 * 500 * 4);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyCapture);

}  // namespace
