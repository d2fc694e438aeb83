// tavrin-studio pictures --map MAP FRAMES... --out DIR
// tavrin-studio learn --map MAP --pictures DIR --out MAP2
// tavrin-studio check --map MAP FRAMES...
//
// Teaching a table map from window captures (studio/MapTeach.h): cut what every place shows for
// naming, learn the map's pictures from the names, and check the map on frames. Bad input (a map
// that is refused, an unknown name, a frame that changed) is one line on standard error, exit
// status 2, and nothing written.

#include "tools/studio/MapCommands.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "studio/MapTeach.h"
#include "tablemap/TableMap.h"

namespace tavrin::studiotool {
namespace {

namespace fs = std::filesystem;

struct MapArgs {
    std::string map, out, pictures;
    std::vector<std::string> frames;
};

// Parses --map, --out, --pictures and frames; false with the usage error already reported.
bool Parse(const cli::Tool& tool, const std::vector<std::string>& args, MapArgs& a, int& status) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--map" || args[i] == "--out" || args[i] == "--pictures") {
            if (i + 1 >= args.size()) {
                status = cli::UsageError(tool, args[i] + " needs a value");
                return false;
            }
            (args[i] == "--map" ? a.map : args[i] == "--out" ? a.out : a.pictures) = args[i + 1];
            ++i;
        } else if (cli::IsOption(args[i])) {
            status = cli::UsageError(tool, "unknown option '" + args[i] + "'");
            return false;
        } else {
            a.frames.push_back(args[i]);
        }
    }
    return true;
}

std::shared_ptr<tablemap::TableMap> LoadMap(const std::string& path, std::string& error) {
    auto map = std::make_shared<tablemap::TableMap>();
    if (!tablemap::LoadTableMap(path, *map, error)) return nullptr;
    return map;
}

int Pictures(const cli::Tool& tool, const MapArgs& a) {
    if (a.out.empty()) return cli::UsageError(tool, "pictures needs --out DIR");
    if (a.frames.empty()) return cli::UsageError(tool, "pictures needs frames");
    std::string error;
    const auto map = LoadMap(a.map, error);
    if (!map) return cli::Fail(tool, error);
    std::vector<studio::MapFrame> frames;
    if (!studio::LoadMapFrames(a.frames, frames, error)) return cli::Fail(tool, error);
    std::vector<std::string> skipped;
    const studio::MapCutSet set = studio::CutMapPictures(map, frames, skipped);
    if (set.frames.empty()) return cli::Fail(tool, "the table is not found in any frame: " + skipped.front());
    if (!studio::WriteMapCuts(a.out, set, error)) return cli::Fail(tool, error);
    for (const std::string& s : skipped) std::printf("skipped: %s\n", s.c_str());
    std::size_t places = 0;
    for (const auto& g : set.groups) places += g.seen.size();
    std::printf("%zu pictures at %zu places of %zu frames; wrote %s\n", set.groups.size(), places, set.frames.size(),
                (fs::path(a.out) / "pictures.json").string().c_str());
    return 0;
}

int Learn(const cli::Tool& tool, const MapArgs& a) {
    if (a.out.empty() || a.pictures.empty()) return cli::UsageError(tool, "learn --map needs --pictures DIR and --out MAP2");
    if (!a.frames.empty()) return cli::UsageError(tool, "learn --map takes its frames from the pictures");
    std::string error;
    const auto map = LoadMap(a.map, error);  // refuses a bad map before anything else
    if (!map) return cli::Fail(tool, error);
    studio::MapCutSet set;
    if (!studio::ReadMapCuts(a.pictures, set, error)) return cli::Fail(tool, error);
    std::vector<studio::MapFrame> frames;
    if (!studio::LoadMapFrames(set.frames, frames, error))
        return cli::Fail(tool, error + " (a frame the pictures in " + a.pictures + " were cut from)");
    studio::MapLearn learnt;
    if (!studio::LearnMap(a.map, set, frames, learnt, error)) return cli::Fail(tool, error);
    // The learnt map must load as it is written.
    tablemap::TableMap check;
    const fs::path outDir = fs::path(a.out).parent_path().empty() ? fs::path(".") : fs::path(a.out).parent_path();
    if (!tablemap::ParseTableMap(learnt.json, outDir.string(), false, check, error)) return cli::Fail(tool, "the learnt map: " + error);

    std::error_code ec;
    fs::create_directories(outDir / "pictures", ec);
    // Pictures of the map that were not learnt now (the anchor, say) go along with it.
    for (const auto& [name, pic] : map->pictures) {
        const fs::path from = fs::path(map->folder) / pic.file, to = outDir / pic.file;
        if (!fs::exists(from, ec) || fs::equivalent(from, to, ec)) continue;
        fs::create_directories(to.parent_path(), ec);
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        if (ec) return cli::Fail(tool, "cannot write " + to.string() + ": " + ec.message());
    }
    for (const auto& [file, bytes] : learnt.bmps)
        if (!cli::WriteFileBytes((outDir / file).string(), bytes, error)) return cli::Fail(tool, error);
    if (!cli::WriteFileBytes(a.out, {reinterpret_cast<const std::uint8_t*>(learnt.json.data()), learnt.json.size()}, error))
        return cli::Fail(tool, error);
    for (const std::string& n : learnt.notes) std::printf("note: %s\n", n.c_str());
    std::printf("learnt %d pictures from %zu frames; wrote %s\n", learnt.learnt, frames.size(), a.out.c_str());
    return 0;
}

int Check(const cli::Tool& tool, const MapArgs& a) {
    if (a.frames.empty()) return cli::UsageError(tool, "check --map needs frames");
    if (!a.out.empty() || !a.pictures.empty()) return cli::UsageError(tool, "check --map takes a map and frames");
    std::string error;
    const auto map = LoadMap(a.map, error);
    if (!map) return cli::Fail(tool, error);
    std::vector<studio::MapFrame> frames;
    if (!studio::LoadMapFrames(a.frames, frames, error)) return cli::Fail(tool, error);
    const studio::MapCheck check = studio::CheckMap(map, frames);
    for (const std::string& line : check.lines) std::printf("%s\n", line.c_str());
    std::printf("frames read %d of %d\n", check.read, check.total);
    return check.lines.empty() ? 0 : 1;
}

}  // namespace

bool UsesMap(const std::vector<std::string>& args) {
    for (const std::string& a : args)
        if (a == "--map") return true;
    return false;
}

int MapCommand(const cli::Tool& tool, const std::string& command, const std::vector<std::string>& args) {
    MapArgs a;
    int status = 0;
    if (!Parse(tool, args, a, status)) return status;
    if (command == "pictures") return Pictures(tool, a);
    if (command == "learn") return Learn(tool, a);
    if (command == "check") return Check(tool, a);
    return cli::UsageError(tool, command + " does not take --map");
}

}  // namespace tavrin::studiotool
