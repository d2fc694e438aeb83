#include "studio/Frames.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "capture/ReadingMap.h"
#include "vision/BmpFile.h"

namespace tavrin::studio {

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxPictureBytes = 64u << 20;
constexpr std::uintmax_t kMaxLabelBytes = 1u << 20;

bool FromBmp(const BmpImage& bmp, CExtBitmap& out) {
    if (!out.Create(bmp.width, bmp.height)) return false;
    std::copy(bmp.pixels.begin(), bmp.pixels.end(), out.MutableBits());
    return true;
}

bool DecodePng(const std::vector<std::uint8_t>& file, CExtBitmap& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return false;
    image.format = PNG_FORMAT_BGRA;
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        png_image_free(&image);
        return false;
    }
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    if (!out.Create(w, h)) {
        png_image_free(&image);
        return false;
    }
    // The reader's rows are bottom-up: a negative stride writes the first PNG row last.
    const png_int_32 stride = -static_cast<png_int_32>(w * 4);
    if (!png_image_finish_read(&image, nullptr, out.MutableBits(), stride, nullptr)) {
        out.Release();
        return false;
    }
    return true;
}

}  // namespace

bool ReadSmallFile(const std::string& path, std::uintmax_t limit, std::vector<std::uint8_t>& out, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        error = path + ": " + (fs::exists(path, ec) ? "not a regular file" : "missing");
        return false;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > limit) {
        error = path + ": " + (ec ? ec.message() : "too large");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    out.assign(static_cast<std::size_t>(size), 0);
    if (!in || !in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size))) {
        error = path + ": cannot be read";
        return false;
    }
    return true;
}

bool LoadPicture(const std::string& path, CExtBitmap& out, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadSmallFile(path, kMaxPictureBytes, bytes, error)) return false;
    const bool png = bytes.size() >= 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
    if (png) {
        if (!DecodePng(bytes, out)) {
            error = path + ": not a readable PNG picture";
            return false;
        }
        return true;
    }
    BmpImage bmp;
    if (!DecodeBmp(bytes, bmp) || !FromBmp(bmp, out)) {
        error = path + ": not a readable picture (BMP or PNG)";
        return false;
    }
    return true;
}

bool LoadFrame(const std::string& path, bool needLabels, Frame& out, std::string& error) {
    out = Frame{};
    out.path = path;
    out.name = fs::path(path).filename().string();
    if (!LoadPicture(path, out.image, error)) return false;
    if (out.image.m_nWidth != readmap::kGameW || out.image.m_nHeight != readmap::kGameH) {
        error = path + ": " + std::to_string(out.image.m_nWidth) + "x" + std::to_string(out.image.m_nHeight) +
                ", a frame is a " + std::to_string(readmap::kGameW) + "x" + std::to_string(readmap::kGameH) +
                " game-area capture";
        return false;
    }
    const std::string labels = (fs::path(path).parent_path() / fs::path(path).stem()).string() + ".json";
    std::error_code ec;
    if (!fs::exists(labels, ec)) {
        if (!needLabels) return true;
        error = labels + ": no labels for " + out.name;
        return false;
    }
    std::vector<std::uint8_t> text;
    if (!ReadSmallFile(labels, kMaxLabelBytes, text, error)) return false;
    std::string why;
    if (!ParseLabels(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), out.labels, why)) {
        error = labels + ": " + why;
        return false;
    }
    out.labelled = true;
    return true;
}

bool LoadFrames(const std::vector<std::string>& paths, bool needLabels, std::vector<Frame>& out, std::string& error) {
    out.clear();
    out.reserve(paths.size());
    for (const std::string& p : paths) {
        Frame f;
        if (!LoadFrame(p, needLabels, f, error)) return false;
        out.push_back(std::move(f));
    }
    return true;
}

}  // namespace tavrin::studio
