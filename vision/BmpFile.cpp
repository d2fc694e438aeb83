#include "vision/BmpFile.h"

#include <fstream>
#include <iterator>

namespace tavrin {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;

std::uint32_t U16(std::span<const std::uint8_t> d, std::size_t at) {
    return static_cast<std::uint32_t>(d[at] | (d[at + 1] << 8));
}
std::uint32_t U32(std::span<const std::uint8_t> d, std::size_t at) {
    return static_cast<std::uint32_t>(d[at]) | (static_cast<std::uint32_t>(d[at + 1]) << 8) |
           (static_cast<std::uint32_t>(d[at + 2]) << 16) |
           (static_cast<std::uint32_t>(d[at + 3]) << 24);
}
void Put16(std::vector<std::uint8_t>& v, std::uint32_t x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
}
void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

}  // namespace

COLORREF BmpImage::At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
    return MakeColour(pixels[i + 2], pixels[i + 1], pixels[i]);
}

void BmpImage::Set(int x, int y, COLORREF colour) {
    const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
    pixels[i] = static_cast<std::uint8_t>(BlueOf(colour));
    pixels[i + 1] = static_cast<std::uint8_t>(GreenOf(colour));
    pixels[i + 2] = static_cast<std::uint8_t>(RedOf(colour));
    pixels[i + 3] = 0;
}

BmpImage BmpImage::Filled(int width, int height, COLORREF colour) {
    BmpImage img;
    if (width <= 0 || height <= 0 || width > kBmpMaxDimension || height > kBmpMaxDimension)
        return img;
    img.width = width;
    img.height = height;
    img.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < img.pixels.size(); i += 4) {
        img.pixels[i] = static_cast<std::uint8_t>(BlueOf(colour));
        img.pixels[i + 1] = static_cast<std::uint8_t>(GreenOf(colour));
        img.pixels[i + 2] = static_cast<std::uint8_t>(RedOf(colour));
    }
    return img;
}

bool DecodeBmp(std::span<const std::uint8_t> file, BmpImage& out) {
    out = BmpImage{};
    if (file.size() < kFileHeaderSize + kInfoHeaderSize) return false;
    if (file[0] != 'B' || file[1] != 'M') return false;
    const std::uint32_t fileSize = U32(file, 2);
    const std::uint32_t dataOffset = U32(file, 10);
    const std::uint32_t infoSize = U32(file, 14);
    // The 40-byte header and its later extensions (V4 108, V5 124) share the fields read here.
    if (infoSize != 40 && infoSize != 108 && infoSize != 124) return false;
    if (kFileHeaderSize + infoSize > file.size()) return false;
    const auto width = static_cast<std::int32_t>(U32(file, 18));
    const auto rawHeight = static_cast<std::int32_t>(U32(file, 22));
    const std::uint32_t planes = U16(file, 26);
    const std::uint32_t bits = U16(file, 28);
    const std::uint32_t compression = U32(file, 30);
    const std::uint32_t imageSize = U32(file, 34);
    const std::uint32_t coloursUsed = U32(file, 46);

    if (planes != 1 || (bits != 24 && bits != 32) || compression != 0 || coloursUsed != 0)
        return false;
    if (width <= 0 || width > kBmpMaxDimension) return false;
    if (rawHeight == 0 || rawHeight < -kBmpMaxDimension || rawHeight > kBmpMaxDimension)
        return false;
    const bool topDown = rawHeight < 0;
    const int height = topDown ? -rawHeight : rawHeight;

    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    const std::size_t needed = stride * static_cast<std::size_t>(height);
    if (fileSize != 0 && fileSize > file.size()) return false;  // truncated
    if (imageSize != 0 && imageSize < needed) return false;
    if (dataOffset < kFileHeaderSize + infoSize || dataOffset > file.size()) return false;
    if (needed > file.size() - dataOffset) return false;

    BmpImage img;
    img.width = width;
    img.height = height;
    img.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    const std::size_t bytesPerPixel = bits / 8;
    for (int row = 0; row < height; ++row) {
        // Our rows are bottom-up; a top-down file stores the top row first.
        const int fileRow = topDown ? height - 1 - row : row;
        const std::uint8_t* src = file.data() + dataOffset + stride * fileRow;
        std::uint8_t* dst = img.pixels.data() + static_cast<std::size_t>(row) * width * 4;
        for (int x = 0; x < width; ++x) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            dst[3] = 0;
            src += bytesPerPixel;
            dst += 4;
        }
    }
    out = std::move(img);
    return true;
}

std::vector<std::uint8_t> EncodeBmp(const BmpImage& image) {
    std::vector<std::uint8_t> v;
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        return v;
    const std::size_t stride = ((static_cast<std::size_t>(image.width) * 24 + 31) / 32) * 4;
    const std::size_t imageSize = stride * image.height;
    const std::size_t offset = kFileHeaderSize + kInfoHeaderSize;
    v.reserve(offset + imageSize);
    v.push_back('B');
    v.push_back('M');
    Put32(v, static_cast<std::uint32_t>(offset + imageSize));
    Put32(v, 0);
    Put32(v, static_cast<std::uint32_t>(offset));
    Put32(v, kInfoHeaderSize);
    Put32(v, static_cast<std::uint32_t>(image.width));
    Put32(v, static_cast<std::uint32_t>(image.height));
    Put16(v, 1);
    Put16(v, 24);
    Put32(v, 0);
    Put32(v, static_cast<std::uint32_t>(imageSize));
    Put32(v, 3780);
    Put32(v, 3780);
    Put32(v, 0);
    Put32(v, 0);
    for (int row = 0; row < image.height; ++row) {
        const std::uint8_t* src = image.pixels.data() + static_cast<std::size_t>(row) * image.width * 4;
        for (int x = 0; x < image.width; ++x, src += 4) {
            v.push_back(src[0]);
            v.push_back(src[1]);
            v.push_back(src[2]);
        }
        for (std::size_t pad = static_cast<std::size_t>(image.width) * 3; pad < stride; ++pad)
            v.push_back(0);
    }
    return v;
}

bool ReadBmpFile(const std::filesystem::path& path, BmpImage& out) {
    out = BmpImage{};
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    return DecodeBmp(data, out);
}

bool WriteBmpFile(const std::filesystem::path& path, const BmpImage& image) {
    const std::vector<std::uint8_t> data = EncodeBmp(image);
    if (data.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}

}  // namespace tavrin
