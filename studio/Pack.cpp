#include "studio/Pack.h"

#include "studio/Frames.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "capture/ReadingMap.h"
#include "log/Log.h"
#include "practice/render/Json.h"
#include "vision/BmpFile.h"

namespace tavrin::studio {

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxManifestBytes = 1u << 20;
constexpr std::uintmax_t kMaxTemplateBytes = 1u << 20;
constexpr double kMaxTolerance = 442.0;  // the largest RGB distance there is


bool ParseManifest(const std::string& text, const std::string& file, PackManifest& m, std::string& error) {
    scene::JsonValue root;
    std::string why;
    if (!scene::ParseJson(text, root, why)) {
        error = file + ": " + why;
        return false;
    }
    if (!root.IsObject()) {
        error = file + ": not a JSON object";
        return false;
    }
    const scene::JsonValue& format = root["format"];
    if (!format.IsNumber()) {
        error = file + ": 'format' is missing";
        return false;
    }
    if (format.number != kPackFormat) {
        error = file + ": format " + std::to_string(format.Int()) + ", this program reads format " +
                std::to_string(kPackFormat);
        return false;
    }
    m = PackManifest{};
    if (!root["name"].IsString() || root["name"].text.empty()) {
        error = file + ": 'name' must be a non-empty string";
        return false;
    }
    m.name = root["name"].text;
    m.date = root["date"].Str();
    if (root.Has("frames")) {
        if (!root["frames"].IsArray()) {
            error = file + ": 'frames' must be a list of file names";
            return false;
        }
        for (const scene::JsonValue& f : root["frames"].items) m.frames.push_back(f.Str());
    }
    if (root.Has("tolerances")) {
        if (!root["tolerances"].IsObject()) {
            error = file + ": 'tolerances' must be an object of template ids";
            return false;
        }
        for (const auto& [key, v] : root["tolerances"].members) {
            char* end = nullptr;
            const long id = std::strtol(key.c_str(), &end, 10);
            if (key.empty() || *end != '\0' || readmap::Find(static_cast<int>(id)) == nullptr) {
                error = file + ": tolerance for '" + key + "', which is not a template of the reading map";
                return false;
            }
            if (!v.IsNumber() || v.number < 0 || v.number > kMaxTolerance) {
                error = file + ": tolerance of " + key + " must be a number from 0 to 442";
                return false;
            }
            m.tolerances[static_cast<int>(id)] = v.number;
        }
    }
    return true;
}

}  // namespace

std::string ResolvePackDir(const std::string& setting) {
    if (setting.empty()) return "";
    if (fs::path(setting).is_absolute()) return setting;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = fs::path(home ? home : "") / ".local" / "share";
    }
    return (base / "tavrin" / "packs" / setting).string();
}

bool ReadManifest(const std::string& dir, PackManifest& manifest, std::string& error) {
    const fs::path file = fs::path(dir) / "pack.json";
    std::vector<std::uint8_t> text;
    if (!ReadSmallFile(file.string(), kMaxManifestBytes, text, error)) return false;
    return ParseManifest(std::string(text.begin(), text.end()), file.string(), manifest, error);
}

bool LoadPack(const std::string& dir, TemplateSet& set, PackManifest& manifest, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        error = dir + ": " + (fs::exists(dir, ec) ? "not a folder" : "no such pack folder");
        return false;
    }
    PackManifest m;
    if (!ReadManifest(dir, m, error)) return false;

    std::map<int, std::vector<std::uint8_t>> pictures;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
        const fs::path& path = entry.path();
        if (path.extension() != ".bmp") continue;
        const std::string file = path.string();
        const std::string stem = path.stem().string();
        char* end = nullptr;
        const long id = std::strtol(stem.c_str(), &end, 10);
        const readmap::Entry* e = stem.empty() || *end != '\0' ? nullptr : readmap::Find(static_cast<int>(id));
        if (e == nullptr) {
            error = file + ": not named by a template id of the reading map";
            return false;
        }
        std::vector<std::uint8_t> data;
        if (!ReadSmallFile(file, kMaxTemplateBytes, data, error)) return false;
        BmpImage image;
        if (!DecodeBmp(data, image)) {
            error = file + ": not a readable BMP picture";
            return false;
        }
        const int depth = data.size() >= 30 ? data[28] | (data[29] << 8) : 0;
        if (depth != 24) {
            error = file + ": " + std::to_string(depth) + "-bit, a template is 24-bit";
            return false;
        }
        if (image.width != e->w || image.height != e->h) {
            error = file + ": " + std::to_string(image.width) + "x" + std::to_string(image.height) + ", the map's " +
                    e->name + " is " + std::to_string(e->w) + "x" + std::to_string(e->h);
            return false;
        }
        pictures[e->id] = std::move(data);
    }
    if (ec) {
        error = dir + ": " + ec.message();
        return false;
    }
    for (auto& [id, bytes] : pictures) {
        const auto tol = m.tolerances.find(id);
        set.Replace(id, std::move(bytes), tol != m.tolerances.end() ? tol->second : readmap::At(id).tolerance);
    }
    for (const auto& [id, tol] : m.tolerances) set.SetTolerance(id, tol);
    set.packName = m.name;
    set.packDir = dir;
    manifest = std::move(m);
    return true;
}

bool WritePack(const std::string& dir, const PackManifest& manifest,
               const std::map<int, std::vector<std::uint8_t>>& templates, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = dir + ": " + ec.message();
        return false;
    }
    auto write = [&](const fs::path& path, const void* data, std::size_t size) {
        // Written beside and renamed over, so that a pack is never left half written.
        const fs::path tmp = path.string() + ".part";
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            if (!out || !out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size))) {
                error = path.string() + ": " + std::strerror(errno);
                return false;
            }
        }
        fs::rename(tmp, path, ec);
        if (ec) {
            error = path.string() + ": " + ec.message();
            return false;
        }
        return true;
    };
    for (const auto& [id, bytes] : templates)
        if (!write(fs::path(dir) / (std::to_string(id) + ".bmp"), bytes.data(), bytes.size())) return false;
    std::ostringstream j;
    j << "{\n  \"name\": \"" << JsonEscape(manifest.name) << "\",\n  \"format\": " << kPackFormat << ",\n  \"date\": \""
      << JsonEscape(manifest.date) << "\",\n  \"frames\": [";
    for (std::size_t i = 0; i < manifest.frames.size(); ++i)
        j << (i ? ", " : "") << "\"" << JsonEscape(manifest.frames[i]) << "\"";
    j << "],\n  \"tolerances\": {";
    bool first = true;
    for (const auto& [id, tol] : manifest.tolerances) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", tol);
        j << (first ? "" : ", ") << "\"" << id << "\": " << buf;
        first = false;
    }
    j << "}\n}\n";
    const std::string text = j.str();
    return write(fs::path(dir) / "pack.json", text.data(), text.size());
}

PackStatus UseConfiguredPack(const std::string& setting, TemplateSet& set) {
    PackStatus status;
    const std::string dir = ResolvePackDir(setting);
    if (dir.empty()) {
        status.text = "Templates: built in";
        return status;
    }
    PackManifest manifest;
    std::string error;
    if (!LoadPack(dir, set, manifest, error)) {
        status.refused = true;
        status.text = "Template pack refused: " + error + "; reading with the built-in templates";
        LogWarning(LogCategory::Packs, status.text);
        return status;
    }
    status.used = true;
    status.text = "Template pack: " + manifest.name + " (" + dir + ")";
    LogInfo(LogCategory::Packs, status.text);
    return status;
}

std::string NowUtc() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

}  // namespace tavrin::studio
