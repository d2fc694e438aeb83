// tavrin-studio pictures FRAMES... --out DIR
// tavrin-studio learn FRAMES... --out PACK [--name NAME]
// tavrin-studio learn --pictures DIR [FRAMES...] --out PACK [--name NAME]
// tavrin-studio check PACK FRAMES...
// tavrin-studio cut-anchors WINDOW.bmp X Y --out PACK
// tavrin-studio cut-panel WINDOW.bmp X Y [--lit] --out PACK
// tavrin-studio pictures|learn|check --map MAP ... (table maps: see MapCommands.cpp)
//
// Teaches the reader a table it cannot read yet: groups the distinct pictures of game-area
// captures for naming, learns a template pack from named pictures or labelled captures, checks a
// pack against frames, and cuts the anchor and the end-of-game panel's edge out of window
// captures. See --help.

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "capture/ReadingMap.h"
#include "studio/Frames.h"
#include "studio/Learn.h"
#include "studio/Pack.h"
#include "studio/Pictures.h"
#include "tools/cli/ToolCli.h"
#include "tools/studio/MapCommands.h"

namespace {

using namespace tavrin;
namespace fs = std::filesystem;

constexpr cli::Tool kTool = {"tavrin-studio", R"(Usage: tavrin-studio pictures FRAMES... --out DIR
       tavrin-studio learn FRAMES... --out PACK [--name NAME]
       tavrin-studio learn --pictures DIR [FRAMES...] --out PACK [--name NAME]
       tavrin-studio check PACK FRAMES...
       tavrin-studio cut-anchors WINDOW.bmp X Y --out PACK
       tavrin-studio cut-panel WINDOW.bmp X Y [--lit] --out PACK
       tavrin-studio pictures --map MAP FRAMES... --out DIR
       tavrin-studio learn --map MAP --pictures DIR --out MAP2
       tavrin-studio check --map MAP FRAMES...
       tavrin-studio --help | --version

Frames are 510 x 500 game-area captures (NAME.bmp or NAME.png), each with its labels beside it
in NAME.json: what the table shows, in tavrin-read's JSON form (onTable, dealer, player, left,
right, sleeve, betting, hit, stand, doubleOffered, betAmount, chipIndex, totalWon, newShoe). A key
left out is not labelled. Labels may add "screen" (table, seat, ok, ok-lower, shuffle, insurance,
badge) and "badgeAmount" to teach the prompts and the badge screen, and "lossWord" (a lost
round's amount follows the loss word, not a minus).

  pictures     cuts the picture at every place the reader looks in every frame and groups those
               the reader would take for the same: writes one picture file per group and
               DIR/pictures.json, where each group lists where it is seen ({"frame", "field",
               "index", "part"}), a suggested name and "name": null. Frames need no labels; a
               frame labelled with a screen other than "table" is not cut.
               Names: a rank 2..10, J, Q, K, A, or X (face down); a suit d, h, s, c; a digit
               0..9 (a picture of digits that never showed apart: all of them, as 820); a
               chip index 1..6 (chipIndex), or nothing where no chip label shows (read as
               the first chip); a sign minus or loss-word; shown or not-shown (the field is
               true or false); nothing (no card, no digit).
  learn --pictures DIR
               learns from the names given in DIR/pictures.json: each name labels every frame
               the picture is seen in, together with the frames' own labels and any FRAMES
               (labelled) given. Lists the pictures still unnamed. An unknown name, names that
               contradict each other or a frame's labels, and a frame that changed or moved
               since the pictures were cut are bad input.
  learn        cuts every template of the reading map out of the frames at the map's places,
               masks the pixels that vary between samples of one label, suggests each
               template's tolerance, checks that no template matches another label's sample,
               reads the frames back with the result and writes the pack (other templates
               already in PACK are kept). Lists collisions, templates with too few samples and
               templates no frame shows, with what to record next.
  check        reads every frame with the pack and prints one line per wrong field, one line
               per template the pack lacks (read with the built-in one), then
               "fields right R of N".
  cut-anchors  the game area's top-left is at (X, Y) of the window capture: cuts the anchor at
               its place and checks it is found exactly once in the capture.
  cut-panel    the capture shows the end-of-game panel and the game area's top-left is at
               (X, Y): cuts the panel's edge, which stands in the anchor's place (--lit: the
               capture shows the panel's button lit by the pointer).

  --map MAP    teach a table map (docs/table-maps.md) from window captures instead:
               pictures cuts every index corner found on a card in a card region (its rank
               and its suit), the top-left corner of every face-down card, every character of
               a number field and every button and flag place (the map needs its anchor
               picture to find the table); names are a rank 2..10, J, Q, K, A, a suit d, h,
               s, c, X for a card's back (a court card's picture may be cut as one: name it
               nothing), a character 0..9, $, ',' or '.' (or nothing), enabled, disabled or
               absent for a button, shown or not-shown for a flag. learn writes MAP2 with the learnt pictures beside it (pictures/...);
               check reads every frame and prints each frame whose read is doubtful, then
               "frames read R of N".
  --out PACK   the pack folder to write (created when missing); for pictures, the folder
               of the picture files
  --name NAME  the pack's name (default: the folder's name)

Exit status: 0 on success; 1 when check finds a wrong field, or learn a collision or a misread
frame; 2 with a one-line message on standard error for a bad argument or bad input (an
unreadable picture, a wrong size, labels that do not parse, an unknown card name, an unknown
name or contradicting names of pictures, a frame that changed since its pictures were cut).
Nothing is written after bad input.
)"};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The manifest of PACK when it is already a pack (merged into), else a new one. False with
// `error` when PACK holds a pack.json that cannot be read.
bool ExistingManifest(const std::string& dir, studio::PackManifest& m, std::string& error) {
    std::error_code ec;
    if (!fs::exists(fs::path(dir) / "pack.json", ec)) {
        m = studio::PackManifest{};
        return true;
    }
    return studio::ReadManifest(dir, m, error);
}

std::string DefaultName(const std::string& dir) {
    std::string name = fs::path(dir).lexically_normal().filename().string();
    if (name.empty()) name = fs::path(dir).lexically_normal().parent_path().filename().string();
    return name.empty() ? "learnt" : name;
}

void PrintReport(const studio::LearnReport& report) {
    for (const studio::TemplateReport& t : report.collisions) {
        if (t.rival >= 0)
            std::printf("collision: %s matches %s at distance %.1f, its own samples reach %.1f; label or record more frames showing both\n",
                        t.name.c_str(), t.rivalName.c_str(), t.rival, t.own);
        else
            std::printf("collision: %s: %s\n", t.name.c_str(), t.rivalName.c_str());
    }
    for (const std::string& s : report.tooFew) std::printf("too few: %s\n", s.c_str());
    for (const std::string& s : report.missing) std::printf("missing: %s\n", s.c_str());
    for (const std::string& s : report.misreads) std::printf("misread: %s\n", s.c_str());
}

int Learn(const cli::Tool& tool, const std::vector<std::string>& args) {
    std::vector<std::string> frames;
    std::string out, name, pictures;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out" || args[i] == "--name" || args[i] == "--pictures") {
            if (i + 1 >= args.size()) return cli::UsageError(tool, args[i] + " needs a value");
            std::string& value = args[i] == "--out" ? out : args[i] == "--name" ? name : pictures;
            value = args[++i];
        } else if (cli::IsOption(args[i])) {
            return cli::UsageError(tool, "unknown option '" + args[i] + "'");
        } else {
            frames.push_back(args[i]);
        }
    }
    if (out.empty()) return cli::UsageError(tool, "learn needs --out PACK");
    if (frames.empty() && pictures.empty()) return cli::UsageError(tool, "learn needs frames or --pictures DIR");
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    studio::PictureSet set;
    std::vector<studio::Frame> loaded;
    if (!pictures.empty()) {
        if (!studio::ReadPictures(pictures, set, error)) return cli::Fail(tool, error);
        // The frames the pictures were cut from, labels optional; a frame that is gone since is
        // named with the reason.
        if (!studio::LoadFrames(set.frames, false, loaded, error))
            return cli::Fail(tool, error + " (a frame the pictures in " + pictures + " were cut from)");
    }
    std::vector<studio::Frame> extra;
    if (!studio::LoadFrames(frames, true, extra, error)) return cli::Fail(tool, error);
    for (studio::Frame& f : extra) loaded.push_back(std::move(f));
    studio::PackManifest existing;
    if (!ExistingManifest(out, existing, error)) return cli::Fail(tool, error);

    studio::LearnOptions options;
    options.name = !name.empty() ? name : !existing.name.empty() ? existing.name : DefaultName(out);
    studio::LearnReport report;
    std::vector<std::string> unnamed;
    if (!pictures.empty()) {
        studio::PicturesLearn learnt;
        std::vector<std::string> errors;
        if (!studio::LearnFromPictures(set, std::move(loaded), options, learnt, errors)) {
            for (std::size_t i = 0; i + 1 < errors.size(); ++i) std::fprintf(stderr, "%s: %s\n", tool.name, errors[i].c_str());
            return cli::Fail(tool, errors.empty() ? std::string("the names cannot be learnt") : errors.back());
        }
        report = std::move(learnt.report);
        unnamed = std::move(learnt.unnamed);
    } else {
        report = studio::Learn(loaded, options);
    }
    // Templates of the pack that were not learnt now (the anchor, say) keep their tolerances.
    for (const auto& [id, tol] : existing.tolerances) report.manifest.tolerances.emplace(id, tol);
    if (!studio::WritePack(out, report.manifest, report.bmps, error)) return cli::Fail(tool, error);

    PrintReport(report);
    for (const std::string& s : unnamed) std::printf("unnamed: %s\n", s.c_str());
    std::printf("learnt %zu of %zu templates from %zu frames in %.2f s; wrote %s\n", report.learnt.size(),
                readmap::Entries().size(), report.manifest.frames.size(), Seconds(start), out.c_str());
    return report.collisions.empty() && report.misreads.empty() ? 0 : 1;
}

int Pictures(const cli::Tool& tool, const std::vector<std::string>& args) {
    std::vector<std::string> frames;
    std::string out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out") {
            if (i + 1 >= args.size()) return cli::UsageError(tool, "--out needs a value");
            out = args[++i];
        } else if (cli::IsOption(args[i])) {
            return cli::UsageError(tool, "unknown option '" + args[i] + "'");
        } else {
            frames.push_back(args[i]);
        }
    }
    if (out.empty()) return cli::UsageError(tool, "pictures needs --out DIR");
    if (frames.empty()) return cli::UsageError(tool, "pictures needs frames");
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    std::vector<studio::Frame> loaded;
    if (!studio::LoadFrames(frames, false, loaded, error)) return cli::Fail(tool, error);
    const studio::PictureSet set = studio::GroupPictures(loaded);
    if (!studio::WritePictures(out, set, error)) return cli::Fail(tool, error);
    int places = 0, suggested = 0;
    for (const studio::Picture& p : set.pictures) {
        places += p.Count();
        suggested += p.suggested ? 1 : 0;
    }
    std::printf("%zu pictures (%d with a suggestion) at %d places of %zu frames in %.2f s; wrote %s\n", set.pictures.size(),
                suggested, places, loaded.size(), Seconds(start), (fs::path(out) / "pictures.json").string().c_str());
    return 0;
}

int Check(const cli::Tool& tool, const std::vector<std::string>& args) {
    std::vector<std::string> operands;
    for (const std::string& a : args) {
        if (cli::IsOption(a)) return cli::UsageError(tool, "unknown option '" + a + "'");
        operands.push_back(a);
    }
    if (operands.size() < 2) return cli::UsageError(tool, "check needs PACK and frames");
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    auto set = std::make_shared<TemplateSet>();
    studio::PackManifest manifest;
    if (!studio::LoadPack(operands[0], *set, manifest, error)) return cli::Fail(tool, error);
    std::vector<studio::Frame> frames;
    if (!studio::LoadFrames({operands.begin() + 1, operands.end()}, true, frames, error)) return cli::Fail(tool, error);
    const studio::CheckReport report = studio::Check(set, frames);
    for (const std::string& line : report.lines) std::printf("%s\n", line.c_str());
    for (int id : studio::TemplatesLacking(*set)) {
        const readmap::Entry& e = readmap::At(id);
        std::printf("lacks: %s (%d, %s): read with the built-in one\n", e.name, id, e.meaning);
    }
    std::fprintf(stderr, "tavrin-studio: checked %zu frames in %.2f s\n", frames.size(), Seconds(start));
    std::printf("fields right %d of %d\n", report.right, report.total);
    return report.lines.empty() ? 0 : 1;
}

bool ParseInt(const std::string& s, int& out) {
    try {
        std::size_t used = 0;
        const long v = std::stol(s, &used);
        if (used != s.size() || v < -100000 || v > 100000) return false;
        out = static_cast<int>(v);
        return true;
    } catch (...) {
        return false;
    }
}

// What cut-anchors and cut-panel are given: WINDOW.bmp X Y [--lit] --out PACK.
struct WindowCut {
    std::string window;
    int x = 0, y = 0;
    bool lit = false;
    std::string out;
};

// Cuts one template out of a window capture into PACK (the pack's other templates are kept).
// `cut` makes the template from the loaded capture: its id and BMP bytes, and what to say of it;
// false with `error`. `takesLit`: whether --lit is one of the command's options.
using CutOne = std::function<bool(const CExtBitmap& window, const WindowCut& at, int& id, std::vector<std::uint8_t>& bmp,
                                  std::string& said, std::string& error)>;
int CutIntoPack(const cli::Tool& tool, const std::vector<std::string>& args, const std::string& command, bool takesLit,
                const CutOne& cut) {
    std::vector<std::string> operands;
    WindowCut at;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out") {
            if (i + 1 >= args.size()) return cli::UsageError(tool, "--out needs a value");
            at.out = args[++i];
        } else if (takesLit && args[i] == "--lit") {
            at.lit = true;
        } else if (cli::IsOption(args[i]) && !(args[i].size() > 1 && std::isdigit(static_cast<unsigned char>(args[i][1])))) {
            return cli::UsageError(tool, "unknown option '" + args[i] + "'");
        } else {
            operands.push_back(args[i]);
        }
    }
    if (operands.size() != 3 || at.out.empty()) return cli::UsageError(tool, command + " needs WINDOW.bmp X Y --out PACK");
    if (!ParseInt(operands[1], at.x) || !ParseInt(operands[2], at.y))
        return cli::UsageError(tool, "X and Y must be whole numbers");
    at.window = operands[0];
    std::string error;
    CExtBitmap window;
    if (!studio::LoadPicture(at.window, window, error)) return cli::Fail(tool, error);
    int id = 0;
    std::vector<std::uint8_t> bmp;
    std::string said;
    if (!cut(window, at, id, bmp, said, error)) return cli::Fail(tool, at.window + ": " + error);
    studio::PackManifest manifest;
    if (!ExistingManifest(at.out, manifest, error)) return cli::Fail(tool, error);
    if (manifest.name.empty()) manifest.name = DefaultName(at.out);
    manifest.date = studio::NowUtc();
    if (!studio::WritePack(at.out, manifest, {{id, bmp}}, error)) return cli::Fail(tool, error);
    std::printf("%s; wrote %s\n", said.c_str(), at.out.c_str());
    return 0;
}

int CutAnchors(const cli::Tool& tool, const std::vector<std::string>& args) {
    return CutIntoPack(tool, args, "cut-anchors", false,
                       [](const CExtBitmap& window, const WindowCut& at, int& id, std::vector<std::uint8_t>& bmp,
                          std::string& said, std::string& error) {
                           int found = 0;
                           if (!studio::CutAnchor(window, at.x, at.y, bmp, found, error)) return false;
                           id = readmap::kAnchorImage;
                           said = "anchor cut at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + "), found once in " + at.window;
                           return true;
                       });
}

int CutPanel(const cli::Tool& tool, const std::vector<std::string>& args) {
    return CutIntoPack(tool, args, "cut-panel", true,
                       [](const CExtBitmap& window, const WindowCut& at, int& id, std::vector<std::uint8_t>& bmp,
                          std::string& said, std::string& error) {
                           id = at.lit ? readmap::kEdgeImageB : readmap::kEdgeImageA;
                           if (!studio::CutPanelEdge(window, at.x, at.y, id, bmp, error)) return false;
                           said = std::string(readmap::At(id).name) + " cut at the anchor's place of " + at.window;
                           return true;
                       });
}

int Studio(const cli::Tool& tool, const std::vector<std::string>& args) {
    if (args.empty()) return cli::UsageError(tool, "no command given (pictures, learn, check, cut-anchors or cut-panel)");
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (studiotool::UsesMap(rest)) return studiotool::MapCommand(tool, args[0], rest);
    if (args[0] == "pictures") return Pictures(tool, rest);
    if (args[0] == "learn") return Learn(tool, rest);
    if (args[0] == "cut-panel") return CutPanel(tool, rest);
    if (args[0] == "check") return Check(tool, rest);
    if (args[0] == "cut-anchors") return CutAnchors(tool, rest);
    return cli::UsageError(tool, "unknown command '" + args[0] + "'");
}

}  // namespace

int main(int argc, char** argv) { return tavrin::cli::Run(kTool, argc, argv, Studio); }
