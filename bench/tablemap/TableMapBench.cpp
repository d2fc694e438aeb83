// A mapped table's read on a 1150 x 1000 window capture (the fake table of the tests, in play:
// dealer and split player hands, a neighbour's cards, numbers, buttons and a flag), in ms per
// read: with the map prepared once, as the program reads, and with the map loaded from its file
// first, as one run of tavrin-read --map does after decoding the capture. With
// TAVRIN_BENCH_MAP=MAP.json and TAVRIN_BENCH_SHOT=SHOT.bmp set, also the read of that capture with
// that map (a real page's, say).

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "tablemap/TableMap.h"
#include "tablemap/TableRead.h"
#include "tests/tablemap/FakeTable.h"
#include "vision/BmpFile.h"

namespace {

using namespace tavrin;
namespace fs = std::filesystem;

const std::string& MapPath() {
    static const std::string path = [] {
        const fs::path dir = fs::temp_directory_path() / ("tavrin-bench-tablemap-" + std::to_string(::getpid()));
        return testing::WriteFakeMap(dir.string());
    }();
    return path;
}

CExtBitmap Capture() {
    testing::FakeScene s;
    s.windowW = 1150;
    s.windowH = 1000;
    s.tableX = 130;
    s.tableY = 210;
    s.dealer = {"Ks", "X"};
    s.player = {"10h", "7d"};
    s.player2 = {"10c", "Ah", "9s"};
    s.seat = {"2d", "3c", "4h", "5s"};
    s.playerTotals = {"17", "20"};
    s.balance = "$1,250";
    s.bet = "25";
    s.buttons = {{"hit", "enabled"}, {"stand", "enabled"}, {"double", "disabled"}, {"chip-5", "disabled"}};
    s.flags = {"shuffle"};
    return testing::DrawFakeTable(s);
}

std::shared_ptr<const tablemap::TableMap> LoadMap(benchmark::State& state) {
    auto map = std::make_shared<tablemap::TableMap>();
    std::string error;
    if (!tablemap::LoadTableMap(MapPath(), *map, error)) state.SkipWithError(error.c_str());
    return map;
}

void BM_ReadMappedTable(benchmark::State& state) {
    const CExtBitmap image = Capture();
    const tablemap::TableReader reader(LoadMap(state));
    for (auto _ : state) {
        const tablemap::TableRead read = reader.Read(image);
        if (read.doubtful) state.SkipWithError(read.doubtful->c_str());
        benchmark::DoNotOptimize(read.hands.size());
    }
}
BENCHMARK(BM_ReadMappedTable)->Unit(benchmark::kMillisecond);

void BM_LoadMapAndRead(benchmark::State& state) {
    const CExtBitmap image = Capture();
    for (auto _ : state) {
        const tablemap::TableRead read = tablemap::ReadTable(image, LoadMap(state));
        benchmark::DoNotOptimize(read.hands.size());
    }
}
BENCHMARK(BM_LoadMapAndRead)->Unit(benchmark::kMillisecond);

void BM_ReadGivenCapture(benchmark::State& state) {
    const char* mapPath = std::getenv("TAVRIN_BENCH_MAP");
    const char* shotPath = std::getenv("TAVRIN_BENCH_SHOT");
    if (!mapPath || !shotPath) {
        state.SkipWithError("set TAVRIN_BENCH_MAP and TAVRIN_BENCH_SHOT to read a capture of your own");
        return;
    }
    auto map = std::make_shared<tablemap::TableMap>();
    std::string error;
    BmpImage bmp;
    CExtBitmap image;
    if (!tablemap::LoadTableMap(mapPath, *map, error)) return state.SkipWithError(error.c_str());
    if (!ReadBmpFile(shotPath, bmp) || !image.Create(bmp.width, bmp.height)) return state.SkipWithError("the capture is not a readable BMP");
    std::copy(bmp.pixels.begin(), bmp.pixels.end(), image.MutableBits());
    const tablemap::TableReader reader(map);
    for (auto _ : state) benchmark::DoNotOptimize(reader.Read(image).hands.size());
}
BENCHMARK(BM_ReadGivenCapture)->Unit(benchmark::kMillisecond);

}  // namespace
