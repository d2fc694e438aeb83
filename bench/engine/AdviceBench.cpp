// Cost of one piece of advice, with the basic charts and with the count deviations.

#include <benchmark/benchmark.h>

#include "engine/Board.h"

namespace {

using tavrin::Card;
using tavrin::CTavrinBoard;

void SetUp(CTavrinBoard& board, bool count) {
    board.m_handDealer.Add(Card(10, tavrin::kSuitHearts));
    board.m_handPlayer.Add(Card(8, tavrin::kSuitSpades));
    board.m_handPlayer.Add(Card(8, tavrin::kSuitClubs));
    board.m_bCardCount = count;
    board.m_nRunningCount = 3;
}

void BM_BasicAdvice(benchmark::State& state) {
    CTavrinBoard board;
    SetUp(board, false);
    for (auto _ : state) benchmark::DoNotOptimize(board.GetAdvice());
}
BENCHMARK(BM_BasicAdvice);

// 8-8 against a ten: a pair deviation that resolves to X and falls back to the hard row.
void BM_CountAdvice(benchmark::State& state) {
    CTavrinBoard board;
    SetUp(board, true);
    for (auto _ : state) benchmark::DoNotOptimize(board.GetAdvice());
}
BENCHMARK(BM_CountAdvice);

}  // namespace
