#pragma once
// Template packs: a folder with `<id>.bmp` for each template of the reading map it replaces
// (24-bit, the map's size) and `pack.json`:
//
//   {"name": "my table", "format": 1, "date": "2026-12-13T05:40:00Z",
//    "frames": ["f001.bmp", ...], "tolerances": {"202": 40.5, ...}}
//
// `tolerances` overrides the map's tolerance of a template (by id, 0 to 442). Loading is all or
// nothing: the first defect refuses the whole pack with a one-line message naming the file, and
// the set it was to go into is left as it was.

#include <map>
#include <string>
#include <vector>

#include "capture/TemplateSet.h"

namespace tavrin::studio {

inline constexpr int kPackFormat = 1;

struct PackManifest {
    std::string name;
    int format = kPackFormat;
    std::string date;                 // ISO 8601, UTC
    std::vector<std::string> frames;  // the frames it was learnt from (file names)
    std::map<int, double> tolerances;
};

// The folder a TemplatePack setting names: an absolute path as it is, any other text a pack name
// under $XDG_DATA_HOME/tavrin/packs/ (~/.local/share when unset). "" for an empty setting.
std::string ResolvePackDir(const std::string& setting);

// Reads `dir`'s manifest and templates on top of `set`. False, `set` untouched, with `error` such
// as "/p/mine/202.bmp: 10x15, the map's black 2 is 9x15".
bool LoadPack(const std::string& dir, TemplateSet& set, PackManifest& manifest, std::string& error);

// The manifest alone (for merging into an existing pack). False with `error` on any defect.
bool ReadManifest(const std::string& dir, PackManifest& manifest, std::string& error);

// Writes the templates (BMP file bytes by id) and the manifest into `dir`, created when missing;
// other files there are left alone. False with `error` naming the file that could not be written.
bool WritePack(const std::string& dir, const PackManifest& manifest,
               const std::map<int, std::vector<std::uint8_t>>& templates, std::string& error);

// The program's start: the pack the TemplatePack setting names, loaded on top of `set`. `text`
// says what the program reads with, for the status tooltip and the About box: the built-in
// templates, the pack's name and folder, or why the pack was refused (naming the file) and that
// the built-in templates are used instead. The outcome is logged once.
struct PackStatus {
    bool used = false;
    bool refused = false;
    std::string text;
};
PackStatus UseConfiguredPack(const std::string& setting, TemplateSet& set);

// Now as an ISO 8601 UTC time.
std::string NowUtc();

}  // namespace tavrin::studio
