// The exact engine's speed: the whole derived chart plus the value off the top for 6D S17 DAS LS
// (goal: 150 ms on one core), and one "exact for this shoe" decision with 100 cards seen (goal:
// 20 ms). Each iteration starts from a fresh engine, so nothing is remembered between them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "engine/DerivedChart.h"
#include "engine/ExactStrategy.h"

namespace {

using namespace tavrin;

void BM_ChartAndEdge_6D_S17_DAS_LS(benchmark::State& state) {
    const Rules rules = *ParseRules("6D S17 DAS LS", nullptr);
    double ev = 0;
    for (auto _ : state) {
        ExactStrategy engine(rules, Shoe::Decks(rules.decks));
        const DerivedChart chart = DeriveChart(engine);
        benchmark::DoNotOptimize(chart);
        ev = engine.OverallEv();
    }
    state.counters["ev_percent"] = ev * 100.0;
}
BENCHMARK(BM_ChartAndEdge_6D_S17_DAS_LS)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A six-deck shoe with 100 cards dealt at random (fixed seed), the hand and up-card left in it.
Shoe SeenShoe(const std::vector<int>& hand, int up) {
    Shoe shoe = Shoe::Decks(6);
    std::vector<int> cards;
    for (int v = 0; v < kValueCount; ++v)
        for (int i = 0; i < shoe.count[v]; ++i) cards.push_back(v);
    std::mt19937 random(30);
    std::shuffle(cards.begin(), cards.end(), random);
    Shoe left = shoe;
    int seen = 0;
    for (int v : cards) {
        if (seen == 100) break;
        left.Remove(v);
        ++seen;
    }
    // The round's own cards stay in the engine's shoe: it takes them out itself.
    for (int v : hand)
        if (left.count[v] == 0) left.Add(v);
    if (left.count[up] == 0) left.Add(up);
    return left;
}

// One decision: every play's value for the hand, a fresh engine each time. A pair of twos against
// a six is the dearest two-card hand (a split, and the deepest hit recursion).
void BM_ShoeDecision(benchmark::State& state, std::vector<int> hand, int up) {
    const Rules rules = *ParseRules("6D S17 DAS LS", nullptr);
    const Shoe shoe = SeenShoe(hand, up);
    for (auto _ : state) {
        ExactStrategy engine(rules, shoe);
        benchmark::DoNotOptimize(engine.Values(hand, up));
    }
}
BENCHMARK_CAPTURE(BM_ShoeDecision, T6_vs_T, std::vector<int>{9, 5}, 9)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_ShoeDecision, 22_vs_6, std::vector<int>{1, 1}, 5)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_ShoeDecision, 32_vs_A, std::vector<int>{2, 1}, 0)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
