#include "vision/ExtBitmap.h"

#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "platform/Desktop.h"
#include "vision/BmpFile.h"
#include "vision/Resources.h"

namespace tavrin {
long MaxSquaredRgbDistance(double tolerance) {
    if (!(tolerance >= 0.0)) return -1;
    constexpr long kMax = 3L * 255 * 255;
    if (tolerance >= 441.7) return kMax;
    long n = static_cast<long>(tolerance * tolerance);
    while (n < kMax && std::sqrt(static_cast<double>(n + 1)) <= tolerance) ++n;
    while (n >= 0 && std::sqrt(static_cast<double>(n)) > tolerance) --n;
    return n;
}

CExtBitmap::CExtBitmap(CExtBitmap&& other) noexcept { *this = std::move(other); }

CExtBitmap& CExtBitmap::operator=(CExtBitmap&& other) noexcept {
    if (this != &other) {
        m_clrMaskText = other.m_clrMaskText;
        m_clrMaskBack = other.m_clrMaskBack;
        m_nWidth = std::exchange(other.m_nWidth, 0);
        m_nHeight = std::exchange(other.m_nHeight, 0);
        m_pBits = std::exchange(other.m_pBits, nullptr);
        m_bOwnsBits = std::exchange(other.m_bOwnsBits, false);
        m_owned = std::move(other.m_owned);
        m_keeper = std::move(other.m_keeper);
    }
    return *this;
}

bool CExtBitmap::LoadFromResource(int id) { return LoadFromBmp(FindResource(id)); }

bool CExtBitmap::LoadFromBmp(std::span<const std::uint8_t> file) {
    Release();
    m_nWidth = m_nHeight = 0;
    BmpImage img;
    if (!DecodeBmp(file, img)) return false;
    auto keeper = std::make_shared<std::vector<std::uint8_t>>(std::move(img.pixels));
    WrapPixels(img.width, img.height, keeper->data(), keeper);
    // Decoded rows belong to this object alone.
    m_bOwnsBits = true;
    return true;
}

bool CExtBitmap::Create(int width, int height, COLORREF fill) {
    Release();
    m_nWidth = m_nHeight = 0;
    if (width <= 0 || height <= 0 || width > kBmpMaxDimension || height > kBmpMaxDimension)
        return false;
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    m_owned.reset(new (std::nothrow) std::uint8_t[bytes]);
    if (!m_owned) return false;
    m_nWidth = width;
    m_nHeight = height;
    m_pBits = m_owned.get();
    m_bOwnsBits = true;
    for (std::size_t i = 0; i < bytes; i += 4) {
        m_pBits[i] = static_cast<std::uint8_t>(BlueOf(fill));
        m_pBits[i + 1] = static_cast<std::uint8_t>(GreenOf(fill));
        m_pBits[i + 2] = static_cast<std::uint8_t>(RedOf(fill));
        m_pBits[i + 3] = 0;
    }
    return true;
}

bool CExtBitmap::AdoptCapture(ScreenImage&& capture) {
    Release();
    m_nWidth = m_nHeight = 0;
    if (capture.width <= 0 || capture.height <= 0 ||
        capture.pixels.size() < static_cast<std::size_t>(capture.width) * capture.height * 4)
        return false;
    auto keeper = std::make_shared<std::vector<std::uint8_t>>(std::move(capture.pixels));
    WrapPixels(capture.width, capture.height, keeper->data(), keeper);
    return true;
}

void CExtBitmap::WrapPixels(int width, int height, std::uint8_t* bits,
                            std::shared_ptr<void> keeper) {
    Release();
    m_nWidth = width;
    m_nHeight = height;
    m_pBits = bits;
    m_bOwnsBits = false;
    m_keeper = std::move(keeper);
}

COLORREF CExtBitmap::GetPixelColor(int x, int y) const {
    const std::int64_t index = FlatOffset(x, y);
    if (index < 0) return 0;
    const std::uint8_t* p = m_pBits + index;
    return MakeColour(p[2], p[1], p[0]);
}

void CExtBitmap::SetPixelColor(int x, int y, COLORREF colour) {
    const std::int64_t index = FlatOffset(x, y);
    if (index < 0) return;
    std::uint8_t* p = m_pBits + index;
    p[0] = static_cast<std::uint8_t>(BlueOf(colour));
    p[1] = static_cast<std::uint8_t>(GreenOf(colour));
    p[2] = static_cast<std::uint8_t>(RedOf(colour));
}

bool CExtBitmap::MatchAt(const CExtBitmap& image, int x, int y, COLORREF key,
                         double tolerance) const {
    if (m_nHeight <= 0 || m_nWidth <= 0 || m_pBits == nullptr) return false;
    const long maxSq = MaxSquaredRgbDistance(tolerance);
    const int keyR = RedOf(key), keyG = GreenOf(key), keyB = BlueOf(key);
    bool compared = false;
    for (int ty = 0; ty < m_nHeight; ++ty) {
        const std::uint8_t* t = m_pBits + static_cast<std::size_t>(m_nHeight - 1 - ty) * m_nWidth * 4;
        for (int tx = 0; tx < m_nWidth; ++tx, t += 4) {
            const int tb = t[0], tg = t[1], tr = t[2];
            if (tr == keyR && tg == keyG && tb == keyB) continue;
            int pr = 0, pg = 0, pb = 0;
            const std::int64_t index = image.FlatOffset(std::int64_t{x} + tx, std::int64_t{y} + ty);
            if (index >= 0) {
                const std::uint8_t* p = image.m_pBits + index;
                pb = p[0];
                pg = p[1];
                pr = p[2];
            }
            const long dr = tr - pr, dg = tg - pg, db = tb - pb;
            if (dr * dr + dg * dg + db * db > maxSq) return false;
            compared = true;
        }
    }
    return compared;
}

bool CExtBitmap::Release() {
    if (m_pBits == nullptr) return false;
    m_owned.reset();
    m_keeper.reset();
    m_pBits = nullptr;
    return true;
}

}  // namespace tavrin
