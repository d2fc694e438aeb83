// The studio on the night skin: learning a pack from 150 labelled frames (goal: under 10 s) and
// checking 150 further frames with it (goal: under 2 s), each from the files on disk as
// tavrin-studio does it. The check also reports how many of the unseen frames' fields the pack
// reads right (goal: at least 99.5 %).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "studio/Frames.h"
#include "studio/Learn.h"
#include "studio/Pack.h"
#include "tests/studio/StudioFrames.h"

namespace {

using namespace tavrin;
namespace fs = std::filesystem;

struct Corpus {
    fs::path dir;
    std::vector<std::string> training, unseen;
    Corpus() {
        dir = fs::temp_directory_path() / ("tavrin-studio-bench-" + std::to_string(::getpid()));
        training = testing::WriteFrames(testing::MakeFrames("night", 150, 1), (dir / "training").string());
        unseen = testing::WriteFrames(testing::MakeFrames("night", 150, 2), (dir / "unseen").string());
    }
    ~Corpus() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

const Corpus& Frames() {
    static const Corpus corpus;
    return corpus;
}

void BM_Learn150NightFrames(benchmark::State& state) {
    const Corpus& c = Frames();
    std::size_t learnt = 0;
    for (auto _ : state) {
        std::vector<studio::Frame> frames;
        std::string error;
        if (!studio::LoadFrames(c.training, true, frames, error)) state.SkipWithError(error.c_str());
        const studio::LearnReport r = studio::Learn(frames, {});
        if (!studio::WritePack((c.dir / "pack").string(), r.manifest, r.bmps, error)) state.SkipWithError(error.c_str());
        learnt = r.learnt.size();
    }
    state.counters["templates"] = static_cast<double>(learnt);
}
BENCHMARK(BM_Learn150NightFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Check150UnseenNightFrames(benchmark::State& state) {
    const Corpus& c = Frames();
    {
        std::vector<studio::Frame> frames;
        std::string error;
        studio::LoadFrames(c.training, true, frames, error);
        const studio::LearnReport r = studio::Learn(frames, {});
        studio::WritePack((c.dir / "pack").string(), r.manifest, r.bmps, error);
    }
    studio::CheckReport report;
    for (auto _ : state) {
        auto set = std::make_shared<TemplateSet>();
        studio::PackManifest m;
        std::string error;
        if (!studio::LoadPack((c.dir / "pack").string(), *set, m, error)) state.SkipWithError(error.c_str());
        std::vector<studio::Frame> frames;
        if (!studio::LoadFrames(c.unseen, true, frames, error)) state.SkipWithError(error.c_str());
        report = studio::Check(set, frames);
    }
    state.counters["fields"] = report.total;
    state.counters["right"] = report.right;
    state.counters["right_pct"] = report.total ? 100.0 * report.right / report.total : 0.0;
}
BENCHMARK(BM_Check150UnseenNightFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
