// bench_history: what keeping and showing the hand history costs.
//   BM_Record10000Hands   reads of 10,000 whole hands through the recorder until the last one
//                         is committed (one transaction and one full sync per hand, as in play)
//   BM_WriteHand          one hand written by the writer's connection
//   BM_LoadStatistics     the window's data (per-session totals, hands, decisions, games,
//                         summary, curve) for a history of 100,000 hands in one session
//   BM_OpenWindow         the Statistics window built on that history and shown (goal < 300 ms)

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "history/HistoryRecorder.h"
#include "tests/history/SampleHistory.h"

#ifdef TAVRIN_BENCH_WINDOW
#include <QApplication>

#include "statistics/StatisticsData.h"
#include "statistics/StatisticsWindow.h"
#endif

namespace {

using namespace tavrin;

std::string ScratchFolder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavrin-bench-history-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchFolder(), ec);
        });
        return pattern;
    }();
    return folder;
}

// One history of 100,000 hands in one session, made once per run.
const std::string& LargeHistory() {
    static const std::string path = [] {
        const std::string p = ScratchFolder() + "/large.sqlite";
        if (!test::WriteSampleHistory(p, 1, 100000, 11)) std::abort();
        return p;
    }();
    return path;
}

history::TableView View(bool betting, int totalWon, int player) {
    history::TableView v;
    v.onTable = true;
    v.betting = betting;
    v.totalWon = totalWon;
    if (!betting) {
        v.hitShown = v.standShown = true;
        v.doubleOffered = true;
        v.betAmount = 10;
        v.player = {{10, 2}, {player, 3}};
        v.dealer = {{9, 1}, {101, 0}};
        v.advice = 'S';
        v.adviceText = "Stand — hard 17 against 9";
    }
    return v;
}

void BM_Record10000Hands(benchmark::State& state) {
    int run = 0;
    for (auto _ : state) {
        const std::string path = ScratchFolder() + "/record" + std::to_string(run++) + ".sqlite";
        history::HistoryRecorder recorder(path, {});
        int won = 0;
        for (int hand = 0; hand < 10000; ++hand) {
            recorder.OnRead(View(true, won, 0));
            recorder.OnRead(View(false, won, 7));
            won += (hand % 2) ? 10 : -10;
            history::TableView result = View(false, won, 7);
            result.hitShown = result.standShown = false;
            recorder.OnRead(result);
        }
        recorder.Flush();
        if (recorder.HandsWritten() != 10000) state.SkipWithError("not every hand was written");
        state.PauseTiming();
        std::filesystem::remove(path);
        std::filesystem::remove(path + "-wal");
        std::filesystem::remove(path + "-shm");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Record10000Hands)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WriteHand(benchmark::State& state) {
    history::HistoryDb db;
    if (!db.Open(ScratchFolder() + "/write.sqlite").ok) return state.SkipWithError("cannot open");
    history::SessionRecord session;
    db.BeginSession(session);
    history::HandRecord hand;
    hand.sessionId = session.id;
    hand.playerCards = "10H 7S";
    hand.decisions.resize(2);
    for (auto _ : state) {
        ++hand.seq;
        if (!db.WriteHand(hand)) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_WriteHand)->Unit(benchmark::kMicrosecond);

#ifdef TAVRIN_BENCH_WINDOW
void BM_LoadStatistics(benchmark::State& state) {
    const std::string& path = LargeHistory();
    for (auto _ : state) {
        StatisticsData data;
        std::string error;
        if (!LoadStatistics(path, {}, data, error) || data.summary.hands != 100000)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(data);
    }
    state.counters["hands"] = 100000;
}
BENCHMARK(BM_LoadStatistics)->Unit(benchmark::kMillisecond);

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_history";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void BM_OpenWindow(benchmark::State& state) {
    const std::string& path = LargeHistory();
    App();
    for (auto _ : state) {
        StatisticsWindow window(path);
        window.show();
        QApplication::processEvents();
        if (window.Data().summary.hands != 100000) state.SkipWithError("the window did not load every hand");
    }
}
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
