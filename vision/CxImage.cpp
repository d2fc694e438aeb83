#include "vision/CxImage.h"

#include <cstring>
#include <new>
#include <utility>

#include "platform/Desktop.h"
#include "vision/ExtBitmap.h"

namespace tavrin {
namespace {

// Larger blocks are refused as an allocation failure rather than attempted.
constexpr std::size_t kMaxBlockBytes = std::size_t{1} << 30;

void Put32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }
void Put16(std::uint8_t* p, std::uint16_t v) { std::memcpy(p, &v, 2); }

}  // namespace

CxImage::CxImage() = default;
CxImage::~CxImage() = default;

CxImage::CxImage(const CxImage& other) { CopyFrom(other); }

CxImage& CxImage::operator=(const CxImage& other) {
    if (this != &other) CopyFrom(other);
    return *this;
}

CxImage::CxImage(CxImage&& other) noexcept { *this = std::move(other); }

CxImage& CxImage::operator=(CxImage&& other) noexcept {
    if (this != &other) {
        m_block = std::move(other.m_block);
        m_blockSize = std::exchange(other.m_blockSize, 0);
        m_width = std::exchange(other.m_width, 0);
        m_height = std::exchange(other.m_height, 0);
        m_bits = std::exchange(other.m_bits, 0);
        m_stride = std::exchange(other.m_stride, 0);
        m_coloursUsed = std::exchange(other.m_coloursUsed, 0);
        m_coloursImportant = std::exchange(other.m_coloursImportant, 0);
        m_type = other.m_type;
        m_xPelsPerMeter = other.m_xPelsPerMeter;
        m_yPelsPerMeter = other.m_yPelsPerMeter;
        m_lastError = std::move(other.m_lastError);
        m_bkgndIndex = other.m_bkgndIndex;
        m_bkgndColour = other.m_bkgndColour;
        m_lastColour = other.m_lastColour;
        m_lastIndex = other.m_lastIndex;
        m_lastValid = std::exchange(other.m_lastValid, false);
    }
    return *this;
}

void CxImage::CopyFrom(const CxImage& other) {
    m_block.reset();
    if (other.m_block) {
        m_block.reset(new (std::nothrow) std::uint8_t[other.m_blockSize]);
        if (m_block) std::memcpy(m_block.get(), other.m_block.get(), other.m_blockSize);
    }
    const bool ok = m_block != nullptr || other.m_block == nullptr;
    m_blockSize = ok ? other.m_blockSize : 0;
    m_width = ok ? other.m_width : 0;
    m_height = ok ? other.m_height : 0;
    m_bits = ok ? other.m_bits : 0;
    m_stride = ok ? other.m_stride : 0;
    m_coloursUsed = ok ? other.m_coloursUsed : 0;
    m_coloursImportant = ok ? other.m_coloursImportant : 0;
    m_type = other.m_type;
    m_xPelsPerMeter = other.m_xPelsPerMeter;
    m_yPelsPerMeter = other.m_yPelsPerMeter;
    m_lastError = ok ? other.m_lastError : kErrMemory;
    m_bkgndIndex = other.m_bkgndIndex;
    m_bkgndColour = other.m_bkgndColour;
    m_lastValid = false;
}

bool CxImage::Destroy() {
    m_block.reset();
    m_blockSize = 0;
    m_width = m_height = m_bits = m_stride = m_coloursUsed = m_coloursImportant = 0;
    m_lastValid = false;
    return true;
}

std::uint8_t* CxImage::Create(int width, int height, int bits, int type) {
    Destroy();
    if (width <= 0 || height <= 0) {
        m_lastError = kErrSize;
        return nullptr;
    }
    if (bits <= 1) bits = 1;
    else if (bits <= 4) bits = 4;
    else if (bits <= 8) bits = 8;
    else bits = 24;

    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    const std::size_t imageSize = stride * static_cast<std::size_t>(height);
    const int colours = bits == 24 ? 0 : (1 << bits);
    const std::size_t blockSize = kHeaderSize + static_cast<std::size_t>(colours) * 4 + imageSize;
    if (stride > static_cast<std::size_t>(INT32_MAX) || imageSize > kMaxBlockBytes) {
        m_lastError = kErrMemory;
        return nullptr;
    }
    m_block.reset(new (std::nothrow) std::uint8_t[blockSize]);
    if (!m_block) {
        m_lastError = kErrMemory;
        return nullptr;
    }
    m_blockSize = blockSize;
    m_width = width;
    m_height = height;
    m_bits = bits;
    m_stride = static_cast<int>(stride);
    m_coloursUsed = colours;
    m_coloursImportant = 0;
    m_type = type;

    std::uint8_t* h = m_block.get();
    Put32(h + 0, kHeaderSize);
    Put32(h + 4, static_cast<std::uint32_t>(width));
    Put32(h + 8, static_cast<std::uint32_t>(height));
    Put16(h + 12, 1);
    Put16(h + 14, static_cast<std::uint16_t>(bits));
    Put32(h + 16, 0);
    Put32(h + 20, static_cast<std::uint32_t>(imageSize));
    Put32(h + 24, static_cast<std::uint32_t>(m_xPelsPerMeter));
    Put32(h + 28, static_cast<std::uint32_t>(m_yPelsPerMeter));
    Put32(h + 32, static_cast<std::uint32_t>(colours));
    Put32(h + 36, 0);
    std::memset(Palette(), 0, static_cast<std::size_t>(colours) * 4);
    return m_block.get();
}

bool CxImage::CreateFromScreenImage(const ScreenImage& shot) {
    Destroy();
    if (shot.width <= 0 || shot.height <= 0 ||
        shot.pixels.size() < static_cast<std::size_t>(shot.width) * shot.height * 4) {
        m_lastError = kErrConvert;
        return false;
    }
    if (!Create(shot.width, shot.height, 24)) return false;
    for (int row = 0; row < shot.height; ++row) {
        const std::uint8_t* src = shot.pixels.data() + static_cast<std::size_t>(row) * shot.width * 4;
        std::uint8_t* dst = GetBits(row);
        for (int x = 0; x < shot.width; ++x, src += 4, dst += 3) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        }
        std::memset(dst, 0, static_cast<std::size_t>(m_stride) - static_cast<std::size_t>(shot.width) * 3);
    }
    return true;
}

bool CxImage::CreateFromExtBitmap(const CExtBitmap& bitmap) {
    Destroy();
    const Size size = bitmap.GetSize();
    if (bitmap.IsEmpty() || size.width <= 0 || size.height <= 0) {
        m_lastError = kErrConvert;
        return false;
    }
    if (!Create(size.width, size.height, 24)) return false;
    for (int row = 0; row < size.height; ++row) {
        const std::uint8_t* src = bitmap.Bits() + static_cast<std::size_t>(row) * size.width * 4;
        std::uint8_t* dst = GetBits(row);
        for (int x = 0; x < size.width; ++x, src += 4, dst += 3) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        }
        std::memset(dst, 0, static_cast<std::size_t>(m_stride) - static_cast<std::size_t>(size.width) * 3);
    }
    return true;
}

std::uint8_t* CxImage::GetBits(int row) {
    return const_cast<std::uint8_t*>(std::as_const(*this).GetBits(row));
}

const std::uint8_t* CxImage::GetBits(int row) const {
    if (!m_block || row < 0 || row >= m_height) return nullptr;
    return Rows() + static_cast<std::size_t>(row) * m_stride;
}

RgbQuad CxImage::GetPaletteColor(int index) const {
    if (!m_block || m_coloursUsed == 0 || index < 0 || index >= m_coloursUsed) return {};
    const std::uint8_t* p = Palette() + index * 4;
    return {p[0], p[1], p[2], p[3]};
}

void CxImage::SetPaletteColor(int index, RgbQuad colour) {
    if (!m_block || m_coloursUsed == 0 || index < 0 || index >= m_coloursUsed) return;
    std::uint8_t* p = Palette() + index * 4;
    p[0] = colour.blue;
    p[1] = colour.green;
    p[2] = colour.red;
    p[3] = colour.reserved;
    m_lastValid = false;
}

std::uint8_t CxImage::GetPixelIndex(int x, int y) const {
    if (!m_block || m_coloursUsed == 0) return 0;
    if (!IsInside(x, y)) {
        if (m_bkgndIndex == -1) return Rows()[0];
        return static_cast<std::uint8_t>(m_bkgndIndex);
    }
    const std::uint8_t* row = Rows() + static_cast<std::size_t>(y) * m_stride;
    switch (m_bits) {
        case 8:
            return row[x];
        case 4: {
            const std::uint8_t b = row[x >> 1];
            return (x & 1) ? (b & 0x0F) : (b >> 4);
        }
        default:  // 1 bit: x mod 8 = 0 is the most significant bit
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
}

void CxImage::SetPixelIndex(int x, int y, std::uint8_t index) {
    if (!m_block || m_coloursUsed == 0 || !IsInside(x, y)) return;
    std::uint8_t* row = Rows() + static_cast<std::size_t>(y) * m_stride;
    switch (m_bits) {
        case 8:
            row[x] = index;
            break;
        case 4: {
            std::uint8_t& b = row[x >> 1];
            b = (x & 1) ? static_cast<std::uint8_t>((b & 0xF0) | (index & 0x0F))
                        : static_cast<std::uint8_t>((b & 0x0F) | ((index & 0x0F) << 4));
            break;
        }
        default: {
            std::uint8_t& b = row[x >> 3];
            const std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> (x & 7));
            b = (index & 1) ? static_cast<std::uint8_t>(b | mask) : static_cast<std::uint8_t>(b & ~mask);
        }
    }
}

RgbQuad CxImage::GetPixelColor(int x, int y) const {
    if (!IsInside(x, y)) {
        if (m_bkgndIndex == -1) return m_block ? GetPixelColor(0, 0) : m_bkgndColour;
        if (m_bits < 24) return GetPaletteColor(m_bkgndIndex);
        return m_bkgndColour;
    }
    if (IsPalette()) return GetPaletteColor(GetPixelIndex(x, y));
    const std::uint8_t* p = Rows() + static_cast<std::size_t>(y) * m_stride + x * 3;
    return {p[0], p[1], p[2], 0};
}

void CxImage::SetPixelColor(int x, int y, RgbQuad colour) {
    if (!m_block || !IsInside(x, y)) return;
    if (IsPalette()) {
        SetPixelIndex(x, y, GetNearestIndex(colour));
        return;
    }
    std::uint8_t* p = Rows() + static_cast<std::size_t>(y) * m_stride + x * 3;
    p[0] = colour.blue;
    p[1] = colour.green;
    p[2] = colour.red;
}

std::uint8_t CxImage::GetNearestIndex(RgbQuad colour) {
    if (!m_block || m_coloursUsed == 0) return 0;
    if (m_lastValid && m_lastColour.red == colour.red && m_lastColour.green == colour.green &&
        m_lastColour.blue == colour.blue)
        return m_lastIndex;
    const int count = m_coloursImportant != 0 ? m_coloursImportant : m_coloursUsed;
    long best = 200000;
    int bestIndex = 0;
    const std::uint8_t* p = Palette();
    for (int i = 0; i < count; ++i, p += 4) {
        const long db = p[0] - colour.blue, dg = p[1] - colour.green, dr = p[2] - colour.red;
        const long d = db * db + dg * dg + dr * dr;
        if (d == 0) {
            bestIndex = i;
            break;
        }
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    m_lastColour = colour;
    m_lastIndex = static_cast<std::uint8_t>(bestIndex);
    m_lastValid = true;
    return m_lastIndex;
}

}  // namespace tavrin
