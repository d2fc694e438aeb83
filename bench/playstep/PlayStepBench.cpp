// One whole play step on the simulated desktop: find the window, locate the game in a 1920 x 1080
// window snapshot, capture the game area, read it and plan, without clicking.
//
//   FastFollow   the game was found before: the 51 x 51 search around the last anchor
//   NothingFound a window without the game: one of the six regions per step; the benchmark times
//                a whole rotation of six steps, the worst case before the game is given up on
//                for a turn of the search

#include <benchmark/benchmark.h>

#include "tests/support/PlayTable.h"

namespace {

using namespace tavrin;
using testsupport::PlayTable;

constexpr Rect kFullHd{0, 0, 1920, 1080};

void BM_PlayStep_FastFollow(benchmark::State& state) {
    PlayTable t(kFullHd);
    t.gameX = 700;
    t.gameY = 400;
    t.Show(R"({"screen": "table", "dealer": ["10d", "X"], "player": ["10h", "6s"], "left": ["4c", "9d"],
               "right": ["Kc", "2h", "5s"], "hit": true, "stand": true, "double": true})");
    t.board.m_bPlayMoves = false;
    for (int i = 0; i < 6 && !t.board.PlayStep(true); ++i) {
    }
    if (!t.board.m_bOnTable) state.SkipWithError("the game was not found");
    for (auto _ : state) benchmark::DoNotOptimize(t.board.PlayStep(true));
    state.counters["moves"] = static_cast<double>(t.board.m_arrMoves.size());
}
BENCHMARK(BM_PlayStep_FastFollow)->Unit(benchmark::kMillisecond);

void BM_PlayStep_NothingFound_SixRegions(benchmark::State& state) {
    PlayTable t(kFullHd);
    // A page without the game: the window is a plain page, every region searched in vain.
    t.desktop.SetWindowPixels(t.browser, SimImage(1920, 1080, 0x00E8E8E8));
    t.board.m_bPlayMoves = false;
    for (auto _ : state)
        for (int region = 0; region < 6; ++region) benchmark::DoNotOptimize(t.board.PlayStep(true));
    state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(BM_PlayStep_NothingFound_SixRegions)->Unit(benchmark::kMillisecond);

}  // namespace
