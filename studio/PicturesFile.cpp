#include "studio/Pictures.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "capture/ReadingMap.h"
#include "practice/render/Json.h"
#include "vision/BmpFile.h"

// pictures.json and the picture files beside it.

namespace tavrin::studio {

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxPicturesJsonBytes = 64u << 20;
constexpr std::uintmax_t kMaxPictureFileBytes = 1u << 20;
constexpr int kGameW = readmap::kGameW, kGameH = readmap::kGameH;

std::string Quoted(const std::optional<std::string>& s) { return s ? "\"" + JsonEscape(*s) + "\"" : "null"; }

const char* const kFields[] = {"player",     "dealer",   "left",      "right", "sleeve",        "betAmount", "totalWon",
                               "chipIndex", "hit",      "stand",     "doubleOffered", "betting", "newShoe", "onTable"};

bool KnownField(const std::string& f) {
    for (const char* k : kFields)
        if (f == k) return true;
    return false;
}


bool WriteAtomically(const fs::path& path, const std::string& data, std::string& error) {
    const fs::path tmp = path.string() + ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(data.data(), static_cast<std::streamsize>(data.size()))) {
            error = path.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        error = path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

std::vector<std::uint8_t> CutToBmp(const Cut& c) {
    BmpImage img = BmpImage::Filled(c.w, c.h, 0);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const std::uint8_t* q = &c.bgr[static_cast<std::size_t>(y * c.w + x) * 3];
            img.Set(x, y, MakeColour(q[2], q[1], q[0]));
        }
    return EncodeBmp(img);
}

}  // namespace

std::string PicturesToJson(const PictureSet& set) {
    std::ostringstream j;
    j << "{\"format\": " << kPicturesFormat << ",\n \"frames\": [";
    for (std::size_t i = 0; i < set.frames.size(); ++i) j << (i ? ", " : "") << "\"" << JsonEscape(set.frames[i]) << "\"";
    j << "],\n \"pictures\": [";
    for (std::size_t i = 0; i < set.pictures.size(); ++i) {
        const Picture& p = set.pictures[i];
        j << (i ? ",\n  " : "\n  ") << "{\"id\": " << p.id << ", \"file\": \"" << JsonEscape(p.file) << "\", \"count\": " << p.Count()
          << ", \"suggested\": " << Quoted(p.suggested) << ", \"name\": " << Quoted(p.name) << ", \"part\": \""
          << PartName(p.part) << "\", \"w\": " << p.cut.w << ", \"h\": " << p.cut.h << ", \"seen\": [";
        for (std::size_t k = 0; k < p.seen.size(); ++k) {
            const Seen& s = p.seen[k];
            j << (k ? ", " : "") << "{\"frame\": \"" << JsonEscape(s.frame) << "\", \"field\": \"" << s.field << "\", \"index\": " << s.index
              << ", \"part\": \"" << PartName(s.part) << "\", \"x\": " << s.x << ", \"y\": " << s.y << "}";
        }
        j << "]}";
    }
    j << "\n]}\n";
    return j.str();
}

bool ParsePicturesJson(std::string_view json, PictureSet& out, std::string& error) {
    scene::JsonValue root;
    if (!scene::ParseJson(json, root, error)) return false;
    if (!root.IsObject()) {
        error = "not a JSON object";
        return false;
    }
    if (!root["format"].IsNumber() || root["format"].number != kPicturesFormat) {
        error = root["format"].IsNumber() ? "format " + std::to_string(root["format"].Int()) + ", this program reads format 1"
                                          : "'format' is missing";
        return false;
    }
    PictureSet set;
    if (!root["frames"].IsArray()) {
        error = "'frames' must be a list of frame files";
        return false;
    }
    for (const scene::JsonValue& f : root["frames"].items) {
        if (!f.IsString() || f.text.empty()) {
            error = "'frames' must be a list of frame files";
            return false;
        }
        set.frames.push_back(f.text);
    }
    if (!root["pictures"].IsArray()) {
        error = "'pictures' must be a list";
        return false;
    }
    const std::set<std::string> frames(set.frames.begin(), set.frames.end());
    std::set<int> ids;
    for (const scene::JsonValue& v : root["pictures"].items) {
        Picture p;
        const std::string where = "picture " + std::to_string(set.pictures.size() + 1) + " of the list";
        auto whole = [&](const scene::JsonValue& n, int lo, int hi) {
            return n.IsNumber() && n.number == std::floor(n.number) && n.number >= lo && n.number <= hi;
        };
        if (!v.IsObject() || !whole(v["id"], 1, 1000000) || !v["file"].IsString() || !v["part"].IsString() ||
            !whole(v["w"], 1, kGameW) || !whole(v["h"], 1, kGameH) || !v["seen"].IsArray()) {
            error = where + ": needs a whole 'id', a 'file', a 'part', 'w', 'h' and a 'seen' list";
            return false;
        }
        p.id = v["id"].Int();
        if (!ids.insert(p.id).second) {
            error = "picture " + std::to_string(p.id) + " is listed twice";
            return false;
        }
        p.file = v["file"].text;
        if (p.file.empty() || p.file.find('/') != std::string::npos || p.file.find('\\') != std::string::npos ||
            p.file == "." || p.file == ".." || p.file == "pictures.json") {
            error = "picture " + std::to_string(p.id) + ": 'file' must be a file name in the pictures folder";
            return false;
        }
        const std::optional<Part> part = ParsePart(v["part"].text);
        if (!part) {
            error = "picture " + std::to_string(p.id) + ": unknown part '" + v["part"].text + "'";
            return false;
        }
        p.part = *part;
        p.cut.w = v["w"].Int();
        p.cut.h = v["h"].Int();
        for (const char* key : {"suggested", "name"}) {
            const scene::JsonValue& s = v[key];
            if (!s.IsNull() && !s.IsString()) {
                error = "picture " + std::to_string(p.id) + ": '" + key + "' must be a name or null";
                return false;
            }
        }
        if (v["suggested"].IsString()) p.suggested = v["suggested"].text;
        for (const scene::JsonValue& s : v["seen"].items) {
            Seen seen;
            if (!s.IsObject() || !s["frame"].IsString() || !s["field"].IsString() || !whole(s["index"], 0, 64) ||
                !s["part"].IsString() || !whole(s["x"], 0, kGameW) || !whole(s["y"], 0, kGameH)) {
                error = "picture " + std::to_string(p.id) + ": each of 'seen' needs 'frame', 'field', 'index', 'part', 'x' and 'y'";
                return false;
            }
            seen.frame = s["frame"].text;
            seen.field = s["field"].text;
            seen.index = s["index"].Int();
            seen.x = s["x"].Int();
            seen.y = s["y"].Int();
            if (!frames.count(seen.frame)) {
                error = "picture " + std::to_string(p.id) + ": seen in '" + seen.frame + "', which is not among 'frames'";
                return false;
            }
            if (!KnownField(seen.field)) {
                error = "picture " + std::to_string(p.id) + ": unknown field '" + seen.field + "'";
                return false;
            }
            if (s["part"].text != PartName(p.part)) {
                error = "picture " + std::to_string(p.id) + ": seen as a " + s["part"].text + ", the picture is a " + PartName(p.part);
                return false;
            }
            seen.part = p.part;
            if (seen.x + p.cut.w > kGameW || seen.y + p.cut.h > kGameH) {
                error = "picture " + std::to_string(p.id) + ": a place outside the game area";
                return false;
            }
            p.seen.push_back(std::move(seen));
        }
        if (p.seen.empty()) {
            error = "picture " + std::to_string(p.id) + ": 'seen' is empty";
            return false;
        }
        if (v["name"].IsString()) {
            // Named through SetName, so that a name the picture's part does not take is refused
            // with the same words as in the studio.
            PictureSet one;
            one.pictures.push_back(p);
            if (!SetName(one, p.id, v["name"].text, error)) return false;
            p.name = v["name"].text;
        }
        set.pictures.push_back(std::move(p));
    }
    out = std::move(set);
    return true;
}

bool WritePictures(const std::string& dir, const PictureSet& set, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = dir + ": " + ec.message();
        return false;
    }
    for (const Picture& p : set.pictures) {
        const std::vector<std::uint8_t> bmp = CutToBmp(p.cut);
        if (!WriteAtomically(fs::path(dir) / p.file, std::string(bmp.begin(), bmp.end()), error)) return false;
    }
    return WriteAtomically(fs::path(dir) / "pictures.json", PicturesToJson(set), error);
}

bool ReadPictures(const std::string& dir, PictureSet& out, std::string& error) {
    const fs::path file = fs::path(dir) / "pictures.json";
    std::vector<std::uint8_t> text;
    if (!ReadSmallFile(file.string(), kMaxPicturesJsonBytes, text, error)) return false;
    PictureSet set;
    if (!ParsePicturesJson(std::string(text.begin(), text.end()), set, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    for (Picture& p : set.pictures) {
        const fs::path path = fs::path(dir) / p.file;
        std::vector<std::uint8_t> data;
        if (!ReadSmallFile(path.string(), kMaxPictureFileBytes, data, error)) return false;
        BmpImage img;
        if (!DecodeBmp(data, img)) {
            error = path.string() + ": not a readable BMP picture";
            return false;
        }
        if (img.width != p.cut.w || img.height != p.cut.h) {
            error = path.string() + ": " + std::to_string(img.width) + "x" + std::to_string(img.height) + ", pictures.json says " +
                    std::to_string(p.cut.w) + "x" + std::to_string(p.cut.h);
            return false;
        }
        p.cut.bgr.resize(static_cast<std::size_t>(p.cut.w * p.cut.h * 3));
        for (int y = 0; y < p.cut.h; ++y)
            for (int x = 0; x < p.cut.w; ++x) {
                const COLORREF c = img.At(x, y);
                std::uint8_t* q = &p.cut.bgr[static_cast<std::size_t>(y * p.cut.w + x) * 3];
                q[0] = static_cast<std::uint8_t>(BlueOf(c));
                q[1] = static_cast<std::uint8_t>(GreenOf(c));
                q[2] = static_cast<std::uint8_t>(RedOf(c));
            }
    }
    out = std::move(set);
    return true;
}


}  // namespace tavrin::studio
